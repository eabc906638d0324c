// Going to a label: F12 and Ctrl+click from a name's use to its first
// definition, and the Go to Label dialog with its filter, its addresses
// from the latest check, Enter and Escape.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "assist/documentsymbols.h"
#include "assist/gotolabeldialog.h"
#include "guitest.h"
#include "window/mainframe.h"
#include "bands/menutoolbar.h"
#include "assist/sourcesymbols.h"
#include "check/microinstructionpanel.h"
#include "spanishlocale.h"
#include "editing/stc.h"

namespace {

// A later label defined twice, far enough down to need scrolling.
wxString Program()
{
    wxString text = "{ jump(later) is a comment }\n"
                    "program demo\n"
                    "equ acc r10;\n"
                    "org 16;\n"
                    "start: acc = 1, jump(later);\n"
                    "nop; again: jump(start, nuz);\n";
    for (int i = 0; i < 120; ++i)
        text += "nop;\n";
    return text + "later: nop;\nLater: nop\nend\n";
}

class LabelNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keys sent by the simulator go to whichever window has the focus, so no test body may
        // start before the editor has it. A fatal failure here skips the body, while TearDown
        // still runs and closes the frame.
        frame = OpenMainFrame();
        editor = frame->GetEditor();
        editor->SetText(Program());
        editor->GotoPos(0);
        ASSERT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    }

    void TearDown() override { CloseMainFrame(frame); }

    int Find(const char* text, int from = 0) const
    {
        // The index counts characters and the editor counts bytes. The two agree because the texts
        // searched here are plain ASCII. The search regards case, so "later: nop" does not match
        // "Later: nop", and text that is not found gives -1 after the cast.
        return static_cast<int>(editor->GetText().find(text, from));
    }

    bool PosVisible(int pos) const
    {
        // A document line is compared with the first display line, which match as long as no line
        // is wrapped or folded. Only the vertical position counts; a caret beyond the right edge
        // would still pass.
        const int line = editor->LineFromPosition(pos);
        const int first = editor->GetFirstVisibleLine();
        return line >= first && line < first + editor->LinesOnScreen();
    }

    wxString StatusText() const { return frame->GetStatusBar()->GetStatusText(0); }

    static GoToLabelDialog* OpenDialog() { return ShownWindow<GoToLabelDialog>(); }

    // Gives null both when the dialog is not shown and when it has no text control of that name,
    // so a step can poll it while the dialog is still opening.
    static wxTextCtrl* Field()
    {
        GoToLabelDialog* dialog = OpenDialog();
        return dialog ? wxDynamicCast(dialog->FindWindow("filter"), wxTextCtrl) : nullptr;
    }

    // The rows of the open dialog's list, cells separated by "|".
    static std::vector<wxString> Rows()
    {
        // Uses the open dialog without a null check, so call it only from steps that run between
        // the dialog's opening and closing. An empty last cell leaves a "|" at the end, as in
        // "acc|Constant (r10)|3|".
        std::vector<wxString> rows;
        wxListCtrl* list = OpenDialog()->GetList();
        for (long item = 0; item < list->GetItemCount(); ++item) {
            wxString row;
            for (int column = 0; column < list->GetColumnCount(); ++column)
                row += (column ? "|" : "") + list->GetItemText(item, column);
            rows.push_back(row);
        }
        return rows;
    }

    // Gives the row index, or -1 when no row is selected; the search starts at -1 so that row 0 is
    // included. Like Rows, it needs the dialog to be open.
    static long Selected()
    {
        return OpenDialog()->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }

    // Ctrl+Shift+G, then the steps inside the modal dialog.
    std::string RunDialog(std::vector<Step> inDialog)
    {
        // Each step is a name, a condition to wait for and an action. Typing must wait for the
        // filter field's focus, or the first letters could go elsewhere. The caller's last step
        // has to close the dialog, as the step appended after it waits for that. The result is
        // empty when every step was reached.
        std::vector<Step> steps = {
            {"dialog opens", nullptr, [this] { sim.Char('G', wxMOD_CONTROL | wxMOD_SHIFT); }},
            {"field has the focus", [] { return Field() && Field()->HasFocus(); }, nullptr},
        };
        steps.insert(steps.end(), inDialog.begin(), inDialog.end());
        steps.push_back({"dialog closed", [] { return OpenDialog() == nullptr; }, nullptr});
        return RunSteps(steps);
    }

    MainFrame* frame = nullptr;
    Stc* editor = nullptr;
    wxUIActionSimulator sim;
};

// Each case puts the caret somewhere in or at the edge of a name. "later" has five letters, so the
// offset 5 is the place between the name and ")", which must still count as on the name. From the
// second definition, "Later", F12 goes up to the first, as names are matched without regard to
// case.
TEST_F(LabelNavigatorTest, F12GoesFromAUseToTheFirstDefinition)
{
    const int later = Find("later: nop");
    const int acc = Find("acc r10");
    const int start = Find("start:");
    const struct {
        const char* what;
        int caret;
        int expected;
    } cases[] = {
        {"on a label defined later", Find("later);") + 2, later},
        {"right after the name", Find("later);") + 5, later},
        {"on the second definition", Find("Later: nop"), later},
        {"on a constant's use", Find("acc = 1") + 1, acc},
        {"on a use in a condition's jump", Find("start, nuz") + 5, start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Going to the top first scrolls the view back, so that the definition far below is out of
        // sight again when the next case starts from a use near the top.
        editor->GotoPos(0);
        PumpEvents(20);
        editor->GotoPos(c.caret);
        sim.Char(WXK_F12);
        // The simulated key is handled by the event loop some time after Char returns, so the
        // result has to be waited for rather than read at once.
        EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == c.expected; }, 1000));
        EXPECT_TRUE(PosVisible(c.expected));
        EXPECT_TRUE(editor->HasFocus());
    }
}

TEST_F(LabelNavigatorTest, F12ElsewhereLeavesTheCaretAndSaysSo)
{
    // Two notes are told apart: where the caret is on no name, the note says so in general, while
    // "demo" is a name without a definition and is quoted in the note. The end of the text is the
    // place after the last line end.
    const struct {
        const char* what;
        int caret;
        const char* note;
    } cases[] = {
        {"a name in a comment", Find("later) is") + 1, "No label or constant at the caret"},
        {"a keyword", Find("jump(start") + 1, "No label or constant at the caret"},
        {"the end of the text", editor->GetLength(), "No label or constant at the caret"},
        {"the program's name", Find("demo") + 1, "No label or constant named demo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first three cases expect the same note. Without clearing it, the text left by one
        // case would satisfy the next before F12 did anything.
        frame->SetStatusText("", 0);
        editor->GotoPos(c.caret);
        sim.Char(WXK_F12);
        // The note is the sign that the key was handled, so it is awaited first. Checked earlier,
        // an unmoved caret could just mean that nothing had happened yet.
        EXPECT_TRUE(WaitFor([&] { return StatusText() == c.note; }, 1000)) << StatusText();
        EXPECT_EQ(c.caret, editor->GetCurrentPos());
    }
}

TEST_F(LabelNavigatorTest, F12WorksInATextWithASyntaxErrorAndAtItsEnd)
{
    // The text stops right after the name x, with the call still open, so the caret is at the end
    // of both the name and the document.
    editor->SetText("program\nx: nop nop = ;\njump(y) ) (;\ny: nop; jump(x");
    editor->GotoPos(editor->GetLength());
    sim.Char(WXK_F12);
    // "program" and its line end take positions 0 to 7, so the label x starts at 8.
    EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == 8; }, 1000));
    editor->GotoPos(Find("y)") + 1);
    sim.Char(WXK_F12);
    EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == Find("y: nop"); }, 1000));
}

TEST_F(LabelNavigatorTest, CtrlClickOnANameGoesToItsDefinitionElsewhereItIsAClick)
{
    auto click = [&](int pos, int modifiers) {
        // The point given for a position is the top left corner of its character. Two pixels in
        // and half a line down is inside the character's left part, so a plain click there puts
        // the caret before that character and not after it.
        const wxPoint point = editor->PointFromPosition(pos) + wxPoint(2, editor->TextHeight(0) / 2);
        sim.MouseMove(editor->ClientToScreen(point));
        // The pointer's move has to be handled before the button goes down, so that the click
        // counts at the new place.
        PumpEvents(30);
        if (modifiers)
            sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        if (modifiers)
            sim.KeyUp(WXK_CONTROL);
    };
    const int use = Find("start, nuz") + 1;
    frame->MarkErrorLine(1);
    ASSERT_EQ(0, editor->MarkerNext(0, 1 << ERROR_MARKER));
    click(use, wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == Find("start:"); }, 1000));
    EXPECT_EQ(-1, editor->MarkerNext(0, 1 << ERROR_MARKER)) << "the Assemble highlight stays";
    // A plain click on the same name only places the caret.
    click(use, 0);
    EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == use; }, 1000));
    // So does Ctrl+click on a keyword.
    const int keyword = Find("jump(start") + 1;
    // The plain click left the caret on this same line, so the check shows that the caret was not
    // sent to another one. The pause gives a jump the time to happen before the line is read.
    click(keyword, wxMOD_CONTROL);
    PumpEvents(200);
    EXPECT_EQ(editor->LineFromPosition(keyword), editor->GetCurrentLine());
}

TEST_F(LabelNavigatorTest, DialogListsNamesWithLinesAndTheCheckedAddresses)
{
    frame->SetAssemblerProgram(TARNIC_PATH);
    // The blank changes no name but is an edit, after which the panel must reach Ready with the
    // chosen assembler. The dialog takes its addresses from that result, so it is opened only
    // afterwards.
    editor->AppendText(" ");
    ASSERT_TRUE(WaitFor([&] {
        return frame->GetMicroinstructionPanel()->GetState() == MicroinstructionPanel::State::Ready;
    }, 5000));
    std::vector<wxString> rows;
    const std::string failed = RunDialog({
        {"read", After(100), [&] { rows = Rows(); sim.Char(WXK_ESCAPE); }},
    });
    ASSERT_EQ("", failed);
    // The lines count from 1 and the addresses are hexadecimal. "org 16" puts start at 0010, the
    // nop after it at 0011 and again at 0012. The 120 nops fill 0013 to 008A, which leaves 008B
    // for later and 008C for Later. A constant has no address, and both spellings of the label are
    // listed.
    const std::vector<wxString> expected = {
        "acc|Constant (r10)|3|", "start|Label|5|0010", "again|Label|6|0012",
        "later|Label|127|008B", "Later|Label|128|008C",
    };
    EXPECT_EQ(expected, rows);
}

TEST_F(LabelNavigatorTest, DialogFiltersAsTheUserTypesAndEnterGoes)
{
    editor->GotoPos(Find("acc = 1"));
    std::vector<wxString> filtered;
    long afterDown = -1;
    // The filter is typed in capitals and must leave later and Later. Down and Up move the
    // selection in the list while the focus stays in the field, and Enter takes the selected row,
    // the first. The rows are copied out during the steps because the list is gone once the dialog
    // closes.
    const std::string failed = RunDialog({
        {"all listed", [] { return Rows().size() == 5u; }, [this] { sim.Text("LAT"); }},
        {"filtered", [] { return Rows().size() == 2u; }, [&] {
             filtered = Rows();
             sim.Char(WXK_DOWN);
         }},
        {"second selected", [] { return Selected() == 1; }, [&] {
             afterDown = Selected();
             sim.Char(WXK_UP);
         }},
        {"first again", [] { return Selected() == 0 && Field()->HasFocus(); },
         [this] { sim.Char(WXK_RETURN); }},
    });
    ASSERT_EQ("", failed);
    ASSERT_EQ(2u, filtered.size());
    EXPECT_TRUE(filtered[0].StartsWith("later|"));
    EXPECT_TRUE(filtered[1].StartsWith("Later|"));
    EXPECT_EQ(1, afterDown);
    EXPECT_EQ(Find("later: nop"), editor->GetCurrentPos());
    EXPECT_TRUE(PosVisible(editor->GetCurrentPos()));
    EXPECT_TRUE(editor->HasFocus());
}

TEST_F(LabelNavigatorTest, DialogEscapeLeavesTheCaretAndNoMatchCannotGo)
{
    editor->GotoPos(Find("nop; again"));
    // Starts false and is set only by the step after Enter, 200 later, so it ends true only if
    // Enter with nothing to choose left the dialog open. The two Backspaces then take back the two
    // letters, and the full list returns with its first row selected.
    bool openAfterEnter = false;
    const std::string failed = RunDialog({
        {"type a name nobody has", nullptr, [this] { sim.Text("zz"); }},
        {"nothing listed and OK off", [] {
             return Rows().empty() && !OpenDialog()->FindWindow(wxID_OK)->IsEnabled();
         }, [this] { sim.Char(WXK_RETURN); }},
        {"clear the filter", After(200), [&] {
             openAfterEnter = OpenDialog() != nullptr;
             sim.Char(WXK_BACK);
             sim.Char(WXK_BACK);
         }},
        // With a name chosen, Escape still goes nowhere.
        {"Escape", [] { return Rows().size() == 5u && Selected() == 0; },
         [this] { sim.Char(WXK_ESCAPE); }},
    });
    ASSERT_EQ("", failed);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(Find("nop; again"), editor->GetCurrentPos());
}

TEST_F(LabelNavigatorTest, ALongTextIsReadAgainBeforeGoingOrListing)
{
    // Long enough to be read on a thread of its own; each key comes right
    // after the edit it needs.
    std::string text = "program demo\n";
    // Each line takes 14 bytes, 84,000 in all, and the assertion below makes sure that the text is
    // over the limit.
    for (int i = 0; i < 6000; ++i)
        text += "r1 = r2 + r3;\n";
    editor->SetText(text + "end\n");
    ASSERT_GT(static_cast<std::size_t>(editor->GetLength()), DocumentSymbols::kReadHereBytes);
    // At the end of the line before "end".
    editor->GotoPos(Find("end\n") - 1);
    sim.Char(WXK_RETURN);
    sim.Text("far: nop;");
    sim.Char(WXK_RETURN);
    sim.Text("jump(far");
    // The label was typed a moment ago, so names read before these keys do not hold it; reaching
    // it takes a new reading of the text.
    sim.Char(WXK_F12);
    EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == Find("far: nop"); }, 2000))
        << editor->GetCurrentPos();

    // Ctrl+click on the use, right after an edit elsewhere.
    editor->GotoPos(Find("far: nop"));
    // These nine characters push "far" nine places on, so a definition position read before the
    // edit would be nine short.
    sim.Text("r1 = r1; ");
    const int use = Find("jump(far") + 6;
    sim.MouseMove(editor->ClientToScreen(editor->PointFromPosition(use)
                                         + wxPoint(2, editor->TextHeight(0) / 2)));
    PumpEvents(30);
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == Find("far: nop"); }, 2000))
        << editor->GetCurrentPos();

    // The caret goes to the end of the line with the unfinished call, and the new label is typed
    // on a line of its own. The list opened at once must already hold near besides far.
    editor->GotoPos(Find("end\n") - 1);
    sim.Char(WXK_RETURN);
    sim.Text("near: nop;");
    std::vector<wxString> rows;
    const std::string failed = RunDialog({
        {"listed", [] { return Rows().size() == 2u; }, [&] { rows = Rows(); sim.Char(WXK_ESCAPE); }},
    });
    ASSERT_EQ("", failed);
    EXPECT_TRUE(rows[0].StartsWith("far|Label|")) << rows[0];
    EXPECT_TRUE(rows[1].StartsWith("near|Label|")) << rows[1];
}

TEST(LabelNavigatorSpanishTest, MenusDialogAndNotesAreInSpanish)
{
    // The locale has to be in place before the window opens, since the menu texts are translated
    // as the menus are built, and it has to outlast the window.
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    MainFrame* frame = OpenMainFrame();
    wxMenuBar* menus = frame->GetMenuToolbar()->GetMenuBar();
    EXPECT_EQ("Ir a la etiqueta...", menus->FindItem(ID_GOTO_LABEL)->GetItemLabelText());
    EXPECT_EQ(wxString::FromUTF8("Ir a la definición"),
              menus->FindItem(ID_GOTO_DEFINITION)->GetItemLabelText());
    {
        const std::vector<SourceSymbol> none;
        // The dialog is only built, never shown, and the inner block destroys it before its parent
        // frame closes.
        GoToLabelDialog dialog(frame, none);
        EXPECT_EQ("Ir a la etiqueta", dialog.GetTitle());
        wxListItem column;
        // The mask names the fields that GetColumn is to fill in; the heading is read only because
        // the text is asked for. Column 3 is the fourth, the addresses.
        column.SetMask(wxLIST_MASK_TEXT);
        dialog.GetList()->GetColumn(3, column);
        EXPECT_EQ(wxString::FromUTF8("Dirección"), column.GetText());
    }
    frame->GetEditor()->SetText("program demo: nop end");
    frame->GetEditor()->GotoPos(1);
    wxUIActionSimulator().Char(WXK_F12);
    EXPECT_TRUE(WaitFor([&] {
        return frame->GetStatusBar()->GetStatusText(0)
            == "No hay ninguna etiqueta ni constante en el cursor";
    }, 1000)) << frame->GetStatusBar()->GetStatusText(0);
    CloseMainFrame(frame);
}

} // namespace
