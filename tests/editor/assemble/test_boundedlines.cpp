// Lines cut out of a byte stream that arrives in arbitrary pieces, with the
// number and length of the kept lines bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assemble/boundedlines.h"

namespace {

using Lines = std::vector<std::string>;

// Feeds text in pieces of the given size, so that line ends fall anywhere.
BoundedLines Feed(BoundedLines lines, const std::string& text, std::size_t piece)
{
    for (std::size_t pos = 0; pos < text.size(); pos += piece)
        lines.Append(text.data() + pos, std::min(piece, text.size() - pos));
    lines.Finish();
    return lines;
}

TEST(BoundedLines, SplitsLinesWhereverThePiecesEnd)
{
    const std::string text = "error:1:a\r\nerror:2:b\n\nlast without end";
    for (std::size_t piece : {1u, 3u, 100u}) {
        SCOPED_TRACE(piece);
        const BoundedLines lines = Feed(BoundedLines(10, 100, BoundedLines::Keep::First), text, piece);
        EXPECT_EQ((Lines{"error:1:a", "error:2:b", "", "last without end"}), lines.GetLines());
        EXPECT_EQ(0u, lines.GetDroppedCount());
    }
}

TEST(BoundedLines, KeepsTheFirstOrTheLastLinesAndCountsTheRest)
{
    const std::string text = "1\n2\n3\n4\n5\n";
    const BoundedLines first = Feed(BoundedLines(2, 100, BoundedLines::Keep::First), text, 2);
    EXPECT_EQ((Lines{"1", "2"}), first.GetLines());
    EXPECT_EQ(3u, first.GetDroppedCount());
    const BoundedLines last = Feed(BoundedLines(2, 100, BoundedLines::Keep::Last), text, 2);
    EXPECT_EQ((Lines{"4", "5"}), last.GetLines());
    EXPECT_EQ(3u, last.GetDroppedCount());
}

TEST(BoundedLines, CutsLongLinesAndKeepsCountingAfterThem)
{
    const std::string text = std::string(50, 'x') + "\nshort\n" + std::string(30, 'y');
    const BoundedLines lines = Feed(BoundedLines(10, 8, BoundedLines::Keep::First), text, 7);
    EXPECT_EQ((Lines{"xxxxxxxx", "short", "yyyyyyyy"}), lines.GetLines());
}

} // namespace
