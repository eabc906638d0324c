/*
 * Holds the vocabulary of a microprogram language, with the forms in which each word is written
 * and a description, and turns it into text for the user. A word is looked up by Find, which folds
 * it to lower case and asks an index built over the table on first use. The entry found can then
 * be passed to HoverText, which joins its forms, split and translated by FormParts, with its
 * description. The table stores English text only; translation happens each time a text is asked
 * for, so the table itself never depends on the language in use.
 */
#include "language/languagetable.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include <wx/intl.h>

namespace {

using Kind = LanguageTable::Kind;

// Operand names as forms write them; listed here so that the catalog holds
// their translations.
const char* const kOperandNames[] = {
    wxTRANSLATE("name"),   wxTRANSLATE("register"),  wxTRANSLATE("address"),
    wxTRANSLATE("count"),  wxTRANSLATE("target"),    wxTRANSLATE("condition"),
    wxTRANSLATE("operand"), wxTRANSLATE("source"),   wxTRANSLATE("destination")};

// Port A only reads: an IR-A field is a source, never a destination. A
// register destination goes through port B, so an IR-B field written from
// two registers must be one of them.
const char kIrADescription[] = wxTRANSLATE(
    "Register addressed by the A field of the instruction register, read through port A: a "
    "source only, never a destination (RegSelect 1, RegA = 16 times the digit)");
// Shared by the four entries irb0 to irb3, so it states the register number as a rule instead of a
// value: irb2, for instance, means RegB 32. The macro only marks the text for the catalog;
// Description does the translating.
const char kIrBDescription[] = wxTRANSLATE(
    "Register addressed by the B field of the instruction register, through port B "
    "(RegSelect 1, RegB = 16 times the digit)");

// A shift acts on the result written to a register in the same
// microinstruction; alone it has nothing to shift.
const std::vector<LanguageTable::Entry> kEntries = {
    {"program", Kind::Directive, {"program", "program <name>"},
     wxTRANSLATE("Begins the microprogram; a name after it has no effect")},
    {"end", Kind::Directive, {"end"},
     wxTRANSLATE("Ends the microprogram; nothing but the end of the text may follow")},
    {"equ", Kind::Directive, {"equ <name> <register>"},
     wxTRANSLATE("Names a register (rN, ira0-ira3, irb0-irb3 or rq): after this line the "
                 "name stands for it")},
    {"org", Kind::Directive, {"org <address>"},
     wxTRANSLATE("Places the next microinstruction at this address (0 to 4095)")},

    {"nop", Kind::MicroOperation, {"nop"},
     wxTRANSLATE("No operation: every field of the microinstruction keeps its default")},
    {"halt", Kind::MicroOperation, {"halt"},
     wxTRANSLATE("Breakpoint: sets the Breakpoint bit, the machine stops at this "
                 "microinstruction")},
    {"jmpz", Kind::MicroOperation, {"jmpz"},
     wxTRANSLATE("Jumps to microaddress zero: Sequencer 0, unconditional")},
    {"jmap", Kind::MicroOperation, {"jmap"},
     wxTRANSLATE("Jumps through the instruction map: Sequencer 2")},
    {"ldcount", Kind::MicroOperation, {"ldcount(<count>)"},
     wxTRANSLATE("Loads the counter: Sequencer 12, ConstantAddr = count")},
    {"loop", Kind::MicroOperation, {"loop(<target>)"},
     wxTRANSLATE("Back to the target until the counter runs out: Sequencer 8, "
                 "ConstantAddr = target")},
    {"ret", Kind::MicroOperation, {"ret", "ret(<condition>)"},
     wxTRANSLATE("Returns from the subroutine: Sequencer 10; with a condition only when it "
                 "holds (CondEnable 0, CondCode = condition)")},
    {"call", Kind::MicroOperation, {"call(<target>)", "call(<target>, <condition>)"},
     wxTRANSLATE("Calls the subroutine at the target: Sequencer 1, ConstantAddr = target; "
                 "with a condition only when it holds (CondEnable 0, CondCode = condition)")},
    {"jump", Kind::MicroOperation, {"jump(<target>)", "jump(<target>, <condition>)"},
     wxTRANSLATE("Jumps to the target: Sequencer 3, ConstantAddr = target; with a condition "
                 "only when it holds (CondEnable 0, CondCode = condition)")},
    {"asr", Kind::MicroOperation, {"<register> = <register>, asr"},
     wxTRANSLATE("Arithmetic shift right, keeping the sign, of the result written to a "
                 "register: ShiftCtrl 2, AluDest 13")},
    {"asl", Kind::MicroOperation, {"<register> = <register>, asl"},
     wxTRANSLATE("Arithmetic shift left of the result written to a register: ShiftCtrl 0, "
                 "AluDest 15")},
    {"lsr", Kind::MicroOperation, {"<register> = <register>, lsr"},
     wxTRANSLATE("Logical shift right, zeros shifted in, of the result written to a "
                 "register: ShiftCtrl 0, AluDest 13")},
    {"lsl", Kind::MicroOperation, {"<register> = <register>, lsl"},
     wxTRANSLATE("Logical shift left, zeros shifted in, of the result written to a "
                 "register: ShiftCtrl 0, AluDest 15")},
    {"lduflag", Kind::MicroOperation, {"lduflag"},
     wxTRANSLATE("Loads the micro status register from the ALU status: FlagInstr 4")},
    {"ldmflag", Kind::MicroOperation, {"ldmflag"},
     wxTRANSLATE("Loads the macro status register from the ALU status: FlagInstr 5")},
    {"ldir", Kind::MicroOperation, {"ldir"},
     wxTRANSLATE("Loads the instruction register from the bus: YBusCtrl 2")},
    {"ldmar", Kind::MicroOperation, {"ldmar"},
     wxTRANSLATE("Loads the memory address register from the bus: YBusCtrl 5")},

    {"comp", Kind::Function, {"comp(<operand>, <operand>)"},
     wxTRANSLATE("Compares: the ALU subtracts the second operand from the first and loads "
                 "the micro status register (FlagInstr 4, CarryIn 1); no register is written")},
    {"incr", Kind::Function, {"incr(<register>)"},
     wxTRANSLATE("Adds one to rN, irb0-irb3 or rq: zero plus the register with CarryIn 1 "
                 "(AluFunction 0), written back")},
    {"decr", Kind::Function, {"decr(<register>)"},
     wxTRANSLATE("Subtracts one from rN, irb0-irb3 or rq: the register minus zero with "
                 "CarryIn 0 (AluFunction 1), written back")},
    {"not", Kind::Function, {"not(<register>)"},
     wxTRANSLATE("Inverts every bit of rN, irb0-irb3 or rq: zero minus the register with "
                 "CarryIn 0 (AluFunction 2), written back")},
    {"neg", Kind::Function, {"neg(<register>)"},
     wxTRANSLATE("Two's complement of rN, irb0-irb3 or rq: zero minus the register with "
                 "CarryIn 1 (AluFunction 2), written back")},

    {"and", Kind::Operator, {"<destination> = <operand> and <operand>"},
     wxTRANSLATE("Bitwise AND of the two operands: AluFunction 4")},
    {"or", Kind::Operator, {"<destination> = <operand> or <operand>"},
     wxTRANSLATE("Bitwise OR of the two operands: AluFunction 3")},
    {"notrs", Kind::Operator, {"<destination> = <operand> notrs <operand>"},
     wxTRANSLATE("The complement of one operand AND the other: AluFunction 5, (not R) and S")},
    {"xor", Kind::Operator, {"<destination> = <operand> xor <operand>"},
     wxTRANSLATE("Bitwise exclusive OR of the two operands: AluFunction 6")},
    {"xnor", Kind::Operator, {"<destination> = <operand> xnor <operand>"},
     wxTRANSLATE("Bitwise exclusive NOR of the two operands: AluFunction 7")},

    {"rq", Kind::Register, {"rq = <source>", "rq = <operand> + <operand>"},
     wxTRANSLATE("The Q register, the ALU's S input only: loaded from the ALU result "
                 "(AluDest 8) or from the bus (AluDest 7)")},
    {"ira0", Kind::Register, {"<destination> = ira0", "<destination> = ira0 + <operand>"},
     kIrADescription},
    {"ira1", Kind::Register, {"<destination> = ira1", "<destination> = ira1 + <operand>"},
     kIrADescription},
    {"ira2", Kind::Register, {"<destination> = ira2", "<destination> = ira2 + <operand>"},
     kIrADescription},
    {"ira3", Kind::Register, {"<destination> = ira3", "<destination> = ira3 + <operand>"},
     kIrADescription},
    {"irb0", Kind::Register,
     {"irb0 = <source>", "irb0 = irb0 + <operand>", "<destination> = <operand> + irb0"},
     kIrBDescription},
    {"irb1", Kind::Register,
     {"irb1 = <source>", "irb1 = irb1 + <operand>", "<destination> = <operand> + irb1"},
     kIrBDescription},
    {"irb2", Kind::Register,
     {"irb2 = <source>", "irb2 = irb2 + <operand>", "<destination> = <operand> + irb2"},
     kIrBDescription},
    {"irb3", Kind::Register,
     {"irb3 = <source>", "irb3 = irb3 + <operand>", "<destination> = <operand> + irb3"},
     kIrBDescription},

    {"mem", Kind::Operand, {"mem = <source>", "<destination> = mem"},
     wxTRANSLATE("Memory data: as an operand it comes over the bus to the ALU's D input "
                 "(YBusCtrl 1); as a destination the result is written to memory (YBusCtrl 4)")},
    {"uflag", Kind::Operand, {"uflag = <source>", "<destination> = uflag"},
     wxTRANSLATE("The micro status register: as an operand it goes onto the bus (FlagInstr 2, "
                 "YBusCtrl 10); as a destination it is loaded from the bus (FlagInstr 6) or "
                 "from the ALU status of a two-operand operation (FlagInstr 4)")},
    {"mflag", Kind::Operand, {"mflag = <source>", "<destination> = mflag"},
     wxTRANSLATE("The macro status register: as an operand it goes onto the bus (FlagInstr 3, "
                 "YBusCtrl 10); as a destination it is loaded from the bus (FlagInstr 7) or "
                 "from the ALU status of a two-operand operation (FlagInstr 5)")},

    // Bit 4 of the code negates, bit 3 tests a relation instead of a flag,
    // bit 2 picks the macro status register over the micro one.
    {"uz", Kind::Condition, {"uz"}, wxTRANSLATE("Micro status register: zero (CondCode 0)")},
    {"nuz", Kind::Condition, {"nuz"}, wxTRANSLATE("Micro status register: not zero (CondCode 16)")},
    {"mz", Kind::Condition, {"mz"}, wxTRANSLATE("Macro status register: zero (CondCode 4)")},
    {"nmz", Kind::Condition, {"nmz"}, wxTRANSLATE("Macro status register: not zero (CondCode 20)")},
    {"uv", Kind::Condition, {"uv"}, wxTRANSLATE("Micro status register: overflow (CondCode 2)")},
    {"nuv", Kind::Condition, {"nuv"}, wxTRANSLATE("Micro status register: no overflow (CondCode 18)")},
    {"mv", Kind::Condition, {"mv"}, wxTRANSLATE("Macro status register: overflow (CondCode 6)")},
    {"nmv", Kind::Condition, {"nmv"}, wxTRANSLATE("Macro status register: no overflow (CondCode 22)")},
    {"un", Kind::Condition, {"un"}, wxTRANSLATE("Micro status register: negative (CondCode 1)")},
    {"nun", Kind::Condition, {"nun"}, wxTRANSLATE("Micro status register: not negative (CondCode 17)")},
    {"mn", Kind::Condition, {"mn"}, wxTRANSLATE("Macro status register: negative (CondCode 5)")},
    {"nmn", Kind::Condition, {"nmn"}, wxTRANSLATE("Macro status register: not negative (CondCode 21)")},
    {"uc", Kind::Condition, {"uc"}, wxTRANSLATE("Micro status register: carry (CondCode 3)")},
    {"nuc", Kind::Condition, {"nuc"}, wxTRANSLATE("Micro status register: no carry (CondCode 19)")},
    {"mc", Kind::Condition, {"mc"}, wxTRANSLATE("Macro status register: carry (CondCode 7)")},
    {"nmc", Kind::Condition, {"nmc"}, wxTRANSLATE("Macro status register: no carry (CondCode 23)")},
    {"usg", Kind::Condition, {"usg"},
     wxTRANSLATE("Micro status register: signed greater (CondCode 8)")},
    {"usge", Kind::Condition, {"usge"},
     wxTRANSLATE("Micro status register: signed greater or equal (CondCode 25)")},
    {"msg", Kind::Condition, {"msg"},
     wxTRANSLATE("Macro status register: signed greater (CondCode 12)")},
    {"msge", Kind::Condition, {"msge"},
     wxTRANSLATE("Macro status register: signed greater or equal (CondCode 29)")},
    {"uss", Kind::Condition, {"uss"},
     wxTRANSLATE("Micro status register: signed smaller (CondCode 9)")},
    {"usse", Kind::Condition, {"usse"},
     wxTRANSLATE("Micro status register: signed smaller or equal (CondCode 24)")},
    {"mss", Kind::Condition, {"mss"},
     wxTRANSLATE("Macro status register: signed smaller (CondCode 13)")},
    {"msse", Kind::Condition, {"msse"},
     wxTRANSLATE("Macro status register: signed smaller or equal (CondCode 28)")},
    {"uug", Kind::Condition, {"uug"},
     wxTRANSLATE("Micro status register: unsigned greater (CondCode 10)")},
    {"uuge", Kind::Condition, {"uuge"},
     wxTRANSLATE("Micro status register: unsigned greater or equal (CondCode 27)")},
    {"mug", Kind::Condition, {"mug"},
     wxTRANSLATE("Macro status register: unsigned greater (CondCode 14)")},
    {"muge", Kind::Condition, {"muge"},
     wxTRANSLATE("Macro status register: unsigned greater or equal (CondCode 31)")},
    {"uus", Kind::Condition, {"uus"},
     wxTRANSLATE("Micro status register: unsigned smaller (CondCode 11)")},
    {"uuse", Kind::Condition, {"uuse"},
     wxTRANSLATE("Micro status register: unsigned smaller or equal (CondCode 26)")},
    {"mus", Kind::Condition, {"mus"},
     wxTRANSLATE("Macro status register: unsigned smaller (CondCode 15)")},
    {"muse", Kind::Condition, {"muse"},
     wxTRANSLATE("Macro status register: unsigned smaller or equal (CondCode 30)")},
};

// The longest keyword is seven letters; longer words are no keyword.
const std::size_t kLongestWord = 7;

// Maps each keyword to its entry in kEntries. The pointers stay valid because the table is
// constant and never grows after it has been set up.
const std::unordered_map<std::string, const LanguageTable::Entry*>& Index()
{
    // Built once, on the first call, and kept for the rest of the run; the language guarantees
    // that threads arriving together see it built only once. kEntries is itself filled while the
    // program starts, so no lookup may come before that: an index built too early would not pick
    // up the entries later.
    static const auto index = [] {
        std::unordered_map<std::string, const LanguageTable::Entry*> map;
        // Keys are taken as they are written in the table, so a word there must be in lower case
        // to be found, as Find folds only the word it is asked about. If a word were listed twice,
        // emplace would keep the first entry and ignore the second.
        for (const LanguageTable::Entry& entry : kEntries)
            map.emplace(entry.word, &entry);
        return map;
    }();
    return index;
}

} // namespace

// Gives the entries in the order in which they are written above, grouped by kind, which the index
// does not preserve. The reference stays good for the whole run.
const std::vector<LanguageTable::Entry>& LanguageTable::Entries()
{
    return kEntries;
}

// Looks up length characters starting at word, which need not end in a null, so a piece of a
// longer text can be passed without copying it first. Case does not matter: "LDMAR" with length 5
// finds the entry "ldmar". The whole word has to match, so "ld" finds nothing. Returns a pointer
// into the table, which the caller must not delete, or null when the word is no keyword.
const LanguageTable::Entry* LanguageTable::Find(const char* word, std::size_t length)
{
    // This bound also protects the array below, which has room for exactly kLongestWord
    // characters; "ldcount" fills it completely. A longer keyword added to the table would never
    // be found until kLongestWord is raised with it. With length 0, word is not read at all.
    if (length == 0 || length > kLongestWord)
        return nullptr;
    char lower[kLongestWord];
    for (std::size_t i = 0; i < length; ++i) {
        const char c = word[i];
        // Folding by hand touches only A to Z and does not depend on the locale. Other bytes, such
        // as those of a UTF-8 letter, pass unchanged and simply match no keyword.
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The length has to be given here because lower has no terminating null.
    const auto found = Index().find(std::string(lower, length));
    return found == Index().end() ? nullptr : found->second;
}

// The same lookup for toolkit strings, with the same rules on case and length; an empty string
// gives null.
const LanguageTable::Entry* LanguageTable::Find(const wxString& word)
{
    // Keywords are plain ASCII; any other character makes the word no keyword.
    if (!word.IsAscii())
        return nullptr;
    // The buffer is kept in a variable because data() points into it and must stay valid until the
    // other Find has returned.
    const wxScopedCharBuffer ascii = word.ToAscii();
    return Find(ascii.data(), ascii.length());
}

// Splits a form into literal text and operands, in reading order. Each part holds the text to
// show, the operand's number or -1 for literal text, and the operand's untranslated name, empty
// for literal text. "call(<target>, <condition>)" gives five parts: "call(" with -1, target with
// 0, ", " with -1, condition with 1, and ")" with -1. Joined again, the texts give the whole form
// without its angle brackets. An empty form gives no parts.
std::vector<LanguageTable::FormPart> LanguageTable::FormParts(const char* form)
{
    std::vector<FormPart> parts;
    // Numbers count operands by position within this form, not by name: the two operands of
    // "comp(<operand>, <operand>)" get 0 and 1 although they are named alike.
    int operand = 0;
    const char* text = form;
    while (*text) {
        const char* open = std::strchr(text, '<');
        // Looked for only behind the opening bracket, so a stray '>' earlier in the text is not
        // taken for the end of an operand.
        const char* close = open ? std::strchr(open, '>') : nullptr;
        // No complete operand is left, so the rest goes out as literal text, including a '<' that
        // is never closed. This is also how the tail of a form is added, such as the ")" of
        // "incr(<register>)".
        if (!close) {
            parts.push_back({wxString::FromAscii(text), -1, wxString()});
            break;
        }
        // Skipped when an operand starts right here, so that no empty literal part arises:
        // "<register> = <register>, asr" begins directly with operand 0 and has four parts in all.
        if (open > text)
            parts.push_back({wxString::FromAscii(text, open - text), -1, wxString()});
        const wxString name = wxString::FromAscii(open + 1, close - open - 1);
        // The name is cut out at run time, where the tools that collect texts for the catalog
        // cannot see it; a new operand name must therefore be added to kOperandNames as well.
        // Without a translation the name is shown as it stands. The untranslated name goes along
        // so that an operand can be recognised whatever the language.
        parts.push_back({wxGetTranslation(name), operand++, name});
        // A form that ends in an operand, such as "org <address>", leaves text at the terminating
        // null, and the loop stops without adding an empty part.
        text = close + 1;
    }
    return parts;
}

// Joins the parts back into one line for display, with operand names translated and their brackets
// gone: without a translation, "org <address>" reads "org address".
wxString LanguageTable::FormText(const char* form)
{
    wxString text;
    for (const FormPart& part : FormParts(form))
        text += part.text;
    return text;
}

// Translates at the time of the call, since the table is filled at program start and holds only
// the marked English text.
wxString LanguageTable::Description(const Entry& entry)
{
    return wxGetTranslation(entry.description);
}

wxString LanguageTable::KindName(Kind kind)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a Kind is added.
    switch (kind) {
    case Kind::Directive: return _("directive");
    case Kind::MicroOperation: return _("micro-operation");
    case Kind::Function: return _("function");
    case Kind::Register: return _("register");
    case Kind::Condition: return _("condition");
    case Kind::Operator: return _("operator");
    case Kind::Operand: return _("operand");
    }
    // Reached only by a value that is none of the enumerators above; the name is then empty.
    return wxString();
}

// Puts each form on a line of its own, in table order, and the description last. For "ret" that
// makes three lines: "ret", "ret(condition)" and the description, the last without a line break
// after it. An entry without forms would give the description alone.
wxString LanguageTable::HoverText(const Entry& entry)
{
    wxString text;
    for (const char* form : entry.forms)
        text << FormText(form) << '\n';
    return text << Description(entry);
}
