// Checking while typing in the real window with the real tarnic: squiggles,
// tips and margin marks come and go with the errors, the microinstruction
// panel follows the caret, and a hanging or missing assembler never gets in
// the way of typing nor touches what the Assemble command owns.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "check/checkcoordinator.h"
#include "check/checkdecorator.h"
#include "check/checkrunner.h"
#include "guitest.h"
#include "assemble/errorlist.h"
#include "window/mainframe.h"
#include "check/microinstructionpanel.h"
#include "editing/stc.h"

namespace {

// Drives a real main window with simulated keys, pointer moves and menu events, and waits for the
// background check to put its squiggles, marks, tips and panel state in place. Before a test, the
// fixture gives it a reset configuration, an empty temporary folder and a window whose assembler
// is the real tarnic; tests that need a hanging, missing or recording assembler swap it before
// they put in text. Results come in through the event loop, so the tests poll for them with a time
// limit. The helpers take editor lines from 0, but report marked lines from 1, as the assembler
// counts them.
class CheckWhileTypingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConfig();
        folder = wxFileName::CreateTempFileName("kestrel-check");
        // CreateTempFileName reserves the name by making a file, which has to go before a folder
        // can take its place.
        wxRemoveFile(folder);
        wxMkdir(folder);
        frame = OpenMainFrame();
        // Set before a test puts in any text, so that the text is checked by the program at
        // TARNIC_PATH.
        frame->SetAssemblerProgram(TARNIC_PATH);
        // The simulator sends keys to whatever window has the focus, so the editor must really
        // have it before a test types.
        editor()->SetFocus();
        PumpEvents();
    }
    void TearDown() override
    {
        // The window closes before the folder goes, since opened files and the fake assembler live
        // in there.
        CloseMainFrame(frame);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    Stc* editor() const { return frame->GetEditor(); }
    MicroinstructionPanel* panel() const { return frame->GetMicroinstructionPanel(); }

    // Typed key by key; the simulator's Text leaves line ends out.
    void Type(const wxString& text)
    {
        wxUIActionSimulator keyboard;
        // The '\0' turns off escape handling, so a backslash stays text. Empty pieces are kept:
        // "nop\n" splits into "nop" and "", which types the word and then one Return.
        const wxArrayString lines = wxSplit(text, '\n', '\0');
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                keyboard.Char(WXK_RETURN);
            if (!lines[i].empty())
                keyboard.Text(lines[i].utf8_str());
        }
        // Simulated keys arrive as events, so they are given time to reach the editor before the
        // caller looks at it.
        PumpEvents(50);
    }

    // Lines (from 1) that carry a mark of the given kind in the margin.
    std::vector<int> MarkedLines(int marker) const
    {
        std::vector<int> lines;
        // MarkerGet returns one bit per marker number, so marker 3 is tested with the mask 8 and
        // other marks on the same line do not disturb the answer. The lines come out in ascending
        // order, ready to compare with a literal vector.
        for (int line = 0; line < editor()->GetLineCount(); ++line)
            if (editor()->MarkerGet(line) & (1 << marker))
                lines.push_back(line + 1);
        return lines;
    }

    bool Squiggled(int indicator, int pos) const
    {
        // The position counts bytes of the editor's UTF-8 text, not letters; the value is 0 where
        // the indicator is not drawn.
        return editor()->IndicatorValueAt(indicator, pos) > 0;
    }

    wxString Script(const std::string& body)
    {
        const wxString path = folder + "/fake-tarnic";
        WriteBytes(path, "#!/bin/sh\n" + body);
        // Without the execute permission the script could not be started as the assembler.
        chmod(path.fn_str(), 0700);
        return path;
    }

    // A check item chosen: it toggles what it stands for.
    void Toggle(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // The handler has run by the time ProcessWindowEvent returns, so its direct effects can be
        // tested on the next line.
        frame->ProcessWindowEvent(event);
    }

    // Rests the pointer on a point of the editor, from outside it, and
    // waits for the tip.
    bool HoverShowsTip(const wxPoint& point)
    {
        wxUIActionSimulator sim;
        // The pointer first goes to the error list and an older tip must vanish. Otherwise the
        // last wait could be satisfied by the tip of an earlier hover.
        sim.MouseMove(ScreenCentre(frame->GetErrorList(), frame->GetErrorList()->GetClientRect()));
        if (!WaitFor([&] { return !editor()->CallTipActive(); }))
            return false;
        sim.MouseMove(editor()->ClientToScreen(point));
        return WaitFor([&] { return editor()->CallTipActive(); }, 3000);
    }

    // A point in the middle of a line's height.
    wxPoint OnLine(int line, int x) const
    {
        // The line counts from 0 and x is in the editor's client coordinates, margins included.
        // The line has to be scrolled into view for the point to be one the pointer can rest on.
        return wxPoint(x, editor()->PointFromPosition(editor()->PositionFromLine(line)).y
                              + editor()->TextHeight(line) / 2);
    }

    wxString folder;
    MainFrame* frame = nullptr;
};

} // namespace

TEST_F(CheckWhileTypingTest, TypedErrorGetsSquiggleTipAndMarkUntilItIsMended)
{
    Type("program p\nr1 = r64;\nr2 = r1 #\nend\n");
    const int badRegister = editor()->PositionFromLine(1) + 5;  // the "r64"
    ASSERT_TRUE(WaitFor([&] { return Squiggled(CheckDecorator::ERROR_INDICATOR, badRegister); },
                        5000));
    EXPECT_EQ(MarkedLines(CheckDecorator::ERROR_MARK), std::vector<int>{2});
    // The # is the ninth character of "r2 = r1 #", hence offset 8; two before it is the last
    // character of "r1", which must stay clean of the warning.
    const int hash = editor()->PositionFromLine(2) + 8;
    EXPECT_TRUE(Squiggled(CheckDecorator::WARNING_INDICATOR, hash)) << "the unrecognised #";
    EXPECT_FALSE(Squiggled(CheckDecorator::WARNING_INDICATOR, hash - 2));
    EXPECT_EQ(MarkedLines(CheckDecorator::WARNING_MARK), std::vector<int>{3});

    // The pointer resting on the squiggle shows the message.
    const wxPoint point(editor()->PointFromPosition(badRegister)
                        + wxPoint(2, editor()->TextHeight(1) / 2));
    wxUIActionSimulator().MouseMove(editor()->ClientToScreen(point));
    ASSERT_TRUE(WaitFor([&] { return editor()->CallTipActive(); }, 5000));
    EXPECT_EQ(frame->GetCheckDecorator().MessageAt(badRegister),
              wxString::FromUTF8("N\xc3\xbamero de registro incorrecto"));

    // Nothing of Assemble's was touched, and nothing was saved.
    EXPECT_EQ(frame->GetErrorList()->GetItemCount(), 0);
    EXPECT_TRUE(MarkedLines(ERROR_MARKER).empty());
    EXPECT_TRUE(editor()->GetModify());
    // The text has never had a file name, so the check cannot depend on the document being saved.
    EXPECT_TRUE(frame->GetFileName().empty());

    // Mending both: r64 becomes r6, the # goes.
    const int length = editor()->GetLength();
    // Three past the start is just behind "r64", so Backspace takes the 4.
    editor()->GotoPos(badRegister + 3);
    wxUIActionSimulator().Char(WXK_BACK);
    // The key arrives later as an event. Moving the caret before the text has shrunk would let
    // Backspace delete at the wrong place.
    ASSERT_TRUE(WaitFor([&] { return editor()->GetLength() == length - 1; }));
    // The old position of the # is right although the text has shifted: it was at 28, the first
    // deletion moved it to 27, and the caret at 28 now stands just behind it for Backspace.
    editor()->GotoPos(hash);
    wxUIActionSimulator().Char(WXK_BACK);
    ASSERT_TRUE(WaitFor([&] { return editor()->GetLength() == length - 2; }));
    ASSERT_TRUE(WaitFor([&] { return MarkedLines(CheckDecorator::ERROR_MARK).empty()
                                     && MarkedLines(CheckDecorator::WARNING_MARK).empty(); },
                        5000));
    // Margin marks and squiggles are separate, so empty margins alone would not prove that no
    // squiggle is left anywhere.
    for (int pos = 0; pos < editor()->GetLength(); ++pos) {
        EXPECT_FALSE(Squiggled(CheckDecorator::ERROR_INDICATOR, pos)) << pos;
        EXPECT_FALSE(Squiggled(CheckDecorator::WARNING_INDICATOR, pos)) << pos;
    }
    EXPECT_EQ(editor()->GetText(), "program p\nr1 = r6;\nr2 = r1 \nend\n");
}

TEST_F(CheckWhileTypingTest, ManyMarksComeInSlicesThoseOnScreenFirst)
{
    // Twelve thousand error lines: a key pressed as the check ends must not
    // wait for all their marks, and those in view must not wait either.
    const int errors = 12000;
    std::string text = "program p\n";
    for (int i = 0; i < errors; ++i)
        text += i + 1 < errors ? "r1 = r64;\n" : "r1 = r64\n";
    editor()->SetText(wxString::FromUTF8(text + "end\n"));
    const int middle = errors / 2;
    editor()->ScrollToLine(middle);
    editor()->GotoLine(middle + 5);
    frame->GetCheckRunner().RunNow();
    std::vector<int> first;
    wxStopWatch clock;
    // The marks are looked at after every short round of events, so that the first slice is caught
    // before later ones join it. An ordinary wait for the end would see only the complete set.
    while (first.empty() && clock.Time() < 10000) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        first = MarkedLines(CheckDecorator::ERROR_MARK);
        wxMilliSleep(1);
    }
    ASSERT_FALSE(first.empty());
    EXPECT_LT(first.size(), static_cast<std::size_t>(errors)) << "all marks came at once";
    // The first visible line counts from 0 and MarkedLines from 1, hence the added one.
    const int top = editor()->GetFirstVisibleLine() + 1;
    EXPECT_TRUE(std::find(first.begin(), first.end(), top) != first.end())
        << "line " << top << " on screen is not among the first marked";
    // The total means something only after the last slice has been delivered.
    ASSERT_TRUE(WaitFor([&] { return !frame->GetChecking().IsDelivering(); }, 10000));
    // The second pass repeats some errors on the line after them.
    EXPECT_GE(MarkedLines(CheckDecorator::ERROR_MARK).size(), static_cast<std::size_t>(errors));
}

TEST_F(CheckWhileTypingTest, EveryMarkShowsItsMessageOnHoverAlsoWhereThereIsNoText)
{
    const wxString parseError = "parse error";
    const wxString badRegister = wxString::FromUTF8("N\xc3\xbamero de registro incorrecto");
    struct Case {
        const char* what;
        const char* text;
        int line;  // from 0
        bool onMark;
        wxString message;
    };
    // No "end" yet: the error is on the empty line after the last one.
    const char* unfinished = "program p\nnop;\n";
    const char* badRegisterLine = "program p\nr1 = r64;\nr2 = r1\nend\n";
    const Case cases[] = {
        {"mark on the empty last line", unfinished, 2, true, parseError},
        {"the empty last line", unfinished, 2, false, parseError},
        {"mark of an error line", badRegisterLine, 1, true, badRegister},
        {"past the end of an error line", badRegisterLine, 1, false, badRegister},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases come in pairs that share a text. The second of a pair reuses the marks already
        // there; setting the text again would start another check.
        if (editor()->GetText() != c.text) {
            editor()->SetText(c.text);
            ASSERT_TRUE(WaitFor([&] {
                return !MarkedLines(CheckDecorator::ERROR_MARK).empty()
                    && MarkedLines(CheckDecorator::ERROR_MARK)[0] == c.line + 1; }, 5000));
        }
        // The marks are in margin 1, so its middle lies half its width beyond the whole of margin
        // 0.
        const int dot = editor()->GetMarginWidth(0) + editor()->GetMarginWidth(1) / 2;
        const int lineEnd = editor()->PointFromPosition(editor()->GetLineEndPosition(c.line)).x;
        // Forty pixels past the last character there is no text under the pointer. On the empty
        // line the end is also the start, so the point is still on that line.
        const int pastEnd = lineEnd + 40;
        ASSERT_TRUE(HoverShowsTip(OnLine(c.line, c.onMark ? dot : pastEnd)));
        EXPECT_EQ(frame->GetCheckDecorator().GetTip(), c.message);
    }
}

TEST_F(CheckWhileTypingTest, TipGoesWhenThePointerLeavesOnAnyKeyAndWithAnotherWindow)
{
    editor()->SetText("program p\nr1 = r64;\nr2 = r1\nend\n");
    const int badRegister = editor()->PositionFromLine(1) + 5;
    ASSERT_TRUE(WaitFor([&] { return Squiggled(CheckDecorator::ERROR_INDICATOR, badRegister); },
                        5000));
    const wxPoint squiggle(editor()->PointFromPosition(badRegister)
                           + wxPoint(2, editor()->TextHeight(1) / 2));
    wxUIActionSimulator sim;
    wxWindow* elsewhere[] = {frame->GetErrorList(), panel()};
    for (wxWindow* window : elsewhere) {
        ASSERT_TRUE(HoverShowsTip(squiggle));
        // Straight from the tip to the other pane, as the hand goes.
        sim.MouseMove(ScreenCentre(window, window->GetClientRect()));
        EXPECT_TRUE(WaitFor([&] { return !editor()->CallTipActive(); })) << window->GetName();
    }
    // The arrow moves the caret, while Shift and Control alone change nothing in the editor; the
    // tip must go for all three. Each key needs a new hover, as the one before has closed the tip.
    for (const int key : {int(WXK_RIGHT), int(WXK_SHIFT), int(WXK_CONTROL)}) {
        ASSERT_TRUE(HoverShowsTip(squiggle));
        sim.Char(key);
        EXPECT_TRUE(WaitFor([&] { return !editor()->CallTipActive(); })) << key;
    }
    ASSERT_TRUE(HoverShowsTip(squiggle));
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other", wxDefaultPosition, wxSize(80, 60));
    other->Show();
    // From here the checks are EXPECT, not ASSERT, so that a failure still gets to Destroy and the
    // extra window does not stay open into the next test.
    EXPECT_TRUE(WaitFor([&] { return !frame->IsActive(); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return !editor()->CallTipActive(); }));
    other->Destroy();
}

TEST_F(CheckWhileTypingTest, PanelFollowsTheCaretThroughAProgram)
{
    editor()->SetText("{ demo }\n"
                      "program demo\n"
                      "start: r3 = r1;\n"
                      "\n"
                      "jump(start,\n"
                      "     nuz); halt\n"
                      "end\n");
    ASSERT_TRUE(WaitFor([&] { return panel()->GetState() == MicroinstructionPanel::State::Ready; },
                        5000));
    editor()->GotoLine(0);
    PumpEvents();
    // Down through the lines, as the user presses the arrow key.
    const int expectedFirstLine[] = {0, 3, 0, 5, 5, 0};  // 0: no statement
    for (int line = 1; line <= 6; ++line) {
        SCOPED_TRACE(line);
        wxUIActionSimulator().Char(WXK_DOWN);
        // The arrow key must have taken effect first, or the panel would be read for the line
        // before.
        ASSERT_TRUE(WaitFor([&] { return editor()->GetCurrentLine() == line; }));
        PumpEvents(30);
        const ListingEntry* entry = panel()->GetShownEntry();
        if (expectedFirstLine[line - 1] == 0) {
            EXPECT_EQ(entry, nullptr);
            EXPECT_EQ(panel()->GetHeading(), "No microinstruction at the caret.");
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->firstLine, expectedFirstLine[line - 1]);
    }
    // "r3 = r1" at address 0: the worked example's word, field by field.
    editor()->GotoPos(editor()->PositionFromLine(2) + 8);
    PumpEvents();
    ASSERT_NE(panel()->GetShownEntry(), nullptr);
    EXPECT_EQ(panel()->GetShownEntry()->word, 0x4E0000B100C1u);
    EXPECT_EQ(panel()->GetHeading(), "Address 0000   Word 4E0000B100C1   Constant 0000");
    wxListCtrl* fields = panel()->GetFieldList();
    ASSERT_EQ(fields->GetItemCount(), 15);
    // Row 12 is one field of the word, with its name in column 0, its value in column 2 and what
    // the value means in column 3.
    EXPECT_EQ(fields->GetItemText(12, 0), "RegB");
    EXPECT_EQ(fields->GetItemText(12, 2), "3");
    EXPECT_EQ(fields->GetItemText(12, 3), "register r3");

    // The second statement on line 6 is the halt at address 2.
    editor()->GotoPos(editor()->PositionFromLine(5) + 12);
    // Offset 12 is just behind the "h" of "halt": five spaces, then "nuz); " up to offset 10. One
    // ";" lies before the caret, so the second statement on the line is shown.
    PumpEvents();
    ASSERT_NE(panel()->GetShownEntry(), nullptr);
    EXPECT_EQ(panel()->GetShownEntry()->address, 2u);
    // The control word has 48 bits, so shifting by 47 leaves only the topmost one, which is set
    // for the halt.
    EXPECT_EQ(panel()->GetShownEntry()->word >> 47, 1u);

    // A syntax error: no microinstructions, and the panel says why.
    editor()->GotoPos(editor()->PositionFromLine(2));
    Type("(");
    ASSERT_TRUE(WaitFor([&] {
        return panel()->GetState() == MicroinstructionPanel::State::SecondPassStopped; }, 5000));
    // The entries of the last good check must not be shown for a text that no longer assembles.
    EXPECT_EQ(panel()->GetShownEntry(), nullptr);
    EXPECT_TRUE(panel()->GetHeading().StartsWith("Errors stop the second pass"));
}

TEST_F(CheckWhileTypingTest, HangingAssemblerNeverHoldsUpTypingAndIsReportedOnce)
{
    // With exec the sleep takes over the shell's process, so the child that the runner knows and
    // stops is the sleep itself. Thirty seconds is longer than any wait in this test.
    frame->SetAssemblerProgram(Script("exec sleep 30\n"));
    Type("program p\n");
    ASSERT_TRUE(WaitFor([&] { return frame->GetCheckRunner().IsRunning(); }, 3000));
    // Typing while the run hangs: every key arrives, and the edit stops it.
    const pid_t hanging = frame->GetCheckRunner().GetChildPid();
    Type("nop\n");
    EXPECT_EQ(editor()->GetText(), "program p\nnop\n");
    // The process may already have been replaced by a new run or there may be none; either way it
    // must not be the one that hung before the edit.
    EXPECT_NE(frame->GetCheckRunner().GetChildPid(), hanging);
    EXPECT_TRUE(editor()->HasFocus());

    const wxString tooLong = "Checking while typing failed: tarnic took too long";
    ASSERT_TRUE(WaitFor([&] { return frame->GetStatusBar()->GetStatusText(0) == tooLong; },
                        6000));
    EXPECT_EQ(panel()->GetState(), MicroinstructionPanel::State::Failed);
    for (int pos = 0; pos < editor()->GetLength(); ++pos)
        EXPECT_FALSE(Squiggled(CheckDecorator::ERROR_INDICATOR, pos));

    // Said once: the next failed run leaves the status bar alone.
    frame->SetStatusText("other", 0);
    Type("end");
    // The start is awaited before the end. Waiting only for "not running" would succeed at once,
    // before the new run had begun.
    ASSERT_TRUE(WaitFor([&] { return frame->GetCheckRunner().IsRunning(); }, 3000));
    ASSERT_TRUE(WaitFor([&] { return !frame->GetCheckRunner().IsRunning(); }, 6000));
    // A late message would still be in the event queue, so it gets time to appear before the
    // status text is compared.
    PumpEvents(50);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "other");
}

TEST_F(CheckWhileTypingTest, MissingAssemblerLeavesTheTextUndecorated)
{
    frame->SetAssemblerProgram(folder + "/no-tarnic");
    // The text holds a bad register on purpose: a working assembler would have it marked, so an
    // empty margin shows that nothing was made up for the failed run.
    Type("program p\nr1 = r64\nend\n");
    ASSERT_TRUE(WaitFor([&] {
        return frame->GetStatusBar()->GetStatusText(0)
            == "Checking while typing failed: tarnic could not be run"; }, 5000));
    EXPECT_TRUE(MarkedLines(CheckDecorator::ERROR_MARK).empty());
    EXPECT_EQ(editor()->GetText(), "program p\nr1 = r64\nend\n");
}

TEST_F(CheckWhileTypingTest, MenuEntriesTurnCheckingAndThePanelOffAndOn)
{
    wxMenuItem* check = frame->GetMenuBar()->FindItem(ID_CHECK_WHILE_TYPING);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->GetItemLabelText(), "Check While Typing");
    EXPECT_TRUE(check->IsChecked()) << "on at start";
    wxMenuItem* micro = frame->GetMenuBar()->FindItem(ID_MICROINSTRUCTION);
    ASSERT_TRUE(micro);
    EXPECT_EQ(micro->GetItemLabelText(), "Microinstruction");

    Type("program p\nr1 = r64;\nend\n");
    ASSERT_TRUE(WaitFor([&] { return !MarkedLines(CheckDecorator::ERROR_MARK).empty(); }, 5000));
    Toggle(ID_CHECK_WHILE_TYPING);
    // Tested without waiting, as turning the check off clears the marks within the menu handler.
    EXPECT_TRUE(MarkedLines(CheckDecorator::ERROR_MARK).empty());
    EXPECT_EQ(panel()->GetState(), MicroinstructionPanel::State::Off);
    Type("nop");
    // Both are asked because an edit first leaves a run pending and only later running.
    EXPECT_FALSE(frame->GetCheckRunner().IsPending());
    EXPECT_FALSE(frame->GetCheckRunner().IsRunning());
    Toggle(ID_CHECK_WHILE_TYPING);
    // The marks come back without a further edit, so turning the check on must itself start one.
    ASSERT_TRUE(WaitFor([&] { return !MarkedLines(CheckDecorator::ERROR_MARK).empty(); }, 5000));

    wxSplitterWindow* lower = static_cast<wxSplitterWindow*>(panel()->GetParent());
    EXPECT_TRUE(panel()->IsShownOnScreen());
    Toggle(ID_MICROINSTRUCTION);
    // Hiding the panel undoes the split, which leaves the error list the whole space; showing it
    // must put it back as the second pane.
    EXPECT_FALSE(lower->IsSplit());
    EXPECT_FALSE(panel()->IsShown());
    EXPECT_TRUE(frame->GetErrorList()->IsShown());
    Toggle(ID_MICROINSTRUCTION);
    EXPECT_TRUE(lower->IsSplit());
    EXPECT_EQ(lower->GetWindow2(), panel());
}

TEST_F(CheckWhileTypingTest, OpenedFileIsCheckedWithoutTyping)
{
    EXPECT_EQ(panel()->GetHeading(), "No microinstruction at the caret.") << "an empty start";
    const wxString path = folder + "/opened.src";
    WriteBytes(path, "program p\nnop;\nr1 = r64\nend\n");
    // The newest entry of the history takes the first place, so wxID_FILE1 opens this file without
    // a file dialog.
    frame->GetFileHistory().AddFileToHistory(path);
    wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
    frame->ProcessWindowEvent(open);
    // The second pass repeats the register error on the line after it.
    ASSERT_TRUE(WaitFor([&] { return MarkedLines(CheckDecorator::ERROR_MARK)
                                     == std::vector<int>{3, 4}; }, 5000));
    // The listing follows the marks by a step.
    EXPECT_TRUE(WaitFor([&] { return panel()->GetState() == MicroinstructionPanel::State::Ready; }));
}

TEST_F(CheckWhileTypingTest, Latin1LetterIsMarkedWholeAndOnlyOutsideComments)
{
    // One byte in the file, two in the editor: the mark covers the letter.
    const wxString path = folder + "/latin1.src";
    WriteBytes(path, "program p { a\xf1o }\nr1 = r1 \xf1\nend\n");
    frame->GetFileHistory().AddFileToHistory(path);
    wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
    frame->ProcessWindowEvent(open);
    ASSERT_TRUE(WaitFor([&] { return !MarkedLines(CheckDecorator::WARNING_MARK).empty(); }, 5000));
    EXPECT_EQ(MarkedLines(CheckDecorator::WARNING_MARK), std::vector<int>{2});
    // "r1 = r1 " takes offsets 0 to 7. The letter fills offsets 8 and 9 in UTF-8, so both must be
    // squiggled and offset 7 must not.
    const int letter = editor()->PositionFromLine(1) + 8;
    EXPECT_TRUE(Squiggled(CheckDecorator::WARNING_INDICATOR, letter));
    EXPECT_TRUE(Squiggled(CheckDecorator::WARNING_INDICATOR, letter + 1));
    EXPECT_FALSE(Squiggled(CheckDecorator::WARNING_INDICATOR, letter - 1));
    // "program p { a" takes offsets 0 to 12, so 14 is the second byte of the letter in the
    // comment.
    EXPECT_FALSE(Squiggled(CheckDecorator::WARNING_INDICATOR, editor()->PositionFromLine(0) + 14))
        << "not in the comment";
    EXPECT_EQ(frame->GetCheckDecorator().MessageAt(letter),
              wxString::FromUTF8("The assembler does not recognise the character '\xc3\xb1'"));
    // Showing the text as UTF-8 must not convert the file on disk.
    EXPECT_EQ(ReadBytes(path), "program p { a\xf1o }\nr1 = r1 \xf1\nend\n");
}

TEST_F(CheckWhileTypingTest, ChecksLeaveAssemblesErrorListAndHighlightAlone)
{
    const wxString path = folder + "/faulty.src";
    WriteBytes(path, "program p\nnop;\nr1 = r64\nend\n");
    frame->GetFileHistory().AddFileToHistory(path);
    wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
    frame->ProcessWindowEvent(open);
    wxCommandEvent assemble(wxEVT_MENU, ID_ASSEMBLE);
    frame->ProcessWindowEvent(assemble);
    // Assemble has finished when its event returns, so its results can be read at once and kept
    // for comparison.
    const int listed = frame->GetErrorList()->GetItemCount();
    ASSERT_GT(listed, 0);
    ASSERT_EQ(MarkedLines(ERROR_MARKER), std::vector<int>{3});
    const std::string saved = ReadBytes(path);

    frame->GetCheckRunner().RunNow();
    ASSERT_TRUE(WaitFor([&] { return !MarkedLines(CheckDecorator::ERROR_MARK).empty(); }, 5000));
    EXPECT_EQ(frame->GetErrorList()->GetItemCount(), listed);
    EXPECT_EQ(MarkedLines(ERROR_MARKER), std::vector<int>{3});
    EXPECT_EQ(ReadBytes(path), saved);
    wxFileName lst(path);
    // A listing written beside the source would be faulty.lst in the same folder.
    lst.SetExt("lst");
    EXPECT_FALSE(lst.FileExists()) << "checks write only into their own folder";
}

TEST_F(CheckWhileTypingTest, TextTooLongToCheckPausesCheckingAndSaysSoOnce)
{
    // Records every run it is started for.
    frame->SetAssemblerProgram(Script("echo run >> \"$(dirname \"$0\")/runs\"\nexit 0\n"));
    // The script writes beside itself, so this file exists only once the assembler has been
    // started at least once.
    const wxString runs = folder + "/runs";
    std::string longText = "program p\n";
    // The loop ends with the first size above the limit, so the text is too long by at least one
    // byte even before "end" is added.
    while (longText.size() <= CheckRunner::kMaxSourceBytes)
        longText += "r1 = r2 + r3;   { a statement of a long, long program }\n";
    longText += "end\n";
    editor()->SetText(wxString::FromUTF8(longText.c_str()));
    const wxString note = "The text is too long to check while typing";
    // Nothing is waited for here: the length is judged during SetText, before any run is planned.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), note);
    EXPECT_FALSE(frame->GetCheckRunner().IsPending());
    EXPECT_EQ(panel()->GetState(), MicroinstructionPanel::State::Failed);

    // Typing on: no check, and the note is not said again.
    frame->SetStatusText("other", 0);
    editor()->GotoPos(editor()->GetLength());
    Type("nop");
    EXPECT_FALSE(frame->GetCheckRunner().IsPending());
    EXPECT_FALSE(frame->GetCheckRunner().IsRunning());
    // A delayed check would have time to start in this pause and give itself away by the runs
    // file.
    PumpEvents(400);
    EXPECT_FALSE(wxFileExists(runs));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "other");

    // Short again, the text is checked again and the note goes.
    frame->SetStatusText(note, 0);
    editor()->SetText("program p\nr1 = r64;\nend\n");
    ASSERT_TRUE(WaitFor([&] { return wxFileExists(runs); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return frame->GetStatusBar()->GetStatusText(0).empty(); }));
}

TEST_F(CheckWhileTypingTest, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    const wxString missing = folder + "/no-such-folder";
    wxString savedTmp;
    // The result tells an unset variable from an empty one, so that the end of the test can
    // restore exactly what was there.
    const bool hadTmp = wxGetEnv("TMPDIR", &savedTmp);
    wxSetEnv("TMPDIR", missing);
    Type("program p\nnop\nend\n");
    const wxString expected = "Checking while typing failed: cannot make a folder in " + missing
        + ": No such file or directory";
    // EXPECT lets the test go on after a failure. TMPDIR belongs to the whole process and must be
    // put back, or later tests would inherit the missing folder.
    EXPECT_TRUE(WaitFor([&] { return frame->GetStatusBar()->GetStatusText(0) == expected; }, 5000))
        << frame->GetStatusBar()->GetStatusText(0);
    if (hadTmp)
        wxSetEnv("TMPDIR", savedTmp);
    else
        wxUnsetEnv("TMPDIR");
}
