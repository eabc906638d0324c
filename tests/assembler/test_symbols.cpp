// The name tables: symbol numbers, labels and constants, also after the
// index has grown many times over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbols.h"

namespace {

class SymbolsTest : public testing::Test {
protected:
    void SetUp() override { ClearSymbols(); }
    void TearDown() override { ClearSymbols(); }
};

int Intern(const std::string& name)
{
    return InternName(name.c_str(), static_cast<int>(name.size()));
}

TEST_F(SymbolsTest, NamesKeepTheirNumbersAndLabelsWhileTheTableGrows)
{
    // Enough names to grow the index several times past its first size.
    const int count = 5000;
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        const int number = Intern("Loop" + std::to_string(i));
        numbers.push_back(number);
        ASSERT_EQ(InsertLabel(number, i), 1);
    }
    for (int i = 0; i < count; ++i) {
        // Case does not count: the same name gives the same number.
        ASSERT_EQ(Intern("LOOP" + std::to_string(i)), numbers[i]) << i;
        ASSERT_EQ(TranslateLabel(numbers[i]), i) << i;
    }
    EXPECT_EQ(InsertLabel(numbers[7], 99), 0);
    EXPECT_EQ(TranslateLabel(numbers[7]), 7);
    EXPECT_EQ(TranslateLabel(Intern("loop5000")), -1);
}

TEST_F(SymbolsTest, ClearedNamesAreNumberedAfresh)
{
    // Names met just before the clear, as the fuzzing harness does between
    // sources: none of them may come back with its old number.
    for (const char* name : {"alpha", "beta", "gamma"})
        Intern(name);
    ASSERT_EQ(InsertLabel(Intern("gamma"), 12), 1);
    ClearSymbols();
    EXPECT_EQ(Intern("GAMMA"), 0);
    EXPECT_EQ(TranslateLabel(Intern("gamma")), -1);
    EXPECT_EQ(Intern("alpha"), 1);
    EXPECT_EQ(Intern("beta"), 2);
}

TEST_F(SymbolsTest, OnlyTheFirstFifteenCharactersCount)
{
    const int number = Intern("abcdefghijklmno");
    EXPECT_EQ(Intern("ABCDEFGHIJKLMNOpqr"), number);
    EXPECT_NE(Intern("abcdefghijklmn"), number);
    EXPECT_NE(Intern("abcdefghijklmnp"), number);
}

TEST_F(SymbolsTest, ConstantsAreClearedButLabelsStay)
{
    const int acc = Intern("acc");
    ASSERT_EQ(InsertIdentifier(acc, 3, 10), 1);
    ASSERT_EQ(InsertLabel(acc, 4), 1);
    EXPECT_EQ(InsertIdentifier(acc, 3, 11), 0);
    int kind = -1;
    int number = -1;
    ASSERT_EQ(TranslateIdentifier(Intern("ACC"), &kind, &number), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(number, 10);

    ClearIdentifiers();
    kind = number = -1;
    EXPECT_EQ(TranslateIdentifier(acc, &kind, &number), 0);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(TranslateLabel(acc), 4);
}

}  // namespace
