// The listing of "tarnic -l": its exact form, the source lines given to
// each statement, and the command line and file rules that come with it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "listing.h"
#include "tarnicrun.h"

namespace {

using Lines = std::vector<std::pair<int, int>>;

// The first two fields of every data line.
Lines StatementLines(const std::string& listing)
{
    Lines result;
    std::istringstream rows(listing);
    for (std::string row; std::getline(rows, row);) {
        // The header's lines start with ";". A blank row has to be skipped too, since its fields
        // would stay 0 and give a false pair {0, 0}.
        if (row.empty() || row[0] == ';')
            continue;
        // Extraction skips the padding in front of right-aligned numbers and stops after two
        // fields, so the address, word and constant are left unread.
        std::istringstream fields(row);
        int first = 0;
        int last = 0;
        fields >> first >> last;
        result.emplace_back(first, last);
    }
    return result;
}

// Compared byte for byte, and ends in a line end so that expected rows can be appended to it
// directly.
const std::string kHeader =
    "; Each line: the source lines on which a statement starts and ends,\n"
    "; then the address, control word and constant of its .mic line.\n"
    "; first    last  addr  control word  const\n";

TEST(TarnicListing, HeaderThenOneFixedFormatLinePerMicroinstruction)
{
    TarnicRun run;
    const TarnicResult result =
        run.Assemble("program demo\nequ acc r10;\norg 16;\nstart: acc = acc + r1, jump(start, nuz);\n"
                     "halt\nend\n",
                     true);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.lst, kHeader +
                              "      4       4  0010  030100B04281  0010\n"
                              "      5       5  0011  CE0000904000  0000\n");
}

// Compares the rows of ListInstruction with those of snprintf for 15 pairs of line numbers times 3
// encodings, 45 rows in one file.
TEST(ListingRow, IsWhatItsPrintfFormatGivesAtEveryWidth)
{
    char name[] = "/tmp/tarnic-listing-XXXXXX";
    // mkstemp fills in the X's of the array and creates the file. Its descriptor is closed at once
    // because the listing opens the file again by name.
    const int made = mkstemp(name);
    ASSERT_GE(made, 0);
    close(made);
    // ListInstruction takes no file argument: its rows go to this shared listing, which must be
    // created first.
    ASSERT_TRUE(listing.Create(name));
    std::string expected;
    // The field is 7 characters wide: 9999999 and -999999 just fill it, while 10000000 and
    // -1000000 need 8 and must widen the row, not be cut. INT_MAX + 1 needs more than 32 bits.
    const long long lines[] = {1,  9,          10,          9999999,   10000000, 123456789, INT_MAX, INT_MAX + 1ll,
                               0,  -1,         -999999,     -1000000,  INT_MIN,  LLONG_MAX, LLONG_MIN};
    // All zeros, all digits F, and a mix with leading zeros that must be kept.
    const EncodedInstruction values[] = {{0, 0, 0}, {0xFFFF, 0xFFFFFFFFFFFFull, 0xFFFF}, {0x00A0, 0x0123456789ABull, 0x0B0C}};
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // Each first line with another as the last: every width on both sides.
        const long long first = lines[i];
        // An offset of 3, wrapping at the end, pairs 1 with 9999999 and LLONG_MIN with 10, so each
        // value serves once as first and once as last.
        const long long last = lines[(i + 3) % std::size(lines)];
        for (const EncodedInstruction& encoded : values) {
            ListInstruction(first, last, encoded);
            // Two 20-character numbers would make a row of 68 characters and its terminator, so 96
            // is enough.
            char row[96];
            std::snprintf(row, sizeof row, "%7lld %7lld  %04X  %012llX  %04X\n", first, last, encoded.address,
                          static_cast<unsigned long long>(encoded.word), encoded.constant);
            expected += row;
        }
    }
    // Closed before the file is read back, so that the rows still held in memory are in it.
    EXPECT_TRUE(listing.Close());
    std::ifstream in(name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), expected);
    listing.Remove();
}

TEST(TarnicListing, SyntaxErrorLeavesOnlyTheHeader)
{
    TarnicRun run;
    const TarnicResult result = run.Assemble("program\nnop;\nhalt;\nend\n", true);
    EXPECT_EQ(result.err, "error:4:parse error\n");
    EXPECT_EQ(result.mic, "");
    EXPECT_EQ(result.lst, kHeader);
}

struct LinesCase {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    std::string source;
    // One {first, last} pair per microinstruction, in the order of the listing.
    Lines lines;
};

// Test lists and failures show the case as its name and source.
void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << DescribeCase(c.name, c.source);
}

// A statement starts at its first token (its label, if it has one) and ends
// at its last token; the ";" or "end" after it, blanks, comments and
// unrecognised characters belong to no statement.
const LinesCase kLinesCases[] = {
    {"one_statement_per_line", "program\nnop;\nhalt\nend", {{2, 2}, {3, 3}}},
    {"several_statements_on_one_line", "program nop; halt; jump(0) end", {{1, 1}, {1, 1}, {1, 1}}},
    {"statement_over_several_lines", "program\nr1 = r2\n  + r3,\n\n  jump(\n7\n)\nend", {{2, 7}}},
    {"label_on_a_line_of_its_own", "program\nloop1:\n\n  nop;\nnop\nend", {{2, 4}, {5, 5}}},
    {"label_right_after_program", "program main: nop end", {{1, 1}}},
    {"program_name_is_no_statement", "program demo\n\n  nop end", {{3, 3}}},
    {"label_after_program_name", "program demo\n\nstart:\n  nop end", {{3, 4}}},
    {"label_on_the_program_line", "program demo start:\nnop; halt end", {{1, 2}, {2, 2}}},
    {"comment_between_separator_and_statement", "program nop;{a\nb}\n halt end", {{1, 1}, {3, 3}}},
    {"separator_on_the_next_line", "program nop\n;\nhalt\n; nop\nend", {{1, 1}, {3, 3}, {4, 4}}},
    {"comment_inside_a_statement", "program nop, {one\ntwo}\nhalt end", {{1, 3}}},
    {"comment_after_the_last_token", "program nop {one\ntwo\n} ; halt {x\n} end", {{1, 1}, {3, 3}}},
    {"directives_give_no_line", "program\nequ a r1;\norg 5;\na = r2;\norg 9; nop\nend", {{4, 4}, {5, 5}}},
    {"unrecognised_character_is_no_token", "program nop,\n#\nhalt; nop\n#\nend", {{1, 3}, {3, 3}}},
    {"carriage_returns_alone", "program\rnop,\r\rhalt;\rnop\rend", {{2, 4}, {5, 5}}},
    {"blanks_and_line_ends_around_separators", "program\nasr ;\nnop\t;\r\nr1 = r2 + r3 ;  \n\nasl\n  ; nop\r\rend",
     {{2, 2}, {3, 3}, {4, 4}, {6, 6}, {7, 7}}},
    {"carriage_return_line_feed", "program\r\nnop,\r\n\r\nhalt;\r\nnop\r\nend", {{2, 4}, {5, 5}}},
    {"semantic_errors_keep_their_lines", "program\njump(nowhere);\nasr\n\nend", {{2, 2}, {3, 3}}},
};

class TarnicListingLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TarnicListingLines, FollowTheScannersLineCount)
{
    const LinesCase& c = GetParam();
    TarnicRun run;
    const TarnicResult result = run.Assemble(c.source, true);
    // Holds for the sources with unknown labels or stray characters too: such faults are reported
    // but do not change the exit code.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(StatementLines(result.lst), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Sources, TarnicListingLines, ::testing::ValuesIn(kLinesCases),
                         [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

const std::string kProgram = "program nop end\n";
const std::string kCannotCreate = "Error al crear el fichero de salida\n";

TEST(TarnicListingCommandLine, OnlyALeadingDashLAsksForIt)
{
    TarnicRun run;
    // One argument is always the source, whatever its name.
    run.WriteFile("-l", kProgram);
    const TarnicResult alone = run.Run({"-l"});
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_EQ(run.ReadFile("-l.mic"), "0000 4E00009040000000\n");
    // access with F_OK asks whether the file exists; a nonzero result means it does not.
    EXPECT_NE(access(run.Path("-l.lst").c_str(), F_OK), 0);

    run.WriteFile("prog.src", kProgram);
    const std::string usage = "Error en los par\xe1metros. Sintaxis: vessa fuente\n";
    // The option after the source, in upper case, or followed by one argument too many: each is a
    // usage error, found before any output is created.
    for (const auto& args : {std::vector<std::string>{"prog.src", "-l"}, std::vector<std::string>{"-L", "prog.src"},
                             std::vector<std::string>{"-l", "prog.src", "x"}}) {
        const TarnicResult result = run.Run(args);
        EXPECT_EQ(result.exitCode, 1) << args[0];
        EXPECT_EQ(result.out, usage) << args[0];
    }
    EXPECT_NE(access(run.Path("prog.mic").c_str(), F_OK), 0);
    EXPECT_NE(access(run.Path("prog.lst").c_str(), F_OK), 0);
}

// Just the last extension is replaced: ".v1" stays in the name, and the dot in the folder "a.b" is
// not taken for one.
TEST(TarnicListingCommandLine, NamedLikeTheMicBesideIt)
{
    TarnicRun run;
    ASSERT_EQ(mkdir(run.Path("a.b").c_str(), 0700), 0);
    run.WriteFile("a.b/prog.v1.src", kProgram);
    const TarnicResult result = run.Run({"-l", "a.b/prog.v1.src"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(run.ReadFile("a.b/prog.v1.lst"), kHeader + "      1       1  0000  4E0000904000  0000\n");
}

TEST(TarnicListingCommandLine, NeverOverwritesTheSourceOrTheMic)
{
    TarnicRun run;
    run.WriteFile("prog.lst", kProgram);
    // With link.src the names of source and listing differ, yet both links lead to prog.lst.
    // Comparing names would miss this; the files themselves must be compared.
    ASSERT_EQ(symlink("prog.lst", run.Path("link.src").c_str()), 0);
    ASSERT_EQ(symlink("prog.lst", run.Path("link.lst").c_str()), 0);
    for (const char* source : {"prog.lst", "link.src"}) {
        const TarnicResult result = run.Run({"-l", source});
        EXPECT_EQ(result.exitCode, 3) << source;
        EXPECT_EQ(result.out, kCannotCreate) << source;
        EXPECT_EQ(run.ReadFile("prog.lst"), kProgram) << source;
    }

    // A listing that is a link to the .mic would mix both files.
    run.WriteFile("two.src", kProgram);
    // The link points to nothing yet: two.mic comes into being only when the run creates it, so
    // the clash cannot be seen from the files present at the start.
    ASSERT_EQ(symlink("two.mic", run.Path("two.lst").c_str()), 0);
    const TarnicResult result = run.Run({"-l", "two.src"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, kCannotCreate);
    EXPECT_NE(access(run.Path("two.mic").c_str(), F_OK), 0);
}

TEST(TarnicListingCommandLine, UncreatableListingFailsTheRun)
{
    TarnicRun run;
    run.WriteFile("prog.src", kProgram);
    // A folder cannot be opened for writing whatever its permissions, so the listing fails while
    // the .mic could still be created.
    ASSERT_EQ(mkdir(run.Path("prog.lst").c_str(), 0700), 0);
    const TarnicResult result = run.Run({"-l", "prog.src"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, kCannotCreate);
    EXPECT_EQ(result.err, "");
    // No .mic is left that would look like a finished run.
    EXPECT_NE(access(run.Path("prog.mic").c_str(), F_OK), 0);
}

}  // namespace
