// The document's names: labels and named constants found as the assembler's
// scanner reads the text, broken sources included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assist/sourcesymbols.h"

namespace {

// One entry per symbol: "L name line" for a label, "C name line value" for
// a constant, separated by " | ".
std::string Described(const char* text)
{
    const SourceSymbols symbols(text, std::strlen(text));
    std::string out;
    for (const SourceSymbol& symbol : symbols.All()) {
        if (!out.empty())
            out += " | ";
        const bool label = symbol.kind == SourceSymbol::Kind::Label;
        out += (label ? "L " : "C ") + symbol.name + " " + std::to_string(symbol.line);
        if (!label)
            out += " " + symbol.value;
        EXPECT_EQ(0, std::strncmp(text + symbol.position, symbol.name.c_str(), symbol.name.size()))
            << symbol.name << " at " << symbol.position;
    }
    return out;
}

TEST(SourceSymbolsTest, FindsLabelsAndConstantsAsTheScannerReadsThem)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"program demo\nequ acc r10;\norg 16;\nstart: acc = acc + r1, jump(start, nuz);\nhalt\nend",
         "C acc 1 r10 | L start 3"},
        // A name after "program" followed by ":" labels the first line.
        {"program main: nop end", "L main 0"},
        // Blanks, line ends and comments between a label and its ":".
        {"program\n  loop1 {first}\r\n :\r nop; two\t:nop end", "L loop1 1 | L two 3"},
        // Register texts are kept in lower case; IR fields and Q are registers too.
        {"program equ A R12; equ b IRA1; equ c rq; equ d irb3; nop end",
         "C A 0 r12 | C b 0 ira1 | C c 0 rq | C d 0 irb3"},
        // A constant through another constant stores that one's register.
        {"program equ acc r5; equ b ACC; nop end", "C acc 0 r5 | C b 0 r5"},
        // Once a constant, a name scans as its register: neither a label
        // nor a second constant.
        {"program equ x r1; X: nop; equ x r2; nop end", "C x 0 r1"},
        // Before its equ the name is still a name.
        {"program x: nop; equ x r1; nop end", "L x 0 | C x 0 r1"},
        // Keywords and registers are not names: r12a, nop1 and ira4 are.
        {"program nop: r5: rq: r12a: nop1 : ira4: nop end", "L r12a 0 | L nop1 0 | L ira4 0"},
        // 12a is a number and the name a; _x is a stray "_" and the name x.
        {"program 12a: _x: nop end", "L a 0 | L x 0"},
        // Names in comments are skipped; comments do not nest.
        {"program {a: { b: } c: nop; {equ d r1} e: nop end", "L c 0 | L e 0"},
        // An equ that is not name and register defines nothing.
        {"program equ r1 r2; equ y 5; equ z; w: nop end", "L w 0"},
        // A source cut off in a comment or a statement.
        {"program a: nop; b: {c: nop", "L a 0 | L b 0"},
        {"program equ k", ""},
        // Line ends: CR LF, LF and CR alone each end one line, in comments too.
        {"program\r\n{\r\n\n\r}a:\rb: nop end", "L a 4 | L b 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Described(c.text)) << c.text;
}

TEST(SourceSymbolsTest, SyntaxErrorsDoNotStopTheScan)
{
    EXPECT_EQ("L a 0 | C k 1 r3 | L b 2 | L c 3",
              Described("program a: nop nop = = ;\nequ k r3 ) (;\n}b: jump(;\nc: k = end end"));
}

TEST(SourceSymbolsTest, FindGivesTheFirstDefinitionOfAName)
{
    const char text[] = "program Loop1: nop;\nLOOP1: nop;\nequ acc r1;\nloop1: acc = 1 end";
    const SourceSymbols symbols(text, sizeof text - 1);
    ASSERT_EQ(4u, symbols.All().size());
    const SourceSymbol* found = symbols.Find("loop1");
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(&symbols.All()[0], found);
    EXPECT_EQ(0, found->line);
    // The second definition stands for the first, as in tarnic's table.
    EXPECT_EQ(found, symbols.Resolve("LOOP1", symbols.All()[1].position));
    ASSERT_NE(nullptr, symbols.Find("ACC"));
    EXPECT_EQ("r1", symbols.Find("ACC")->value);
    EXPECT_EQ(nullptr, symbols.Find("loop"));
    EXPECT_EQ(nullptr, symbols.Find(""));
}

TEST(SourceSymbolsTest, FirstsByNameListEachNameOnceWithoutRegardToCase)
{
    const char text[] = "program b: nop; LOOP1: nop; a_b: nop; Ab: nop; equ acc r1;\n"
                        "loop1: nop; ab: nop; a: nop end";
    const SourceSymbols symbols(text, sizeof text - 1);
    std::string names;
    for (std::size_t i : symbols.FirstsByName())
        names += symbols.All()[i].name + " ";
    // The first of each name (LOOP1, Ab), in the order a case-blind list
    // shows them: "_" after the digits, before the letters.
    EXPECT_EQ("a a_b Ab acc b LOOP1 ", names);
}

TEST(SourceSymbolsTest, LongNamesCompareOnTheirFirstFifteenCharacters)
{
    // The 16th character differs: tarnic sees one name.
    const std::string text = "program abcdefghijklmnoP: nop; abcdefghijklmnoQ: nop;\n"
                             "equ constantname_xy1 r1; equ constantname_xy2 r2;\n"
                             "constantname_xy3 = 1 end";
    const SourceSymbols symbols(text.data(), text.size());
    ASSERT_EQ(4u, symbols.All().size());
    EXPECT_EQ(&symbols.All()[0], symbols.Find("ABCDEFGHIJKLMNOZZZ"));
    EXPECT_EQ(&symbols.All()[2], symbols.Find("constantname_xy2"));
    // A long name is never looked up as a constant, so its use is not one.
    EXPECT_EQ(nullptr, symbols.Resolve("constantname_xy3", static_cast<int>(text.rfind("name"))));
}

TEST(SourceSymbolsTest, ResolveFollowsWhatTheNameStandsForAtItsPlace)
{
    const std::string text = "program jump(x); x: nop;\nequ x r4;\nx = 1; y: jump(y) end";
    const SourceSymbols symbols(text.data(), text.size());
    ASSERT_EQ(3u, symbols.All().size());
    const SourceSymbol& label = symbols.All()[0];
    const SourceSymbol& constant = symbols.All()[1];
    const int use = static_cast<int>(text.find("jump(x)") + 5);
    EXPECT_EQ(&label, symbols.Resolve("x", use));
    EXPECT_EQ(&constant, symbols.Resolve("x", static_cast<int>(text.find("x = 1"))));
    EXPECT_EQ(&constant, symbols.Resolve("X", constant.position + 1));
    EXPECT_EQ(&symbols.All()[2], symbols.Resolve("y", static_cast<int>(text.rfind('y'))));
    EXPECT_EQ(nullptr, symbols.Resolve("z", 0));
}

TEST(SourceSymbolsTest, TokenAtReadsTheTokenUnderAPosition)
{
    using Kind = SourceScanner::Kind;
    const std::string text = "program {a\nb} lbl: r1 = $1F, jump(lbl)\n{x} %17 12a; ldcount(3) end";
    const SourceSymbols symbols(text.data(), text.size());
    const struct {
        std::string at;  // the text at the position
        int offset;      // from its start
        Kind kind;
        std::string token;
    } cases[] = {
        {"b} lbl", 0, Kind::Comment, ""},
        {"a\nb}", 0, Kind::Comment, ""},
        {"lbl:", 2, Kind::Name, "lbl"},
        {"lbl:", 3, Kind::Punctuation, ":"},
        {"r1 =", 1, Kind::Register, "r1"},
        {"$1F", 2, Kind::Number, "$1F"},
        {"jump(", 3, Kind::Keyword, "jump"},
        {"lbl)", 0, Kind::Name, "lbl"},
        {"%17", 0, Kind::Number, "%17"},
        {"12a", 1, Kind::Number, "12"},
        {"12a", 2, Kind::Name, "a"},
        {" 12a", 0, Kind::End, ""},
    };
    for (const auto& c : cases) {
        const int position = static_cast<int>(text.find(c.at)) + c.offset;
        const SourceScanner::Token token = symbols.TokenAt(text.data(), text.size(), position);
        EXPECT_EQ(c.kind, token.kind) << c.at;
        if (!c.token.empty()) {
            EXPECT_EQ(c.token, text.substr(token.start, token.end - token.start)) << c.at;
        }
    }
    EXPECT_TRUE(symbols.InComment(static_cast<int>(text.find("{x}"))));
    EXPECT_FALSE(symbols.InComment(static_cast<int>(text.find("{x}") + 3)));
}

} // namespace

TEST(SourceSymbolsTest, ATextLongerThanAnyMicroprogramIsNotRead)
{
    std::string text = "program p start: nop; jump(start) end\n";
    text.append(SourceSymbols::kMaxTextBytes, ' ');
    const SourceSymbols atLimit(text.data(), SourceSymbols::kMaxTextBytes);
    EXPECT_EQ(1u, atLimit.All().size());
    EXPECT_EQ(SourceScanner::Kind::Name, atLimit.TokenAt(text.data(), SourceSymbols::kMaxTextBytes, 10).kind);

    const SourceSymbols tooLong(text.data(), SourceSymbols::kMaxTextBytes + 1);
    EXPECT_TRUE(tooLong.All().empty());
    EXPECT_EQ(SourceScanner::Kind::End, tooLong.TokenAt(text.data(), text.size(), 10).kind);
}
