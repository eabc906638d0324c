// Which statement of a line the caret is in, counted as the listing counts
// microinstructions: directives and comments do not count.
#include <gtest/gtest.h>

#include "check/microinstructionpanel.h"

TEST(MicroinstructionPanelTest, StatementIndexCountsOnlyInstructionsBeforeTheCaret)
{
    struct Case {
        const char* line;
        int column;
        std::size_t index;
    };
    const Case cases[] = {
        {"a: nop; b: nop", 3, 0},
        {"a: nop; b: nop", 6, 0},   // before the ";"
        {"a: nop; b: nop", 7, 1},
        {"     nuz); halt", 12, 1},  // a statement begun on an earlier line ends here
        {"nop { ; } ; halt", 8, 0},  // a ";" in a comment ends nothing
        {"nop { ; } ; halt", 13, 1},
        {"EQU a r1; org 5; nop; halt", 18, 0},
        {"EQU a r1; org 5; nop; halt", 23, 1},
        {"nop", 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MicroinstructionPanel::StatementIndex(c.line, c.column), c.index)
            << c.line << " @" << c.column;
}
