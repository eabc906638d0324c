// End-to-end runs of tarnic: source text in, exit code, standard output,
// standard error and the .mic file out, byte for byte.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver.h"
#include "tarnicrun.h"

namespace {

// Builds one expected line of standard error. Rows join several calls with + in the order the
// messages must appear, so E(3, "parse error") gives "error:3:parse error" and a line end. The
// text is compared byte for byte, hence accented letters in the messages are written as Latin-1
// bytes.
std::string E(int line, const std::string& message)
{
    return "error:" + std::to_string(line) + ":" + message + "\n";
}

// The message for a field set a second time within one statement. One clash can raise several: in
// "jump(5), call(6)" three fields are set twice, so the row lists three of these on the same line,
// and the word keeps the later target, 0006.
std::string Field(const std::string& name)
{
    return "El campo \"" + name + "\" ya ha sido utilizado";
}

// The byte FA is "ú" in Latin-1. This constant and kNop must stay above kCases: objects at
// namespace scope in one file are initialised in the order they are defined, and the rows copy
// both strings while the array is being built.
const std::string kBadRegister = "N\xfa" "mero de registro incorrecto";
// The word of a statement that sets nothing: twelve hex digits of control word, then four of
// constant. Halt differs from it in the top bit alone (CE instead of 4E). It is also the expected
// word where a statement is rejected whole, as for "r1 = r2 + r3".
const std::string kNop = "4E00009040000000";

// One source text with everything the run must produce. The err, mic and out texts are compared
// whole, not searched, so a row has to list the full output.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in kCases and hold nothing
    // but letters, digits and underscores, or GoogleTest refuses it.
    const char* name;
    std::string source;
    std::string err;
    // Empty for a syntax error: the file must still exist, but without a line in it. After other
    // errors the words are still written.
    std::string mic;
    // Left out by rows that expect nothing on standard output. A stray character is expected there
    // twice, because the source is read in two passes.
    std::string out = "";
};

// Test lists and failures show the case as its name and source.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << DescribeCase(c.name, c.source);
}

const Case kCases[] = {
    {"complete_program",
     "program demo\nequ acc r10;\norg 16;\nstart: acc = acc + r1, jump(start, nuz);\nhalt\nend\n",
     "", "0010 030100B042810010\n0011 CE00009040000000\n"},
    {"encoding_defaults", "program nop end", "", "0000 " + kNop + "\n"},
    {"encoding_jump", "program nop; jump(5) end", "", "0000 " + kNop + "\n0001 4300009040000005\n"},
    {"encoding_move", "program nop; nop; r3 = r1 end", "",
     "0000 " + kNop + "\n0001 " + kNop + "\n0002 4E0000B100C10000\n"},
    {"encoding_move_with_shift", "program org 2; r3 = r1, asr end", "", "0002 4E0400D100C10000\n"},
    {"encoding_breakpoint", "program org 291; halt end", "", "0123 CE00009040000000\n"},
    {"label_after_program", "program main: nop end", "", "0000 " + kNop + "\n"},
    {"named_constants_become_registers",
     "program\nequ acc r5;\nequ x ira2;\nequ q rq;\nACC = x + q\nend", "", "0000 4E0000B011600000\n"},
    {"numbers_in_three_bases",
     "program jump($FF); jump(%17); jump(017); jump($100000001); jump($12345) end", "",
     "0000 43000090400000FF\n0001 430000904000000F\n0002 4300009040000011\n"
     "0003 4300009040000001\n0004 4300009040002345\n"},
    {"keywords_in_any_case", "PROGRAM NOP; Nop; nOp END", "",
     "0000 " + kNop + "\n0001 " + kNop + "\n0002 " + kNop + "\n"},
    {"forward_label", "program\njump(later);\nlater: nop\nend", "", "0000 4300009040000001\n0001 " + kNop + "\n"},
    {"operands_after_equals_and_operators",
     "program\nequ q rq;\nmem = q;\nuflag\n=\nirb1;\nr1 = mflag - q\nend", "",
     "0000 4E20009080000000\n0001 4E300C90F4000000\n0002 4E5007B580400000\n"},

    // Syntax errors: one line, and the second pass never runs.
    {"semicolon_before_end", "program\nnop;\nend\n", E(3, "parse error"), ""},
    {"no_statement", "program end", E(1, "parse error"), ""},
    {"token_after_end", "program nop end\nnop", E(2, "parse error"), ""},
    {"equ_of_a_constant", "program\nequ x r1;\nequ x r2;\nnop\nend", E(3, "parse error"), ""},
    {"move_into_ir_a_field", "program\nira1 = r2\nend", E(3, "parse error"), ""},
    // A store takes neither mem nor a status register; they could still
    // start an operation, so the error comes with the token after them.
    {"store_of_a_status_register", "program\nmem = uflag\n;nop end", E(3, "parse error"), ""},
    {"store_of_mem_split", "program\nmflag =\nmem, nop end", E(3, "parse error"), ""},
    {"octal_digit_eight_splits", "program jump(%78) end", E(1, "parse error"), ""},
    {"comment_eats_end", "program nop {open\n end", E(2, "parse error"), ""},

    // Statement checks, with the pass and line that report them.
    {"origin_out_of_range", "program\norg 4096;\nnop\nend", E(2, "Direcci\xf3n fuera de rango"), "1000 " + kNop + "\n"},
    {"origin_wraps_address", "program org 65540; nop end", E(1, "Direcci\xf3n fuera de rango"), "0004 " + kNop + "\n"},
    {"address_counter_wraps", "program org 2147483647; nop; nop end", E(1, "Direcci\xf3n fuera de rango"),
     "FFFF " + kNop + "\n0000 " + kNop + "\n"},
    {"unknown_target", "program\njump(nowhere)\nend", E(2, "Identificador desconocido"), "0000 4300009040000000\n"},
    {"label_twice", "program\na: nop;\nA: nop\nend", E(3, "Identificador declarado dos veces"),
     "0000 " + kNop + "\n0001 " + kNop + "\n"},
    {"name_too_long", "program\nabcdefghijklmnopq: nop\nend", E(2, "Identificador demasiado largo"), "0000 " + kNop + "\n"},
    {"long_constants_collide",
     "program\nequ abcdefghijklmnoX r1;\nequ abcdefghijklmnoY r2;\nnop\nend",
     E(3, "Identificador definido por duplicado") + E(2, "Identificador demasiado largo") +
         E(3, "Identificador demasiado largo") + E(3, "Identificador definido por duplicado"),
     "0000 " + kNop + "\n"},
    {"register_above_63_as_move_source", "program\nr1 = r64\nend", E(2, kBadRegister) + E(3, kBadRegister),
     "0000 4E0000B100400000\n"},
    {"register_63_is_fine", "program r63 = r1 end", "", "0000 4E0000B10FC10000\n"},

    // Messages raised after the following token name that token's line.
    {"shift_with_nothing_to_shift", "program\nasr\n\nend", E(4, "No hay nada que desplazar"), "0000 4E04009040000000\n"},
    {"ret_completed_by_next_token", "program\nret,\nret\n\nend", E(5, Field("CondEnable")) + E(5, Field("Sequencer")),
     "0000 4A00009040000000\n"},
    {"sequencer_twice", "program\njump(5), call(6)\nend",
     E(2, Field("CondEnable")) + E(2, Field("Sequencer")) + E(2, Field("ConstantAddr")), "0000 4100009040000006\n"},
    {"unary_then_move", "program incr(r1), r2 = r3 end",
     E(1, Field("AluFunction")) + E(1, Field("AluSource")) + E(1, Field("RegB")) + E(1, Field("RegSelect")) +
         E(1, Field("AluDest")),
     "0000 4E0001B100830000\n"},
    // The function's fields are set before its operand is even scanned.
    {"unary_function_before_its_operand", "program r1 = r2, decr(r99) end",
     E(1, Field("AluFunction")) + E(1, kBadRegister) + E(1, Field("RegB")) + E(1, Field("AluSource")) +
         E(1, Field("RegSelect")) + E(1, Field("AluDest")),
     "0000 4E0000B2C8C20000\n"},

    // Lexical details.
    {"comment_lines_are_counted", "program { one\ntwo\nthree }\nnop;\nr1 = r2 + r3\nend",
     E(5, "Operando destino incompatible con fuentes"), "0000 " + kNop + "\n0001 " + kNop + "\n"},
    {"carriage_returns_alone", "program\rnop;\rr1 = r2 + r3\rend", E(3, "Operando destino incompatible con fuentes"),
     "0000 " + kNop + "\n0001 " + kNop + "\n"},
    // The line end right after a ";" belongs to the next token, not the ";".
    {"blanks_and_line_ends_around_separators", "program\nasr ;\nnop\t;\r\nr1 = r2 + r3 ;  \n\nasl\n  ; nop\r\rend",
     E(2, "No hay nada que desplazar") + E(4, "Operando destino incompatible con fuentes") +
         E(7, "No hay nada que desplazar"),
     "0000 4E04009040000000\n0001 " + kNop + "\n0002 " + kNop + "\n0003 " + kNop + "\n0004 " + kNop + "\n"},
    {"carriage_return_line_feed", "program\r\nnop;\r\nr1 = r2 + r3\r\nend",
     E(3, "Operando destino incompatible con fuentes"), "0000 " + kNop + "\n0001 " + kNop + "\n"},
    {"stray_hash_only_on_standard_output", "program\nnop #\nend", "", "0000 " + kNop + "\n",
     "Unrecognized character: (35) #\nUnrecognized character: (35) #\n"},
    {"latin1_byte_outside_comment", "program nop \xe9 end", "", "0000 " + kNop + "\n",
     "Unrecognized character: (-23) \xe9\nUnrecognized character: (-23) \xe9\n"},
    {"closing_brace_outside_comment", "program { a { b } nop } end", "", "0000 " + kNop + "\n",
     "Unrecognized character: (125) }\nUnrecognized character: (125) }\n"},
    {"unterminated_comment_at_end", "program nop end {never closed\n\n", "", "0000 " + kNop + "\n"},
    // The "=" is the syntax error, found once the constant is defined (names
    // this long are never looked up as constants, so the second one is a
    // duplicate): both messages, in this order, however "=" is spaced.
    {"equals_after_constant_definition",
     "program\nequ abcdefghijklmnop r1;\nequ abcdefghijklmnop r2= r3;\nnop\nend\n",
     E(3, "Identificador definido por duplicado") + E(3, "parse error"), ""},
    {"equals_after_constant_definition_spaced",
     "program\nequ abcdefghijklmnop r1;\nequ abcdefghijklmnop ira1  = r3;\nnop\nend\n",
     E(3, "Identificador definido por duplicado") + E(3, "parse error"), ""},

    // What the first pass reports or stops at decides what the second pass
    // may say: nothing of it before a syntax error; after a constant
    // defined twice or a stray character, both passes' messages in turn.
    {"second_pass_errors_before_a_syntax_error", "program\njump(nowhere);\nr1 = r64;\nnop nop\nend",
     E(4, "parse error"), ""},
    {"label_twice_before_a_syntax_error", "program\nL: jump(L);\nl: r1 = r99;\nnop nop end",
     E(3, "Identificador declarado dos veces") + E(4, "parse error"), ""},
    {"constant_twice_then_second_pass_errors",
     "program\nequ abcdefghijklmnoX r1;\nequ abcdefghijklmnoY r2;\njump(nowhere)\nend",
     E(3, "Identificador definido por duplicado") + E(2, "Identificador demasiado largo") +
         E(3, "Identificador demasiado largo") + E(3, "Identificador definido por duplicado") +
         E(4, "Identificador desconocido"),
     "0000 4300009040000000\n"},
    {"constant_twice_before_a_syntax_error",
     "program\nequ abcdefghijklmnoX r1;\nequ abcdefghijklmnoY r2;\njump(nowhere);\nnop nop end",
     E(3, "Identificador definido por duplicado") + E(5, "parse error"), ""},
    {"stray_character_then_second_pass_errors", "program\nr1 = r64 #;\njump(nowhere)\nend",
     E(2, kBadRegister) + E(2, kBadRegister) + E(3, "Identificador desconocido"),
     "0000 4E0000B100400000\n0001 4300009040000000\n",
     "Unrecognized character: (35) #\nUnrecognized character: (35) #\n"},
    {"stray_character_before_a_syntax_error", "program\nr1 = r64 #;\nnop nop end", E(3, "parse error"), "",
     "Unrecognized character: (35) #\n"},

    // Every keyword of the groups that share a token keeps its own code:
    // dyadic and unary functions, fields of the instruction register (also
    // through constants) and the status registers.
    {"keyword_groups",
     "program\nr1 = r1 + r2; r1 = r1 - r2; r1 = r1 and r2; r1 = r1 OR r2; r1 = r1 notrs r2; r1 = r1 xor r2;\n"
     "r1 = r1 xnor r2; incr(r1); decr(r1); not(r1); Neg(r1);\n"
     "r1 = ira0; r1 = ira1; r1 = ira2; r1 = IRA3; irb0 = r1; irb1 = r1; irb2 = r1; irb3 = r1;\n"
     "r1 = uflag; r1 = mflag; uFlag = r1; mflag = r1;\nequ fa ira2; equ fb irb3; r1 = fa; fb = r1\nend\n",
     "",
     "0000 4E0000B040420000\n0001 4E0001B240420000\n0002 4E0000B840420000\n0003 4E0000B640420000\n"
     "0004 4E0000BA40420000\n0005 4E0000BC40420000\n0006 4E0000BE40420000\n0007 4E0001B0C0400000\n"
     "0008 4E0000B2C0400000\n0009 4E0000B4C0400000\n000A 4E0001B4C0400000\n000B 4E0000B110400000\n"
     "000C 4E0000B110500000\n000D 4E0000B110600000\n000E 4E0000B110700000\n000F 4E0000B120010000\n"
     "0010 4E0000B124010000\n0011 4E0000B128010000\n0012 4E0000B12C010000\n0013 4E5004B1C0400000\n"
     "0014 4E5006B1C0400000\n0015 4E300C9100010000\n0016 4E300E9100010000\n0017 4E0000B110600000\n"
     "0018 4E0000B12C010000\n"},
};

// Needs no state of its own: it hands one row of kCases to a test through GetParam, so a failing
// row is reported by itself and the others still run.
class TarnicCases : public ::testing::TestWithParam<Case> {};

// Each condition keyword puts its own code into the condition field
// (bits 28 to 32 of the control word).
TEST(TarnicConditions, EachKeywordGivesItsCode)
{
    // The codes run from 0 to 31 and so fill the five bits of the field. NMC is in capitals to
    // check that case does not matter here either.
    const std::pair<const char*, unsigned> kConditions[] = {
        {"uz", 0},    {"un", 1},    {"uv", 2},    {"uc", 3},    {"mz", 4},    {"mn", 5},    {"mv", 6},
        {"mc", 7},    {"usg", 8},   {"uss", 9},   {"uug", 10},  {"uus", 11},  {"msg", 12},  {"mss", 13},
        {"mug", 14},  {"mus", 15},  {"nuz", 16},  {"nun", 17},  {"nuv", 18},  {"nuc", 19},  {"nmz", 20},
        {"nmn", 21},  {"nmv", 22},  {"NMC", 23},  {"usse", 24}, {"usge", 25}, {"uuse", 26}, {"uuge", 27},
        {"msse", 28}, {"msge", 29}, {"muse", 30}, {"muge", 31},
    };
    // One jump per condition, in table order, so that line n of the .mic file belongs to entry n
    // of the table.
    std::string source = "program\n";
    for (const auto& [keyword, code] : kConditions)
        source += std::string("jump(7, ") + keyword + ");\n";
    // The last jump leaves a ";" behind it, and "end" straight after a ";" is a syntax error, so
    // one more statement has to follow. Its .mic line is not read below.
    source += "nop end\n";
    TarnicRun run;
    const TarnicResult result = run.Assemble(source);
    // An unknown keyword would show up here. Stopping at once avoids a misleading failure for the
    // conditions that come after it.
    ASSERT_EQ(result.err, "");
    std::istringstream lines(result.mic);
    for (const auto& [keyword, code] : kConditions) {
        std::string address, fields;
        lines >> address >> fields;
        // Has to stop the test: with a missing line the string would be empty and std::stoull
        // would throw.
        ASSERT_EQ(fields.size(), 16u) << keyword;
        // The first twelve digits are the 48 bits of the control word, too many for a 32-bit type.
        // The last four, the jump target 0007, are left off.
        const unsigned long long control = std::stoull(fields.substr(0, 12), nullptr, 16);
        // Shifting by 28 drops seven hex digits, and 31 masks five bits. For nuz the control word
        // starts with 03010 or 43010; either one masked with 31 gives 10 in hex, which is 16.
        EXPECT_EQ((control >> 28) & 31u, code) << keyword;
    }
}

// A destination and its "=", or a keyword and its "(", may stand apart:
// across lines, around a comment, with any blanks. Each form assembles
// as it does written together, and its statement keeps its lines.
TEST(TarnicSplitForms, AssembleAsWrittenTogether)
{
    // The "@" marks where the gap goes and is not part of the language. Each form needs exactly
    // one, since a single one is replaced. The name c is a constant for r4, defined by the program
    // around the form.
    const char* const kForms[] = {
        "r1 @= r2",         "r4 @= r4 + r5", "rq @= r1",           "rq @= rq xor r2", "mem @= r1",
        "mem @= r1 and r2", "irb2 @= r1",    "irb2 @= irb2 xor r4", "uflag @= r1",     "mflag @= r1 - r2",
        "c @= r1",          "ldcount@(5)",   "loop@(0)",            "ret@(uz)",        "call@(0)",
        "jump@(0, mc)",     "comp@(r1, r2)", "incr@(r1)",           "neg@(rq)",
    };
    // The empty gap repeats the joined form as a control. The others hold at most one line end,
    // with "\r\n" counting as one and "{\n}" hiding it inside a comment; a gap with two would
    // break the line numbers worked out below.
    const char* const kGaps[] = {"", " ", "\t", "  ", "\n", "\r\n", " { c } ", "{\n}", "\n  "};
    TarnicRun run;
    for (const char* form : kForms) {
        std::string together = form;
        together.erase(together.find('@'), 1);
        const TarnicResult expected = run.Assemble("program equ c r4;\n" + together + "; halt\nend\n", true);
        // If the joined form itself fails there is nothing to compare the split ones with.
        ASSERT_EQ(expected.err, "") << together;
        for (const char* gap : kGaps) {
            std::string split = form;
            split.replace(split.find('@'), 1, gap);
            const TarnicResult result = run.Assemble("program equ c r4;\n" + split + "; halt\nend\n", true);
            // PrintToString shows blanks and line ends as escapes; printed raw they could not be
            // told apart in a failure message.
            const std::string shown = together + " split by " + ::testing::PrintToString(std::string(gap));
            EXPECT_EQ(result.err, "") << shown;
            EXPECT_EQ(result.mic, expected.mic) << shown;
            // The statement still starts on line 2; the next one follows its last line.
            const bool twoLines = std::string(gap).find_first_of("\r\n") != std::string::npos;
            // The start of a listing row: first line, last line, address. A form split by "\n"
            // must show 2, 3 and 0000, one split by a blank 2, 2 and 0000. The "\n" in front ties
            // the match to the start of a row.
            const std::string row = std::string("\n      2       ") + (twoLines ? "3" : "2") + "  0000 ";
            EXPECT_NE(result.lst.find(row), std::string::npos) << shown << "\n" << result.lst;
        }
    }
}

// Checks one row without a listing; ListingChangesNothingElse then repeats the same expectations
// with one.
TEST_P(TarnicCases, AssemblesAsSpecified)
{
    const Case& c = GetParam();
    TarnicRun run;
    const TarnicResult result = run.Assemble(c.source);
    // Errors in the source do not change the exit code: rows with a parse error expect 0 as well.
    // The codes 1 to 3 are for failures such as bad arguments or files that cannot be opened.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, c.out);
    // Tells a missing file from an empty one, which the comparison of the texts may not do for
    // rows that expect no words.
    EXPECT_TRUE(result.micExists);
    EXPECT_EQ(result.mic, c.mic);
}

// With a listing asked for, everything else stays byte for byte the same,
// and the listing holds one line per .mic line with the same three numbers.
TEST_P(TarnicCases, ListingChangesNothingElse)
{
    const Case& c = GetParam();
    TarnicRun run;
    const TarnicResult result = run.Assemble(c.source, true);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.mic, c.mic);
    // Without a listing the loop below would collect nothing, and rows with an empty .mic would
    // pass unnoticed.
    ASSERT_TRUE(result.lstExists);
    std::string fromListing;
    std::istringstream lines(result.lst);
    for (std::string row; std::getline(lines, row);) {
        // Blank rows and those starting with ";" carry no instruction. The test for an empty row
        // comes first, so that row[0] is a real character.
        if (row.empty() || row[0] == ';')
            continue;
        std::istringstream fields(row);
        std::string first, last, address, word, constant;
        // Reading by fields leaves the column widths open. Whatever follows the fifth field is
        // ignored.
        fields >> first >> last >> address >> word >> constant;
        // The listing shows the control word and the constant apart, while the .mic file writes
        // them as one run of 16 digits, so they are joined without a blank. The two line numbers
        // have no counterpart there and are dropped.
        fromListing += address + " " + word + constant + "\n";
    }
    EXPECT_EQ(fromListing, c.mic);
}

// The function names each test after its row instead of its index, as in
// Sources/TarnicCases.AssemblesAsSpecified/label_twice, so one row can be picked with a filter and
// keeps its name when rows are added above it.
INSTANTIATE_TEST_SUITE_P(Sources, TarnicCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TarnicMessages, AccentedLettersAreLatin1)
{
    // Register 99 is above 63, the highest allowed, which raises the message. The bytes are
    // spelled out here instead of using kBadRegister, so a mistake in that constant cannot hide.
    TarnicRun run;
    const TarnicResult result = run.Assemble("program r1 = r99 end");
    // "Número" starts with the bytes 4E FA 6D 65 72 6F.
    EXPECT_NE(result.err.find("error:1:\x4e\xfa\x6d\x65\x72\x6f"), std::string::npos) << result.err;
}

// What the terminal shows when command runs on one under the locale
// LC_ALL=locale, in the folder of run; what it sends elsewhere stays there.
std::string OnTerminal(const TarnicRun& run, const std::string& locale, const std::string& command)
{
    // This text goes inside double quotes for the shell that popen starts, and a second shell then
    // runs it. The command and folder must therefore hold no double quote, "$" or backquote, and
    // the folder no single quote. LC_ALL is set for the command, not for script itself.
    const std::string shell = "cd '" + run.Folder() + "' && LC_ALL=" + locale + " " + command;
    // The program script runs the command on a terminal of its own and copies what appears there
    // to its standard output, which the pipe picks up. Its record of the session goes to
    // /dev/null.
    FILE* terminal = popen(("script -qec \"" + shell + "\" /dev/null").c_str(), "r");
    // An empty result makes the caller's search for the expected text fail, so this is not taken
    // for success.
    if (terminal == nullptr)
        return "";
    std::string shown;
    char block[4096];
    // Reads until the end of the output before closing, so the command is not cut off while it
    // still writes. Blocks are added by length, whatever bytes they hold.
    for (std::size_t got; (got = fread(block, 1, sizeof block, terminal)) > 0;)
        shown.append(block, got);
    pclose(terminal);
    return shown;
}

TEST(TarnicMessages, ATerminalInUtf8GetsUtf8)
{
    // A trial run shows whether script exists and takes these options. Without it the test is
    // skipped, since a pipe is no terminal and would not show the conversion.
    if (std::system("script -qec true /dev/null >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no script(1) to make a terminal";
    TarnicRun run;
    // "Número" in an error line, and an unrecognised "é" (233) on standard output.
    run.WriteFile("prog.src", "program r1 = r99 \xe9 end");
    // OnTerminal changes folder before it runs the command, so this path has to be valid from
    // there too.
    const std::string tarnic = TARNIC_PATH;
    // The letter FA becomes two bytes in UTF-8: C0 plus its top two bits (3) is C3, and 80 plus
    // its low six bits (3A) is BA.
    const std::string errorUtf8 = "N\xc3\xba" "mero";
    const std::string errorLatin1 = "N\xfa" "mero";
    // The number is the byte as a signed character, 233 - 256 = -23, and stays the same in both
    // encodings; just the character after it is converted.
    const std::string charUtf8 = "(-23) \xc3\xa9";
    const std::string charLatin1 = "(-23) \xe9";
    // The first entries check both streams on a terminal. In the last two one stream goes to a
    // file, which must keep Latin-1 while the other still reaches the terminal in UTF-8: the
    // choice is made for each stream separately.
    const struct {
        const char* locale;
        const char* redirect;
        std::string shown;  // on the terminal
        std::string notShown;
        std::string inFile;  // in the file standard output or error went to
    } cases[] = {
        {"C.UTF-8", "", errorUtf8, errorLatin1, ""},
        {"C.UTF-8", "", charUtf8, charLatin1, ""},
        {"C", "", errorLatin1, errorUtf8, ""},
        {"C", "", charLatin1, charUtf8, ""},
        // Installed or not, the name says UTF-8.
        {"xx_NOWHERE.UTF-8", "", errorUtf8, errorLatin1, ""},
        {"xx_NOWHERE.ISO-8859-1", "", errorLatin1, errorUtf8, ""},
        {"C.UTF-8", " 2>err.txt", charUtf8, errorUtf8, errorLatin1},
        {"C.UTF-8", " >out.txt", errorUtf8, charUtf8, charLatin1},
    };
    for (const auto& c : cases) {
        // Names the locale and redirection in a failure, as the checks below are the same for the
        // whole table.
        SCOPED_TRACE(std::string(c.locale) + c.redirect);
        const std::string shown = OnTerminal(run, c.locale, tarnic + " prog.src" + c.redirect);
        // Searches for a piece instead of comparing the whole, because both streams are mixed on
        // the terminal and it turns line ends into "\r\n".
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        EXPECT_EQ(shown.find(c.notShown), std::string::npos) << shown;
        // Entries without a redirection write no file. This also guards the next line, since an
        // empty redirect has no character at index 1.
        if (!c.inFile.empty()) {
            // Index 0 is the blank, so index 1 is "2" for " 2>err.txt" and ">" for " >out.txt".
            const std::string file = run.ReadFile(c.redirect[1] == '2' ? "err.txt" : "out.txt");
            EXPECT_NE(file.find(c.inFile), std::string::npos) << file;
        }
    }
}

// Runs tarnic on source in run's folder with both streams on a terminal of
// its own in a UTF-8 locale; answers what the terminal showed and how many
// writes the program made.
std::pair<std::string, long> OnOwnTerminal(const TarnicRun& run, const std::string& source)
{
    run.WriteFile("prog.src", source);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return {"", -1};
    const std::string terminal = ptsname(master);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int slave = open(terminal.c_str(), O_RDWR);
        const int null = open("/dev/null", O_RDONLY);
        if (slave < 0 || null < 0 || chdir(run.Folder().c_str()) != 0)
            _exit(127);
        dup2(null, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(TARNIC_PATH, TARNIC_PATH, "prog.src", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    char block[4096];
    for (ssize_t got; (got = read(master, block, sizeof block)) > 0;)
        shown.append(block, static_cast<std::size_t>(got));
    close(master);
    // The ended program's counters are read before it is reaped.
    siginfo_t info {};
    waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
    std::ifstream counters("/proc/" + std::to_string(child) + "/io");
    long writes = -1;
    for (std::string name; counters >> name;)
        if (name == "syscw:")
            counters >> writes;
    waitpid(child, nullptr, 0);
    return {shown, writes};
}

TEST(TarnicMessages, ATerminalGetsEachLineInOneWrite)
{
    // Every line's message has an accented letter, converted for the terminal.
    const int kLines = 2000;
    std::string source = "program\n";
    for (int i = 0; i < kLines; ++i)
        source += "org 5000;\n";
    source += "halt end\n";
    TarnicRun run;
    const auto [shown, writes] = OnOwnTerminal(run, source);
    ASSERT_GE(writes, 0) << "no terminal or no write counter";
    std::size_t count = 0;
    for (std::size_t at = 0; (at = shown.find(":Direcci\xc3\xb3n fuera de rango", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(kLines));
    // One write per line, and a few for the .mic file.
    EXPECT_LE(writes, kLines + 10);
}

TEST(TarnicCommandLine, WrongArgumentCountPrintsUsage)
{
    TarnicRun run;
    const std::string usage = "Error en los par\xe1metros. Sintaxis: vessa fuente\n";
    // Exactly one argument is accepted, so the test tries one too few and one too many.
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a.src", "b.src"}}) {
        const TarnicResult result = run.Run(args);
        EXPECT_EQ(result.exitCode, 1);
        // Usage and file errors go to standard output; standard error stays empty, unlike for
        // errors in the source.
        EXPECT_EQ(result.out, usage);
        EXPECT_EQ(result.err, "");
    }
}

TEST(TarnicCommandLine, MissingSourceIsReported)
{
    TarnicRun run;
    const TarnicResult result = run.Run({"no/such.src"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "Fichero no encontrado: no/such.src\n");
    EXPECT_EQ(result.err, "");
}

TEST(TarnicCommandLine, UncreatableOutputIsReported)
{
    TarnicRun run;
    // The source must be there and valid, so that the output is the one thing that can fail and
    // the code is 3, not the 2 of a missing source.
    run.WriteFile("prog.src", "program nop end");
    // A folder in the output's place cannot be opened for writing, not even by root.
    ASSERT_EQ(mkdir(run.Path("prog.mic").c_str(), 0700), 0);
    const TarnicResult result = run.Run({"prog.src"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, "Error al crear el fichero de salida\n");
    EXPECT_EQ(result.err, "");
}

TEST(TarnicCommandLine, OutputThatIsTheSourceLeavesItAlone)
{
    TarnicRun run;
    const std::string program = "program nop end\n";
    run.WriteFile("prog.mic", program);
    ASSERT_EQ(symlink("prog.mic", run.Path("link.src").c_str()), 0);
    // The output for link.src is link.mic, which leads back to prog.mic. The two names differ
    // though the file is the same, so comparing names would not be enough to notice it.
    ASSERT_EQ(symlink("prog.mic", run.Path("link.mic").c_str()), 0);
    // For prog.mic the extension is replaced by itself, so source and output have the same name;
    // link.src reaches the same file through two links.
    for (const char* source : {"prog.mic", "link.src"}) {
        const TarnicResult result = run.Run({source});
        EXPECT_EQ(result.exitCode, 3) << source;
        EXPECT_EQ(result.out, "Error al crear el fichero de salida\n") << source;
        // Opening a file for writing empties it, so the clash has to be found before the output is
        // opened.
        EXPECT_EQ(run.ReadFile("prog.mic"), program) << source;
    }
}

TEST(TarnicCommandLine, OverlongTokenIsFatal)
{
    TarnicRun run;
    // A token of 8192 characters is too long, whatever follows it (a
    // register takes the "=" after it into the same match).
    const std::string digits(8190, '1');
    const std::pair<std::string, std::string> kTokens[] = {
        {"jump(1" + digits + ")", "jump(11" + digits + ")"},
        {"r" + digits + " = r1", "r1" + digits + " = r1"},
        {"r" + digits + "= r1", "r1" + digits + "= r1"},
        {"r1 = r" + digits + " ", "r1 = r1" + digits + " "},
        {"a" + digits + " = r1", "ab" + digits + " = r1"},
    };
    for (const auto& [fits, tooLong] : kTokens) {
        EXPECT_EQ(run.Assemble("program " + fits + " end").exitCode, 0) << fits.substr(0, 20);
        const TarnicResult result = run.Assemble("program " + tooLong + " end");
        EXPECT_EQ(result.exitCode, 2) << tooLong.substr(0, 20);
        EXPECT_EQ(result.err, "token too large, exceeds YYLMAX\n");
    }
    // Longer than a read of the source: stopped before it is all in memory.
    const TarnicResult spanning = run.Assemble("program jump(1" + std::string(200000, '1') + ") end");
    EXPECT_EQ(spanning.exitCode, 2);
    EXPECT_EQ(spanning.err, "token too large, exceeds YYLMAX\n");
    // Comments and blanks are no tokens, however long.
    const TarnicResult comment = run.Assemble("program {" + std::string(20000, 'x') + "} nop" +
                                              std::string(20000, ' ') + "end");
    EXPECT_EQ(comment.exitCode, 0);
    EXPECT_EQ(comment.mic, "0000 " + kNop + "\n");
}

// Far more output and messages than a buffer holds, and a syntax error on
// the last line: the output is left empty, and only that error is shown;
// without it, every message comes in order.
TEST(TarnicLargeSources, ASyntaxErrorAtTheEndLeavesNothingOfTheRest)
{
    TarnicRun run;
    const int count = 60000;
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "jump(nowhere);\n";
    std::string expected;
    for (int i = 0; i < count; ++i)
        expected += E(i + 2, "Identificador desconocido");
    const TarnicResult valid = run.Assemble("program\n" + body + "nop end\n", true);
    EXPECT_EQ(valid.exitCode, 0);
    EXPECT_EQ(valid.err, expected);
    EXPECT_EQ(std::count(valid.mic.begin(), valid.mic.end(), '\n'), count + 1);
    for (const std::string& end : {std::string("nop nop end\n"), std::string("nop # nop end\n")}) {
        const TarnicResult broken = run.Assemble("program\n" + body + end, true);
        EXPECT_EQ(broken.exitCode, 0);
        EXPECT_EQ(broken.err, E(count + 2, "parse error"));
        EXPECT_EQ(broken.mic, "");
        EXPECT_EQ(broken.lst, run.Assemble("program nop nop end", true).lst);  // the header alone
    }
}

// A source whose comment runs on across the scanner's reads (64 KiB each)
// and holds NUL bytes and every kind of line end, with a "\r\n" split
// where a read ends; the fault after it names the line it is on.
TEST(TarnicComments, LongCommentCountsItsLinesWhateverItHolds)
{
    const std::string head = "program\n{";
    std::string body;
    const std::string pattern("ab\0\0c\r\nd\re\nf\0", 13);
    while (head.size() + body.size() < 65535 - pattern.size())
        body += pattern;
    body += std::string(65535 - head.size() - body.size(), '\0') + "\r\n";
    while (body.size() < 300000)
        body += pattern;
    int lines = 2;  // the line the comment starts on
    for (std::size_t i = 0; i < body.size(); ++i)
        lines += body[i] == '\r' || (body[i] == '\n' && (i == 0 || body[i - 1] != '\r'));
    ASSERT_EQ(body.substr(65535 - head.size(), 2), "\r\n");  // the source's bytes 65535 and 65536
    TarnicRun run;
    const TarnicResult closed = run.Assemble(head + body + "}\njump(nowhere) end\n");
    EXPECT_EQ(closed.err, E(lines + 1, "Identificador desconocido"));
    EXPECT_EQ(closed.mic.size(), 22u);
    // Left open, the comment ends the first pass with the source.
    const TarnicResult open = run.Assemble(head + body);
    EXPECT_EQ(open.err, E(lines, "parse error"));
    EXPECT_EQ(open.mic, "");
}

TEST(TarnicExamples, AssembleWithoutErrors)
{
    TarnicRun run;
    const std::string folder = std::string(TEST_SOURCE_DIR) + "/examples";
    DIR* examples = opendir(folder.c_str());
    ASSERT_NE(examples, nullptr);
    int count = 0;
    while (const dirent* entry = readdir(examples)) {
        const std::string name = entry->d_name;
        // A name under five characters cannot have both a base name and ".src". Checking the size
        // first also keeps size() - 4 from wrapping around for short entries such as ".", where
        // compare would throw.
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".src") != 0)
            continue;
        std::ifstream in(folder + "/" + name, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being read as the
        // declaration of a function. Binary mode passes line ends on as they are in the file.
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const TarnicResult result = run.Assemble(source);
        EXPECT_EQ(result.exitCode, 0) << name;
        EXPECT_EQ(result.err, "") << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_FALSE(result.mic.empty()) << name;
        ++count;
    }
    closedir(examples);
    // Guards against an empty or wrong folder, where the loop would check nothing and the test
    // would pass.
    EXPECT_GE(count, 3);
}

TEST(TarnicOutputName, ReplacesOnlyTheExtensionOfTheFile)
{
    // A dot counts as the start of an extension only after the last "/" or "\", so a.b/prog gains
    // ".mic" instead of losing "b/prog". With several dots the last one counts: prog.v1.src
    // becomes prog.v1.mic. A bare dot at the end is an empty extension and is replaced too.
    const std::pair<const char*, const char*> cases[] = {
        {"prog.src", "prog.mic"},         {"prog.v1.src", "prog.v1.mic"},
        {"prog.", "prog.mic"},            {"prog", "prog.mic"},
        {"a.b/prog", "a.b/prog.mic"},     {"C:\\x.y\\prog", "C:\\x.y\\prog.mic"},
        {"C:\\x\\prog.src", "C:\\x\\prog.mic"}, {"./prog.src", "./prog.mic"},
    };
    for (const auto& [source, output] : cases)
        EXPECT_EQ(OutputFileName(source), output) << source;
}

}  // namespace
