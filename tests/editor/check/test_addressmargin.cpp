// The address margin in the real window with the real tarnic: each
// statement's address on the line where it starts, nothing that could be
// stale (a syntax error, lines inserted, checking off), its menu toggle,
// and the addresses that the checking hands to other features.
#include <gtest/gtest.h>

#include <memory>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "check/addressmargin.h"
#include "check/checkcoordinator.h"
#include "guitest.h"
#include "window/mainframe.h"
#include "check/microinstructionpanel.h"
#include "editing/stc.h"
#include "check/checkdecorator.h"
#include "spanishlocale.h"

namespace {

// A label on a line of its own, an org, a statement over two lines, a
// comment inside a statement and two statements sharing lines.
const char kProgram[] = "program p\n"
                        "org 16;\n"
                        "start: r1 = r2;\n"
                        "r3 = r3 +\n"
                        "   r5;\n"
                        "loop1:\n"
                        "{ comment }\n"
                        "nop; halt;\n"
                        "jump(start); jump(loop1)\n"
                        "end\n";
// Margin text and AddressAtLine for each line of kProgram.
struct LineAddress {
    const char* margin;
    int address;
};
const LineAddress kExpected[] = {
    {"", -1},       {"", -1},       {"0010", 0x10}, {"0011", 0x11}, {"", 0x11},
    {"0012", 0x12}, {"", 0x12},     {"0013", 0x12}, {"0014", 0x14}, {"", -1},
    {"", -1},  // the empty line after "end"
};

class AddressMarginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConfig();
        frame = OpenMainFrame();
        frame->SetAssemblerProgram(TARNIC_PATH);
        editor()->SetFocus();
        PumpEvents();
    }
    void TearDown() override { CloseMainFrame(frame); }

    Stc* editor() const { return frame->GetEditor(); }
    CheckCoordinator& checking() const { return frame->GetChecking(); }
    MicroinstructionPanel::State PanelState() const
    {
        return frame->GetMicroinstructionPanel()->GetState();
    }

    // Sets the text and waits for its check to end with a listing.
    void CheckedText(const char* text)
    {
        editor()->SetText(text);
        ASSERT_TRUE(WaitFor([&] { return PanelState() == MicroinstructionPanel::State::Ready; },
                            5000));
    }

    std::vector<wxString> MarginTexts() const
    {
        std::vector<wxString> texts;
        for (int line = 0; line < editor()->GetLineCount(); ++line)
            texts.push_back(editor()->MarginGetText(line));
        return texts;
    }

    bool MarginEmpty() const
    {
        for (const wxString& text : MarginTexts())
            if (!text.empty())
                return false;
        return true;
    }

    bool NoAddresses(int fromLine = 0) const
    {
        for (int line = fromLine; line < editor()->GetLineCount(); ++line)
            if (checking().AddressAtLine(line) != -1)
                return false;
        return true;
    }

    // No text and no address from a line on; the lines above as in kProgram.
    bool ForgottenFrom(int line) const
    {
        const std::vector<wxString> texts = MarginTexts();
        for (int l = 0; l < static_cast<int>(texts.size()); ++l) {
            const bool kept = l < line && l < static_cast<int>(std::size(kExpected));
            if (texts[l] != (kept ? kExpected[l].margin : ""))
                return false;
            if (kept && checking().AddressAtLine(l) != kExpected[l].address)
                return false;
        }
        return NoAddresses(line);
    }

    void ExpectProgramAddresses(int linesBefore = 0)
    {
        const std::vector<wxString> texts = MarginTexts();
        ASSERT_EQ(texts.size(), std::size(kExpected) + linesBefore);
        for (int line = 0; line < linesBefore; ++line)
            EXPECT_EQ(texts[line], "") << line;
        for (size_t i = 0; i < std::size(kExpected); ++i) {
            const int line = static_cast<int>(i) + linesBefore;
            EXPECT_EQ(texts[line], kExpected[i].margin) << "line " << line;
            EXPECT_EQ(checking().AddressAtLine(line), kExpected[i].address) << "line " << line;
        }
    }

    void Toggle(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }

    MainFrame* frame = nullptr;
};

} // namespace

TEST_F(AddressMarginTest, ShowsEachStatementsAddressOnTheLineWhereItStarts)
{
    EXPECT_TRUE(MarginEmpty()) << "an empty document";
    CheckedText(kProgram);
    ExpectProgramAddresses();
    EXPECT_GT(editor()->GetMarginWidth(AddressMargin::MARGIN), 0);
    // Clear of the line numbers and the check's marks.
    EXPECT_EQ(editor()->GetMarginType(AddressMargin::MARGIN), wxSTC_MARGIN_RTEXT);
    EXPECT_EQ(editor()->GetMarginMask(AddressMargin::MARGIN), 0);
    EXPECT_EQ(editor()->GetMarginType(0), wxSTC_MARGIN_NUMBER);
    EXPECT_EQ(AddressMargin::Format(0xABC), "0ABC");
    EXPECT_EQ(AddressMargin::Format(0xFFFF), "FFFF");
    EXPECT_EQ(checking().AddressAtLine(-1), -1);
    EXPECT_EQ(checking().AddressAtLine(editor()->GetLineCount()), -1);
}

TEST_F(AddressMarginTest, EmptiesAsSoonAsLinesMoveAndFollowsThemAfterTheNextCheck)
{
    CheckedText(kProgram);
    // Enter at the start of the text, as the user types it.
    editor()->GotoPos(0);
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return editor()->GetLineCount() == int(std::size(kExpected)) + 1; }));
    EXPECT_TRUE(MarginEmpty());
    EXPECT_TRUE(NoAddresses());
    ASSERT_TRUE(WaitFor([&] { return PanelState() == MicroinstructionPanel::State::Ready; }, 5000));
    ExpectProgramAddresses(1);

    // A change within a line keeps them until the check.
    editor()->GotoPos(editor()->GetLineEndPosition(3));
    wxUIActionSimulator().Char(' ');
    ASSERT_TRUE(WaitFor([&] { return editor()->GetLine(3) == "start: r1 = r2; \n"; }));
    EXPECT_EQ(editor()->MarginGetText(3), "0010");

    // Removing a line empties it too; so does the end of the text.
    editor()->GotoPos(editor()->PositionFromLine(1));
    wxUIActionSimulator().Char(WXK_BACK);
    ASSERT_TRUE(WaitFor([&] { return editor()->GetLineCount() == int(std::size(kExpected)); }));
    EXPECT_TRUE(MarginEmpty());
    ASSERT_TRUE(WaitFor([&] { return PanelState() == MicroinstructionPanel::State::Ready; }, 5000));
    ExpectProgramAddresses();
    // Lines added at the end leave the addresses above them alone.
    editor()->GotoPos(editor()->GetLength());
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return editor()->GetLineCount() == int(std::size(kExpected)) + 1; }));
    EXPECT_TRUE(ForgottenFrom(int(std::size(kExpected)) - 1));
    EXPECT_EQ(PanelState(), MicroinstructionPanel::State::Checking);
}

// Typed into an empty line, a statement moves every address after it
// before any line is added: they go at the first key, those above stay.
TEST_F(AddressMarginTest, StatementTypedIntoAnEmptyLineTakesTheAddressesBelowAwayAtOnce)
{
    std::string program = kProgram;
    // An empty line between "start: r1 = r2;" and the statement below.
    program.insert(program.find("r3 = r3"), "\n");
    CheckedText(program.c_str());
    const int empty = 3;
    ASSERT_EQ(editor()->GetLine(empty), "\n");
    ASSERT_EQ(editor()->MarginGetText(empty + 1), "0011");
    editor()->GotoPos(editor()->PositionFromLine(empty));
    wxUIActionSimulator().Char('n');
    ASSERT_TRUE(WaitFor([&] { return editor()->GetLine(empty) == "n\n"; }));
    for (int line = 0; line < empty; ++line)
        EXPECT_EQ(editor()->MarginGetText(line), kExpected[line].margin) << line;
    EXPECT_EQ(checking().AddressAtLine(2), 0x10);
    EXPECT_TRUE(NoAddresses(empty));
    for (int line = empty; line < editor()->GetLineCount(); ++line)
        EXPECT_EQ(editor()->MarginGetText(line), "") << line;
    EXPECT_EQ(PanelState(), MicroinstructionPanel::State::Checking);

    wxUIActionSimulator().Text("op;");
    ASSERT_TRUE(WaitFor([&] { return PanelState() == MicroinstructionPanel::State::Ready; }, 5000));
    EXPECT_EQ(editor()->MarginGetText(empty), "0011");
    EXPECT_EQ(editor()->MarginGetText(empty + 1), "0012");
    EXPECT_EQ(checking().AddressAtLine(empty + 1), 0x12);
}

TEST_F(AddressMarginTest, LongProgramShowsTheLinesOnScreenWhereverItScrollsAndNothingStale)
{
    // Statement i on line i + 1, at address i.
    std::string text = "program p\n";
    const int statements = 400;
    for (int i = 1; i < statements; ++i)
        text += "nop;\n";
    text += "nop\nend\n";
    CheckedText(text.c_str());
    auto onScreen = [&] {
        const int first = editor()->GetFirstVisibleLine();
        return std::make_pair(first, first + editor()->LinesOnScreen() - 1);
    };
    auto screenShowsItsAddresses = [&] {
        const auto [first, last] = onScreen();
        for (int line = std::max(first, 1); line <= std::min(last, statements); ++line)
            if (editor()->MarginGetText(line) != AddressMargin::Format(line - 1))
                return false;
        return true;
    };
    EXPECT_TRUE(screenShowsItsAddresses());
    for (const int key : {int(WXK_PAGEDOWN), int(WXK_PAGEDOWN), int(WXK_END)}) {
        wxUIActionSimulator().Char(key, key == WXK_END ? wxMOD_CONTROL : wxMOD_NONE);
        PumpEvents(50);
        EXPECT_TRUE(WaitFor(screenShowsItsAddresses)) << "after key " << key;
    }
    EXPECT_GT(onScreen().first, 300);
    EXPECT_EQ(checking().AddressAtLine(10), 9) << "also off the screen";

    // A line added far down leaves no address below it, not even off the
    // screen, until the next check; those above it hold.
    const int added = statements - 5;
    editor()->GotoPos(editor()->PositionFromLine(added));
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return editor()->GetLineCount() == statements + 4; }));
    EXPECT_TRUE(NoAddresses(added));
    for (int line = added; line < editor()->GetLineCount(); ++line)
        EXPECT_EQ(editor()->MarginGetText(line), "") << line;
    EXPECT_EQ(editor()->MarginGetText(added - 1), AddressMargin::Format(added - 2));
    editor()->ScrollToLine(0);
    PumpEvents(50);
    EXPECT_TRUE(screenShowsItsAddresses());
    EXPECT_EQ(checking().AddressAtLine(10), 9);
    EXPECT_TRUE(NoAddresses(added));
    ASSERT_TRUE(WaitFor([&] { return PanelState() == MicroinstructionPanel::State::Ready; }, 5000));
    EXPECT_TRUE(WaitFor(screenShowsItsAddresses));
}

TEST_F(AddressMarginTest, OpenedFileTakesNothingFromTheTextBefore)
{
    const wxString folder = wxFileName::CreateTempFileName("kestrel-addresses");
    wxRemoveFile(folder);
    wxMkdir(folder);
    auto open = [&](const wxString& name, const std::string& bytes) {
        WriteBytes(folder + "/" + name, bytes);
        frame->GetFileHistory().AddFileToHistory(folder + "/" + name);
        wxCommandEvent event(wxEVT_MENU, wxID_FILE1);
        frame->ProcessWindowEvent(event);
    };
    // A load replaces the text without a word of its lines.
    open("first.src", "program p r1 = r2;\nhalt\nend\n");
    ASSERT_TRUE(WaitFor([&] { return editor()->MarginGetText(1) == "0001"; }, 5000));
    EXPECT_EQ(editor()->MarginGetText(0), "0000");
    open("second.src", "{ no statement here }\nprogram q\nnop\nend\n");
    EXPECT_TRUE(MarginEmpty());
    EXPECT_TRUE(NoAddresses());
    ASSERT_TRUE(WaitFor([&] { return PanelState() == MicroinstructionPanel::State::Ready; }, 5000));
    EXPECT_EQ(MarginTexts(), (std::vector<wxString>{"", "", "0000", "", ""}));
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(AddressMarginTest, StaysEmptyWhileTheSecondPassDoesNotRun)
{
    CheckedText(kProgram);
    // An unfinished statement: a syntax error, with no line moved.
    editor()->GotoPos(editor()->PositionFromLine(2) + 7);
    wxUIActionSimulator().Char('(');
    ASSERT_TRUE(WaitFor([&] {
        return PanelState() == MicroinstructionPanel::State::SecondPassStopped; }, 5000));
    EXPECT_TRUE(MarginEmpty());
    EXPECT_TRUE(NoAddresses());
    wxUIActionSimulator().Char(WXK_BACK);
    ASSERT_TRUE(WaitFor([&] { return PanelState() == MicroinstructionPanel::State::Ready; }, 5000));
    ExpectProgramAddresses();
}

// On the screen, the check's mark, the address digits and the text each
// keep clear of the next.
TEST_F(AddressMarginTest, DigitsKeepAGapFromTheErrorMarkAndFromTheText)
{
    for (const bool spanish : {false, true}) {
        SCOPED_TRACE(spanish ? "Spanish" : "English");
        std::unique_ptr<SpanishLocale> locale;
        if (spanish) {
            CloseMainFrame(frame);
            locale = std::make_unique<SpanishLocale>();
            frame = OpenMainFrame();
            frame->SetAssemblerProgram(TARNIC_PATH);
        }
        const int line = 2;
        CheckedText("program p\nnop;\nr1 = r64;\nhalt\nend\n");
        ASSERT_TRUE(WaitFor([&] {
            return editor()->MarkerGet(line) & (1 << CheckDecorator::ERROR_MARK); }));
        ASSERT_EQ(editor()->MarginGetText(line), "0001");
        editor()->Refresh();
        editor()->Update();
        PumpEvents(100);

        // One row of pixels through the middle of the line, from the mark's
        // margin to a little into the text.
        const int left = editor()->GetMarginWidth(0);
        const int right = left + editor()->GetMarginWidth(1) + editor()->GetMarginWidth(2) + 40;
        const int y = editor()->PointFromPosition(editor()->PositionFromLine(line)).y
                      + editor()->TextHeight(line) / 2;
        int lastRed = -1, firstDigit = -1, lastDigit = -1, firstText = -1;
        const int textStart = editor()->PointFromPosition(editor()->PositionFromLine(line)).x;
        const wxImage strip =
            ScreenImage(wxRect(editor()->ClientToScreen(wxPoint(left, y - 3)), wxSize(right - left, 7)));
        for (int x = left; x < right; ++x) {
            for (int dy = 0; dy < strip.GetHeight(); ++dy) {
                const int r = strip.GetRed(x - left, dy), g = strip.GetGreen(x - left, dy),
                          b = strip.GetBlue(x - left, dy);
                const bool red = r > 150 && g < 110 && b < 110;
                const bool ink = r < 120 && g < 120 && b < 120;
                if (red && x < textStart)
                    lastRed = x;
                if (ink && x < textStart && x >= left + editor()->GetMarginWidth(1)) {
                    firstDigit = firstDigit < 0 ? x : firstDigit;
                    lastDigit = x;
                }
                if (ink && x >= textStart && firstText < 0)
                    firstText = x;
            }
        }
        ASSERT_GT(lastRed, 0) << "no mark drawn";
        ASSERT_GT(firstDigit, 0) << "no digits drawn";
        ASSERT_GT(firstText, 0) << "no text drawn";
        EXPECT_GE(firstDigit - lastRed, 4) << "mark ends at " << lastRed << ", digits start at "
                                           << firstDigit;
        EXPECT_GE(firstText - lastDigit, 4) << "digits end at " << lastDigit << ", text starts at "
                                            << firstText;
    }
}

TEST_F(AddressMarginTest, LabelDefinedTwiceStillGetsItsAddresses)
{
    // The second pass runs: the error is marked, the addresses are shown.
    CheckedText("program p\nl1: nop;\nl1: halt\nend\n");
    EXPECT_EQ(MarginTexts(), (std::vector<wxString>{"", "0000", "0001", "", ""}));
    EXPECT_EQ(checking().AddressAtLine(2), 1);
}

TEST_F(AddressMarginTest, MenuItemHidesAndShowsItAndCheckingOffEmptiesIt)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_ADDRESSES);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetItemLabelText(), "Addresses");
    EXPECT_EQ(item->GetHelp(), "Show or hide each statement's address beside the code");
    CheckedText(kProgram);
    PumpEvents(50);
    EXPECT_TRUE(item->IsChecked()) << "on by default";

    // Off, on, off: hidden, the margin takes no room and holds no text;
    // the addresses stay known to the rest of the editor.
    for (const bool shown : {false, true, false}) {
        SCOPED_TRACE(shown);
        Toggle(ID_ADDRESSES);
        PumpEvents(50);
        EXPECT_EQ(item->IsChecked(), shown);
        EXPECT_EQ(editor()->GetMarginWidth(AddressMargin::MARGIN) > 0, shown);
        EXPECT_EQ(MarginEmpty(), !shown);
        EXPECT_EQ(checking().AddressAtLine(2), 0x10);
    }
    Toggle(ID_ADDRESSES);
    ExpectProgramAddresses();

    // Checking off leaves nothing that could go stale.
    Toggle(ID_CHECK_WHILE_TYPING);
    EXPECT_TRUE(MarginEmpty());
    EXPECT_TRUE(NoAddresses());
    Toggle(ID_CHECK_WHILE_TYPING);
    ASSERT_TRUE(WaitFor([&] { return PanelState() == MicroinstructionPanel::State::Ready; }, 5000));
    ExpectProgramAddresses();
}
