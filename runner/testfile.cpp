/*
 * Turns the text of a test file into test cases, or into one message with file, line and reason.
 * Load reads the file for Parse, which cuts it into lines for ParseLine; a case line appends to
 * cases_, and the items of set and expect lines go to ParseSet and ParseExpect, which fill the
 * last case. cases_, line_ and given_ carry the state from line to line; given_ holds what the
 * current case has given, so that Once can refuse a repetition. The first error ends the parse,
 * and the cases read before it stay in cases_.
 */
#include "testfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "boundedfile.h"
#include "loadmessage.h"
#include "numbertext.h"
#include "translation.h"

namespace {

constexpr unsigned kLastAddress = 0xFFF;
constexpr unsigned kLastWord = 0xFFFF;
// Has to fit long long, the type through which NumberText::Parse hands back its numbers.
constexpr long long kMostCycles = 1ll << 62;

// Gives a view into the caller's text, which must outlive it. The casts here and below are needed
// because isspace is undefined for negative char values other than EOF.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Keeps empty parts: "q = 1," gives "q = 1" and "", and SplitItem then refuses the empty item, so
// a stray comma is an error.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(Trim(text.substr(0, at)));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Never gives an empty word, so a blank text yields an empty list, which the callers test for.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// "NAME OP VALUE": OP one of "<=", ">=", "=".
struct Item {
    std::string name;
    std::string op;
    std::string_view value;
};

// "Cycles <= 20" gives the name "cycles", the operator "<=" and the value "20". The name is
// lowered, the value is left as written. A lone < or > and an empty name are refused; an empty
// value passes and is left to the caller.
bool SplitItem(std::string_view text, Item& item)
{
    const auto at = text.find_first_of("<>=");
    if (at == std::string_view::npos)
        return false;
    // A second = belongs to the operator only after < or >; "q == 5" is split into "q", "=" and "=
    // 5".
    const bool two = at + 1 < text.size() && text[at + 1] == '=' && text[at] != '=';
    item.op = std::string(text.substr(at, two ? 2 : 1));
    if (item.op == "<" || item.op == ">")
        return false;
    item.name = Lower(Trim(text.substr(0, at)));
    item.value = Trim(text.substr(at + item.op.size()));
    return !item.name.empty();
}

// "mem[ADDR]" or "map[CODE]": the number between the brackets.
bool Indexed(const std::string& name, const char* prefix, unsigned maximum, unsigned& index)
{
    const std::string head = std::string(prefix) + "[";
    if (name.compare(0, head.size(), head) != 0 || name.back() != ']')
        return false;
    long long number = 0;
    // In "mem[0x10]" the head takes 4 of the 9 characters and the bracket 1, which leaves the 4 of
    // "0x10" to parse.
    if (!NumberText::Parse(Trim(std::string_view(name).substr(head.size(), name.size() - head.size() - 1)), 0,
                           maximum, number))
        return false;
    index = static_cast<unsigned>(number);
    return true;
}

// Looks at the start of the name alone. The callers ask this before Indexed, so that "mem[99999]"
// is answered with the range of addresses and not as an unknown name.
bool HasIndex(const std::string& name, const char* prefix)
{
    return name.compare(0, std::string(prefix).size() + 1, std::string(prefix) + "[") == 0;
}

std::string ValueError(const std::string& what, std::string_view value, unsigned long long maximum)
{
    // A view has no terminating zero, so the value is printed by its length.
    return Format(_("%s = %.*s: a number from 0 to %llu is needed (decimal or 0x hexadecimal)"), what.c_str(),
                  static_cast<int>(value.size()), value.data(), maximum);
}

bool ParseWords(const std::string& what, unsigned address, std::string_view text, MemoryWords& memory,
                std::string& message)
{
    // Whatever memory held before is replaced, and on a wrong word it keeps those read so far; the
    // callers then drop it.
    memory.address = address;
    memory.words.clear();
    for (std::string_view word : Words(text)) {
        unsigned value = 0;
        if (!NumberText::ParseWord(word, kLastWord, value)) {
            message = ValueError(what, word, kLastWord);
            return false;
        }
        memory.words.push_back(value);
    }
    if (memory.words.empty()) {
        message = Format(_("%s needs at least one word"), what.c_str());
        return false;
    }
    // The sum is the address after the last word and may reach 10000 hexadecimal: one word at FFFF
    // passes, two there are refused.
    if (address + memory.words.size() > kLastWord + 1ull) {
        message = Format(_("%s: the words run past address FFFF"), what.c_str());
        return false;
    }
    return true;
}

// A value of field: a number, or for a status register its set flags by
// name, "Z C" (blanks between them or not), "-" for none.
bool ParseValue(const StateField& field, std::string_view text, unsigned& value)
{
    // A number is tried first for every kind of field; flag letters are read only when that fails,
    // and only for the two status registers.
    if (NumberText::ParseWord(text, field.Maximum(), value))
        return true;
    if (field.kind() != StateField::Kind::uflag && field.kind() != StateField::Kind::mflag)
        return false;
    if (text == "-") {
        value = 0;
        return true;
    }
    // A letter's place here is its bit in the register, so the order matters: "Z C" sets bits 0
    // and 3, which makes 9. A letter given twice changes nothing.
    static const char kLetters[] = "ZNVC";
    unsigned flags = 0;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        const char* letter = std::strchr(kLetters, std::toupper(static_cast<unsigned char>(c)));
        // strchr also finds the zero that ends kLetters, so a zero byte in the text has to be
        // refused separately or it would set bit 4.
        if (c == '\0' || letter == nullptr)
            return false;
        flags |= 1u << (letter - kLetters);
    }
    value = flags;
    // An empty value is not taken as no flags; that is written "-".
    return !text.empty();
}

bool ParseStop(std::string_view text, StopKind& stop)
{
    // The names come from StopKindName, so a test file spells a stop as the reports do.
    for (StopKind kind : {StopKind::halt, StopKind::breakpoint, StopKind::cycleLimit, StopKind::fault,
                          StopKind::interrupted})
        if (Lower(text) == StopKindName(kind)) {
            stop = kind;
            return true;
        }
    return false;
}

}  // namespace

bool TestFile::Load(const std::string& path, std::string& error)
{
    std::string text;
    LoadError failure;
    // A failed read leaves the cases of an earlier call in place, since only Parse clears them.
    if (!BoundedFile::Read(path, kMaxFileBytes, text, failure)) {
        error = LoadMessage::Describe(failure);
        return false;
    }
    return Parse(text, path, error);
}

bool TestFile::Parse(std::string_view text, const std::string& fileName, std::string& error)
{
    // Each call starts afresh. given_ needs no clearing here, because the first case line does
    // that before any item is read.
    cases_.clear();
    line_ = 0;
    // The mark some editors put at the start of a UTF-8 file.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Raised before the line is parsed, so counting starts at 1; blank and comment lines count
        // too, which keeps the numbers those of an editor.
        ++line_;
        std::string message;
        if (!ParseLine(text.substr(start, end - start), message)) {
            error = Format("%s:%d: %s", fileName.c_str(), line_, message.c_str());
            return false;
        }
        start = end + 1;
    }
    // A file that is empty or holds only comments is an error, so it cannot pass as a test without
    // failures.
    if (cases_.empty()) {
        error = Format(_("%s: no case in this file (a case starts with \"case NAME\")"), fileName.c_str());
        return false;
    }
    return true;
}

// The key is the keyword, a blank and the name, as in "set start", so one case may both set and
// expect r1. The message shows the part after the blank.
bool TestFile::Once(const std::string& what, std::string& message)
{
    if (std::find(given_.begin(), given_.end(), what) != given_.end()) {
        message = Format(_("%s is given twice in this case"), what.substr(what.find(' ') + 1).c_str());
        return false;
    }
    given_.push_back(what);
    return true;
}

bool TestFile::ParseLine(std::string_view line, std::string& message)
{
    // A # starts a comment wherever it stands, in a case name too. Trimming also takes off the
    // carriage return of a file with CRLF line ends.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty())
        return true;
    std::size_t keywordEnd = 0;
    while (keywordEnd < line.size() && !std::isspace(static_cast<unsigned char>(line[keywordEnd])))
        ++keywordEnd;
    // Only the keyword is lowered here; the rest keeps its letters because a case name is stored
    // as written. "Add" and "add" are therefore two cases.
    const std::string keyword = Lower(line.substr(0, keywordEnd));
    const std::string_view rest = Trim(line.substr(keywordEnd));
    if (keyword == "case") {
        if (rest.empty()) {
            message = _("a case needs a name: case NAME");
            return false;
        }
        for (const TestCase& other : cases_)
            if (other.name == rest) {
                message = Format(_("a case named \"%s\" is already on line %d"), other.name.c_str(), other.line);
                return false;
            }
        cases_.push_back({});
        cases_.back().name = std::string(rest);
        cases_.back().line = line_;
        // What is given counts within one case; without this, a second case could not set what the
        // first has set.
        given_.clear();
        return true;
    }
    if (keyword != "set" && keyword != "expect") {
        message = Format(_("\"%s\" is not a line of a test file: case, set or expect is needed"),
                         std::string(keyword).c_str());
        return false;
    }
    // ParseSet and ParseExpect write to cases_.back(), which needs a case to be there.
    if (cases_.empty()) {
        message = Format(_("\"%s\" before the first case"), keyword.c_str());
        return false;
    }
    if (rest.empty()) {
        message = Format(_("%s needs NAME = VALUE"), keyword.c_str());
        return false;
    }
    // Items before a wrong one are already in the case when this answers false.
    for (std::string_view item : Split(rest, ','))
        if (!(keyword == "set" ? ParseSet(item, message) : ParseExpect(item, message)))
            return false;
    return true;
}

// Tries the indexed names first, then start, break and max-cycles, and takes what is left as a
// state field. The case is changed only after an item has passed its checks.
bool TestFile::ParseSet(std::string_view text, std::string& message)
{
    TestCase& current = cases_.back();
    Item item;
    if (!SplitItem(text, item) || item.op != "=") {
        message = Format(_("set needs NAME = VALUE: %.*s"), static_cast<int>(text.size()), text.data());
        return false;
    }
    unsigned index = 0;
    if (HasIndex(item.name, "mem")) {
        if (!Indexed(item.name, "mem", kLastWord, index)) {
            message = Format(_("%s: the address must be a number from 0 to 65535"), item.name.c_str());
            return false;
        }
        MemoryWords words{0, {}};
        if (!ParseWords(item.name, index, item.value, words, message))
            return false;
        // Not checked by Once: a case may set memory in several entries, which are kept in the
        // order of the file.
        current.memory.push_back(words);
        return true;
    }
    if (HasIndex(item.name, "map")) {
        if (!Indexed(item.name, "map", 0xFF, index)) {
            message = Format(_("%s: the operation code must be a number from 0 to 255"), item.name.c_str());
            return false;
        }
        long long target = 0;
        if (!NumberText::Parse(item.value, 0, kLastAddress, target)) {
            message = ValueError(item.name, item.value, kLastAddress);
            return false;
        }
        if (!Once("set " + item.name, message))
            return false;
        // The target is an address in the control store, so it was held to FFF, while the
        // operation code goes up to FF.
        current.map.emplace_back(index, static_cast<unsigned>(target));
        return true;
    }
    long long number = 0;
    if (item.name == "start" || item.name == "break") {
        if (!NumberText::Parse(item.value, 0, kLastAddress, number)) {
            message = ValueError(item.name, item.value, kLastAddress);
            return false;
        }
        // Breakpoints add up, so break may be repeated in a case; start is a single value and may
        // not.
        if (item.name == "break") {
            current.breakpoints.push_back(static_cast<unsigned>(number));
            return true;
        }
        // Untranslated: a key of what the case has given.
        if (!Once("set start", message))
            return false;
        current.start = static_cast<unsigned>(number);
        return true;
    }
    if (item.name == "max-cycles") {
        if (!NumberText::Parse(item.value, 0, kMostCycles, number)) {
            message = ValueError(item.name, item.value, kMostCycles);
            return false;
        }
        // Untranslated: a key of what the case has given.
        if (!Once("set max-cycles", message))
            return false;
        current.maxCycles = static_cast<std::uint64_t>(number);
        return true;
    }
    const auto field = StateField::Named(item.name);
    // pc can be expected but not set; a case gives its first address with start.
    if (!field || field->kind() == StateField::Kind::pc) {
        message = Format(_("%s cannot be set: r0-r63, q, mar, ir, uflag, mflag, counter, mem[ADDR], "
                           "map[CODE], start, break or max-cycles"),
                         item.name.c_str());
        return false;
    }
    unsigned value = 0;
    if (!ParseValue(*field, item.value, value)) {
        message = ValueError(item.name, item.value, field->Maximum());
        return false;
    }
    // The key uses the field's own name, not the text of the line.
    if (!Once("set " + field->Name(), message))
        return false;
    current.values.push_back({*field, value});
    return true;
}

// Each branch sets the kind and the members that go with it; the common end then refuses
// repetitions and stores the result, so a wrong item leaves no expectation behind. For cycles the
// key includes the operator: "cycles >= 10, cycles <= 20" gives a case both bounds, while a second
// <= is refused.
bool TestFile::ParseExpect(std::string_view text, std::string& message)
{
    TestCase& current = cases_.back();
    Item item;
    if (!SplitItem(text, item)) {
        message = Format(_("expect needs NAME = VALUE: %.*s"), static_cast<int>(text.size()), text.data());
        return false;
    }
    if (item.op != "=" && item.name != "cycles") {
        message = Format(_("%s can only be compared with =; <= and >= are for cycles"), item.name.c_str());
        return false;
    }
    Expectation expectation;
    expectation.line = line_;
    unsigned index = 0;
    long long number = 0;
    if (HasIndex(item.name, "mem")) {
        if (!Indexed(item.name, "mem", kLastWord, index)) {
            message = Format(_("%s: the address must be a number from 0 to 65535"), item.name.c_str());
            return false;
        }
        expectation.kind = Expectation::Kind::memory;
        if (!ParseWords(item.name, index, item.value, expectation.memory, message))
            return false;
    } else if (item.name == "stack") {
        expectation.kind = Expectation::Kind::stack;
        // "empty" leaves the list of words empty, which stands for an empty stack. A value with no
        // word at all is therefore refused below instead of being read the same way.
        if (Lower(item.value) != "empty") {
            for (std::string_view word : Words(item.value)) {
                // Stack entries are control store addresses, so they end at FFF, unlike memory
                // words.
                if (!NumberText::Parse(word, 0, kLastAddress, number)) {
                    message = ValueError(item.name, word, kLastAddress);
                    return false;
                }
                // The stack borrows the words of the memory member, oldest first; its address has
                // no part in this.
                expectation.memory.words.push_back(static_cast<unsigned>(number));
            }
            if (expectation.memory.words.empty()) {
                message = _("stack = ADDR ... (oldest first), or stack = empty");
                return false;
            }
        }
    } else if (item.name == "stop") {
        expectation.kind = Expectation::Kind::stop;
        if (!ParseStop(item.value, expectation.stop)) {
            message = Format(_("stop = %.*s: halt, break, cycle-limit, fault or interrupted is needed"),
                             static_cast<int>(item.value.size()), item.value.data());
            return false;
        }
    } else if (item.name == "address" || item.name == "cycles") {
        const long long maximum = item.name == "address" ? kLastAddress : kMostCycles;
        if (!NumberText::Parse(item.value, 0, maximum, number)) {
            message = ValueError(item.name, item.value, static_cast<unsigned long long>(maximum));
            return false;
        }
        expectation.kind = item.name == "address" ? Expectation::Kind::address : Expectation::Kind::cycles;
        expectation.number = static_cast<std::uint64_t>(number);
        // For address this always gives equal, since the other operators were refused above.
        expectation.relation = item.op == "<=" ? Expectation::Relation::atMost
                               : item.op == ">=" ? Expectation::Relation::atLeast
                                                 : Expectation::Relation::equal;
    } else {
        const auto field = StateField::Named(item.name);
        if (!field) {
            message = Format(_("%s cannot be expected: r0-r63, q, mar, ir, uflag, mflag, counter, pc, "
                               "mem[ADDR], stack, stop, address or cycles"),
                             item.name.c_str());
            return false;
        }
        unsigned value = 0;
        if (!ParseValue(*field, item.value, value)) {
            message = ValueError(item.name, item.value, field->Maximum());
            return false;
        }
        // From here on the name serves only as the key for Once, which should be the field's own,
        // as in ParseSet.
        item.name = field->Name();
        expectation.kind = Expectation::Kind::field;
        expectation.field = field;
        expectation.number = value;
    }
    // A memory word may be expected by several entries; all else once.
    if (expectation.kind != Expectation::Kind::memory && !Once("expect " + item.name + (item.name == "cycles" ? item.op : ""), message))
        return false;
    current.expectations.push_back(expectation);
    return true;
}
