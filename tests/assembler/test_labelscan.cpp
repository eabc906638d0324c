// The quick scan that places labels in place of the first pass: each label
// gets the address the first pass gives it, wherever the statements, their
// comments and the reads of the source cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "labelscan.h"
#include "symbols.h"

namespace {

class LabelScanTest : public testing::Test {
protected:
    void SetUp() override { ClearSymbols(); }
    void TearDown() override { ClearSymbols(); }

    static bool Scan(std::string source)
    {
        FILE* file = fmemopen(source.data(), source.size(), "r");
        EXPECT_NE(file, nullptr);
        const bool placed = LabelScan::Run(file);
        std::fclose(file);
        return placed;
    }

    static int AddressOf(const std::string& name)
    {
        return TranslateLabel(InternName(name.c_str(), static_cast<int>(name.size())));
    }
};

struct Placement {
    const char* source;
    std::vector<std::pair<const char*, int>> labels;
};

TEST_F(LabelScanTest, PlacesLabelsAsTheFirstPassDoes)
{
    const Placement cases[] = {
        {"program a: nop; b: r1 = r2 + r3, asr; c: jump(a, uz) end", {{"a", 0}, {"b", 1}, {"c", 2}}},
        // The program's name, or a label right after "program".
        {"program main: nop; x: nop end", {{"main", 0}, {"x", 1}}},
        {"program demo equ k r1; x: nop end", {{"x", 0}}},
        {"program demo\nx: nop end", {{"x", 0}}},
        // Declarations take no address; org sets the next, in three bases.
        {"program equ acc r10; a: nop; ORG 100; b: nop; org $1F; c: nop; Org %17; d: nop end",
         {{"a", 0}, {"b", 100}, {"c", 31}, {"d", 15}}},
        {"program org 2147483647; a: nop; b: nop end", {{"a", 2147483647}, {"b", -2147483647 - 1}}},
        // Comments between tokens, holding ";" and ":" too.
        {"program nop {;x:;} ; a {c} : nop {;} ; {y: ;} b: nop; org {;} 7; c: nop end",
         {{"a", 1}, {"b", 2}, {"c", 7}}},
        {"program\r\nnop;\r\na:\r\nnop;\rb\n:\nnop end", {{"a", 1}, {"b", 2}}},
        // Only the first 15 characters of a name count; words with digits
        // and underscores are names, "$", "%" and digits start numbers.
        {"program nop; abcdefghijklmnoXYZ: nop; r1_x2: nop end", {{"abcdefghijklmno", 1}, {"r1_x2", 2}}},
        {"program jump(L1, uz); L1: ret(nuz); org $ab; L2: nop end", {{"L1", 1}, {"L2", 171}}},
    };
    for (const Placement& c : cases) {
        ClearSymbols();
        ASSERT_TRUE(Scan(c.source)) << c.source;
        for (const auto& [name, address] : c.labels)
            EXPECT_EQ(AddressOf(name), address) << c.source << ": " << name;
    }
    EXPECT_EQ(AddressOf("nowhere"), -1);
}

// Many reads: every cut between two reads falls somewhere in a statement,
// a word, a number or a comment, and each label still gets its address.
TEST_F(LabelScanTest, StatementsCutBetweenReads)
{
    std::string source = "program\n";
    const int count = 30000;
    for (int i = 0; i < count; ++i) {
        source += "Label" + std::to_string(i) + " : r" + std::to_string(i % 64) + " = r1 + r2";
        source += i % 7 == 0 ? " {a comment; with: a ;} ;\n" : ";\n";
        if (i % 1000 == 999)
            source += "org $" + std::to_string(i + 1) + ";\n";  // hexadecimal digits only
    }
    source += "nop end\n";
    ASSERT_GT(source.size(), std::size_t{4} << 17);
    ASSERT_TRUE(Scan(source));
    int address = 0;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(AddressOf("Label" + std::to_string(i)), address) << i;
        address = i % 1000 == 999 ? std::stoi(std::to_string(i + 1), nullptr, 16) : address + 1;
    }
}

// Mostly statements with no label, of every length, so that their ends fall
// at every place in the blocks the scan compares at once, with labels,
// declarations, comments and instructions that begin like a declaration
// ("o1 = r2" after "equ o1 r3") among them.
TEST_F(LabelScanTest, RunsOfPlainStatementsOfEveryLength)
{
    std::string source = "program\n";
    std::vector<std::pair<std::string, int>> labels;
    int address = 0;
    for (int i = 0; i < 20000; ++i) {
        if (i % 101 == 0) {
            source += "\n  ORG " + std::to_string(i) + ";\n";
            address = i;
        }
        if (i % 50 == 0)
            source += "equ o1 r3;";
        if (i % 13 == 0) {
            labels.emplace_back("Label" + std::to_string(i), address);
            source += labels.back().first + ": ";
        }
        if (i % 50 == 0)
            source += "o1 = r2;";
        else if (i % 17 == 0)
            source += "nop {;:} ;";
        else
            source += "nop" + std::string(static_cast<std::size_t>(i % 37), ' ') + (i % 3 == 0 ? ";\n" : ";");
        ++address;
    }
    source += "nop end\n";
    ASSERT_TRUE(Scan(source));
    for (const auto& [name, at] : labels)
        ASSERT_EQ(AddressOf(name), at) << name;
}

// A label defined twice is for the first pass to report.
TEST_F(LabelScanTest, LabelTwiceNeedsTheFirstPass)
{
    EXPECT_FALSE(Scan("program a: nop; A: nop end"));
    ClearSymbols();
    EXPECT_FALSE(Scan("program a: nop; {c} a : nop end"));
    ClearSymbols();
    EXPECT_FALSE(Scan("program abcdefghijklmnoX: nop; abcdefghijklmnoY: nop end"));
}

}  // namespace
