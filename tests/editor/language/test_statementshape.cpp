// Which edits of a line may move the statements' addresses: those that add
// or take a statement's start or end, a directive, the address of an org or
// an open comment. The others keep the address margin as it is until the
// check.
#include <gtest/gtest.h>

#include <string>

#include "language/statementshape.h"

namespace {
std::string Shape(const std::string& line, bool inComment = false)
{
    return StatementShape::Of(line.data(), line.size(), inComment);
}
} // namespace

TEST(StatementShapeTest, TellsTheEditsThatMayMoveAddresses)
{
    struct Case {
        const char* before;
        const char* after;
        bool same;
    };
    const Case cases[] = {
        {"", "   ", true},
        {"", "{ a note }", true},
        {"r1 = r2;", "r1 = r3 + r4;", true},
        {"start: nop;", "begin: halt;", true},
        {"jump(x, nuz);", "jump(x, nuz); { done }", true},
        {"equ acc r1;", "equ sum r1;", true},
        {"r1 = r2; ñ", "r1 = r2;", true},  // skipped by the assembler
        {"", "n", false},                   // a statement begins here
        {"", "nop;", false},
        {"", "l1:", false},                 // the label line shows the address
        {"nop halt", "nop; halt", false},
        {"nop;", "nop", false},
        {"org 16;", "org 17;", false},
        {"org $10;", "org $10;", true},
        {"nop;", "org;", false},
        {"halt", "end", false},
        {"nop;", "nop; {", false},          // hides every line below
        {"r1 = r2;", "equ r1 r2;", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shape(c.before) == Shape(c.after), c.same) << c.before << " / " << c.after;
}

TEST(StatementShapeTest, ALineBegunInsideACommentCountsFromItsEnd)
{
    EXPECT_EQ(Shape("still a note", true), Shape("still a longer note", true));
    EXPECT_NE(Shape("still a note", true), Shape("still a note } nop;", true));
    EXPECT_EQ(Shape("note } nop;", true), Shape("a note } halt;", true));
    EXPECT_NE(Shape("nop;", true), Shape("nop;", false));
}
