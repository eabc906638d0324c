// Line numbers: the first margin shows them in the control's own colours,
// its width follows the number of digits, and the error line's yellow
// background stays visible beside it.
#include <gtest/gtest.h>


#include "guitest.h"
#include "editing/linenumbermargin.h"
#include "window/mainframe.h"
#include "editing/stc.h"

namespace {

class LineNumberMarginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = OpenMainFrame();
        editor = frame->GetEditor();
    }
    void TearDown() override { CloseMainFrame(frame); }

    void SetLines(int count)
    {
        wxString text;
        for (int i = 1; i < count; ++i)
            text += "nop;\n";
        editor->SetText(text + "end");
        ASSERT_EQ(count, editor->GetLineCount());
    }

    // The width follows at the repaint after a change.
    ::testing::AssertionResult WidthBecomes(int expected)
    {
        editor->Refresh();
        if (WaitFor([&] { return editor->GetMarginWidth(LineNumberMargin::MARGIN) == expected; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "width " << editor->GetMarginWidth(LineNumberMargin::MARGIN) << ", expected "
               << expected;
    }

    wxColour PixelAt(const wxPoint& client)
    {
        const wxImage pixel = ScreenImage(wxRect(editor->ClientToScreen(client), wxSize(1, 1)));
        return wxColour(pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0));
    }

    MainFrame* frame = nullptr;
    Stc* editor = nullptr;
};

TEST(LineNumberDigits, TwoAtLeastThenOnePerPowerOfTen)
{
    const struct {
        int lines;
        int digits;
    } cases[] = {{1, 2}, {9, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}, {123456, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(c.digits, LineNumberMargin::Digits(c.lines)) << c.lines;
}

TEST_F(LineNumberMarginTest, MarginShowsNumbersInTheControlsOwnColours)
{
    EXPECT_EQ(wxSTC_MARGIN_NUMBER, editor->GetMarginType(LineNumberMargin::MARGIN));
    // A control nobody configured has the defaults that the margin keeps.
    wxStyledTextCtrl plain(frame, wxID_ANY);
    EXPECT_EQ(plain.StyleGetForeground(wxSTC_STYLE_LINENUMBER),
              editor->StyleGetForeground(wxSTC_STYLE_LINENUMBER));
    EXPECT_EQ(plain.StyleGetBackground(wxSTC_STYLE_LINENUMBER),
              editor->StyleGetBackground(wxSTC_STYLE_LINENUMBER));
    // The numbers use the editor's font, as the text does.
    EXPECT_EQ(editor->StyleGetFont(wxSTC_STYLE_DEFAULT).GetPointSize(),
              editor->StyleGetFont(wxSTC_STYLE_LINENUMBER).GetPointSize());
}

TEST_F(LineNumberMarginTest, WidthGrowsPast99And999AndShrinksBack)
{
    const int two = LineNumberMargin::Width(*editor, 2);
    const int three = LineNumberMargin::Width(*editor, 3);
    const int four = LineNumberMargin::Width(*editor, 4);
    EXPECT_LT(two, three);
    EXPECT_LT(three, four);
    SetLines(1);
    EXPECT_TRUE(WidthBecomes(two));
    SetLines(99);
    PumpEvents(200);
    EXPECT_TRUE(WidthBecomes(two));
    SetLines(100);
    EXPECT_TRUE(WidthBecomes(three));
    SetLines(1000);
    EXPECT_TRUE(WidthBecomes(four));
    // Deleting lines narrows it again.
    const int from = editor->PositionFromLine(150);
    editor->DeleteRange(from, editor->GetLength() - from);
    ASSERT_EQ(151, editor->GetLineCount());
    EXPECT_TRUE(WidthBecomes(three));
}

TEST_F(LineNumberMarginTest, ErrorLineStaysYellowBesideTheNumbers)
{
    SetLines(10);
    frame->MarkErrorLine(3);
    editor->Refresh();
    PumpEvents(200);
    const int margins = editor->GetMarginWidth(0) + editor->GetMarginWidth(1) +
                        editor->GetMarginWidth(2);
    const int y = editor->PointFromPosition(editor->PositionFromLine(2)).y +
                  editor->TextHeight(2) / 2;
    // Past the end of the short line, the background is all marker.
    EXPECT_TRUE(WaitFor([&] { return PixelAt(wxPoint(margins + 200, y)) == wxColour(255, 255, 0); }))
        << PixelAt(wxPoint(margins + 200, y)).GetAsString(wxC2S_HTML_SYNTAX) << " at " << y;
    EXPECT_EQ(editor->StyleGetBackground(wxSTC_STYLE_LINENUMBER),
              PixelAt(wxPoint(2, y)));
    // The line without the marker is white.
    const int other = editor->PointFromPosition(editor->PositionFromLine(4)).y + 2;
    EXPECT_EQ(*wxWHITE, PixelAt(wxPoint(margins + 200, other)));
}

} // namespace
