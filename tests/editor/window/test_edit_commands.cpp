// What the main window does while the user types: edit commands from the
// tool bar, enabling by state, status fields, automatic indentation, the
// title star and the error highlight.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "guitest.h"
#include "window/mainframe.h"
#include "editing/stc.h"
#include "testdialogs.h"

namespace {

// Types, presses keys and clicks real tool bar buttons in an open main window, then checks the
// text, the title, the status bar, the enabled state of the commands and the error marker. SetUp
// opens the window, finds its tool bar by name and waits until the editor has the focus, which the
// simulated keys depend on. The helpers pump events after their input, so handlers and user
// interface updates have run before a check. ClickTool moves the real pointer, using the button
// position ToolCentre gets from GTK.
class EditCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = OpenMainFrame();
        editor = frame->GetEditor();
        // The cast gives null when no such window exists or it is not a tool bar, which the
        // assertion below catches.
        toolBar = wxDynamicCast(wxWindow::FindWindowByName("toolbar", frame), wxToolBar);
        ASSERT_NE(nullptr, toolBar);
        ASSERT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    }

    void TearDown() override { CloseMainFrame(frame); }

    void Type(const char* text)
    {
        sim.Text(text);
        PumpEvents(100);
    }

    void Press(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        PumpEvents(100);
    }

    // Screen centre of a tool bar button; GTK knows where it put the item.
    wxPoint ToolCentre(int id) const
    {
        GtkWidget* bar = static_cast<GtkWidget*>(toolBar->GetHandle());
        // The handle may be a container around the GTK tool bar; its child is then the bar that
        // holds the items.
        if (!GTK_IS_TOOLBAR(bar) && GTK_IS_BIN(bar))
            bar = gtk_bin_get_child(GTK_BIN(bar));
        GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), toolBar->GetToolPos(id));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and a default point is returned below.
        EXPECT_NE(nullptr, item) << "tool " << id;
        if (!item)
            return wxPoint();
        GtkAllocation box;
        gtk_widget_get_allocation(GTK_WIDGET(item), &box);
        int x = 0, y = 0;
        // Turns the middle of the item into coordinates of the bar: for a button 30 by 24 in size,
        // the point 15,12 inside it is shifted by the button's place in the bar.
        gtk_widget_translate_coordinates(GTK_WIDGET(item), bar, box.width / 2, box.height / 2, &x, &y);
        return toolBar->ClientToScreen(wxPoint(x, y));
    }

    void ClickTool(int id)
    {
        // The pointer's arrival is processed before the click, so that the button under it is the
        // one pressed.
        sim.MouseMove(ToolCentre(id));
        PumpEvents(50);
        sim.MouseClick();
        PumpEvents(150);
    }

    bool ToolEnabled(int id)
    {
        // Tools are enabled and disabled by update events handled while the program is idle, so
        // the state is current only after pumping.
        PumpEvents(100);
        return toolBar->GetToolEnabled(id);
    }

    wxString StatusField(int field) const { return frame->GetStatusBar()->GetStatusText(field); }

    MainFrame* frame = nullptr;
    Stc* editor = nullptr;
    wxToolBar* toolBar = nullptr;
    wxUIActionSimulator sim;
    UnexpectedDialogGuard guard;
};

TEST_F(EditCommands, TitleStarFollowsTypingAndUndo)
{
    EXPECT_EQ("Kestrel - [Untitled]", frame->GetTitle());
    EXPECT_FALSE(ToolEnabled(wxID_SAVE));
    EXPECT_FALSE(ToolEnabled(wxID_UNDO));

    Type("n");
    EXPECT_EQ("Kestrel - [Untitled *]", frame->GetTitle());
    EXPECT_TRUE(ToolEnabled(wxID_SAVE));
    EXPECT_TRUE(ToolEnabled(wxID_UNDO));
    EXPECT_FALSE(ToolEnabled(wxID_REDO));

    // Undoing the one typed character returns to the unmodified state, so the star and Save go off
    // again while Redo comes on.
    ClickTool(wxID_UNDO);
    EXPECT_EQ("", editor->GetText());
    EXPECT_EQ("Kestrel - [Untitled]", frame->GetTitle());
    EXPECT_FALSE(ToolEnabled(wxID_SAVE));
    EXPECT_TRUE(ToolEnabled(wxID_REDO));

    ClickTool(wxID_REDO);
    EXPECT_EQ("n", editor->GetText());
    EXPECT_EQ("Kestrel - [Untitled *]", frame->GetTitle());
}

TEST_F(EditCommands, CutAndCopyNeedASelectionPasteIsAlwaysOn)
{
    Type("nop ret");
    EXPECT_FALSE(ToolEnabled(wxID_CUT));
    EXPECT_FALSE(ToolEnabled(wxID_COPY));
    EXPECT_TRUE(ToolEnabled(wxID_PASTE));

    wxMenu* editMenu = frame->GetMenuBar()->GetMenu(frame->GetMenuBar()->FindMenu("Edit"));
    // The menu is not opened here, so its entries have to be brought up to date by hand before
    // they are checked.
    editMenu->UpdateUI(frame->GetEventHandler());
    EXPECT_FALSE(editMenu->IsEnabled(wxID_CUT));
    EXPECT_FALSE(editMenu->IsEnabled(wxID_COPY));
    EXPECT_TRUE(editMenu->IsEnabled(wxID_PASTE));

    // Three steps to the left from the end select "ret".
    Press(WXK_LEFT, wxMOD_SHIFT);
    Press(WXK_LEFT, wxMOD_SHIFT);
    Press(WXK_LEFT, wxMOD_SHIFT);
    EXPECT_TRUE(ToolEnabled(wxID_CUT));
    EXPECT_TRUE(ToolEnabled(wxID_COPY));
    editMenu->UpdateUI(frame->GetEventHandler());
    EXPECT_TRUE(editMenu->IsEnabled(wxID_CUT));

    ClickTool(wxID_COPY);
    editor->SetFocus();
    // Home drops the selection and puts the caret in front, so the paste gives "ret" + "nop ret"
    // instead of replacing the copied word.
    Press(WXK_HOME);
    ClickTool(wxID_PASTE);
    EXPECT_EQ("retnop ret", editor->GetText());

    // Characters 0 to 3 are the "ret" just pasted; cutting them restores the original text and
    // leaves no selection.
    editor->SetSelection(0, 3);
    ClickTool(wxID_CUT);
    EXPECT_EQ("nop ret", editor->GetText());
    EXPECT_FALSE(ToolEnabled(wxID_CUT));
}

TEST_F(EditCommands, StatusFieldsShowCaretAndMode)
{
    PumpEvents(100);
    // Lines and columns are shown counting from 0.
    EXPECT_EQ("Line 0, Column 0", StatusField(1));
    EXPECT_EQ("Insert", StatusField(2));

    Press(WXK_RETURN);
    Press(WXK_RETURN);
    Press(WXK_RETURN);
    Press(WXK_RETURN);
    Type("    ");
    EXPECT_EQ("Line 4, Column 4", StatusField(1));

    // A tab counts up to the next multiple of 4.
    editor->SetText("ab\tc");
    // Position 3 is just after the tab. "ab" ends at column 2, and the tab carries on to column 4,
    // so the column differs from the position.
    editor->GotoPos(3);
    PumpEvents(100);
    EXPECT_EQ("Line 0, Column 4", StatusField(1));

    Press(WXK_INSERT);
    EXPECT_EQ("Overwrite", StatusField(2));
    // In overwrite mode the typed character replaces the "c" instead of pushing it along.
    Type("x");
    EXPECT_EQ("ab\tx", editor->GetText());
    Press(WXK_INSERT);
    EXPECT_EQ("Insert", StatusField(2));
}

TEST_F(EditCommands, EnterKeepsTheIndentationOfTheLineAbove)
{
    Type("        nop");
    Press(WXK_RETURN);
    EXPECT_EQ("        nop\n        ", editor->GetText());
    EXPECT_EQ(8, editor->GetColumn(editor->GetCurrentPos()));

    // The moved text's own leading blanks give way to the indentation.
    editor->SetText("    ab  cd");
    // Position 6 follows "ab": four blanks and two letters. The two blanks before "cd" are dropped
    // and four are inserted, so the new line is indented by 4 and not by 6.
    editor->GotoPos(6);
    Press(WXK_RETURN);
    EXPECT_EQ("    ab\n    cd", editor->GetText());
    // The caret belongs after the new indentation, in front of the moved text.
    EXPECT_EQ(editor->PositionFromLine(1) + 4, editor->GetCurrentPos());
}

TEST_F(EditCommands, TabAndBackspaceWorkInIndentationLevels)
{
    editor->SetText("  nop");
    editor->GotoPos(2);
    // Tab fills up to the next multiple of 4, from 2 to 4 and then from 4 to 8, rather than adding
    // a fixed four blanks.
    Press(WXK_TAB);
    EXPECT_EQ("    nop", editor->GetText());
    EXPECT_EQ(4, editor->GetCurrentPos());
    Press(WXK_TAB);
    EXPECT_EQ("        nop", editor->GetText());

    editor->SetText("      nop");
    editor->GotoPos(6);
    // Backspace inside the indentation goes down to the previous multiple of 4: from 6 to 4, then
    // to 0.
    Press(WXK_BACK);
    EXPECT_EQ("    nop", editor->GetText());
    Press(WXK_BACK);
    EXPECT_EQ("nop", editor->GetText());
}

TEST_F(EditCommands, ErrorMarkerIsSetMovedAndClearedByTyping)
{
    editor->SetText("a\nb\nc\nd\ne\nf\n");
    // Collects every marked line, counting from 0, so a marker left behind on an old line would
    // show up too. MarkerGet returns a bit mask with one bit for each marker number.
    auto marked = [&] {
        std::vector<int> lines;
        for (int line = 0; line < editor->GetLineCount(); ++line) {
            if (editor->MarkerGet(line) & (1 << ERROR_MARKER))
                lines.push_back(line);
        }
        return lines;
    };
    frame->MarkErrorLine(1);
    EXPECT_EQ(std::vector<int>{0}, marked());
    frame->MarkErrorLine(5);
    EXPECT_EQ(std::vector<int>{4}, marked());
    frame->MarkErrorLine(0);
    EXPECT_TRUE(marked().empty());

    // Deleting, pasting, undoing and redoing leave it alone.
    frame->MarkErrorLine(3);
    // Puts "q" on the clipboard without changing the text or the selection, which could affect the
    // marker being tested.
    editor->CopyText(1, "q");
    editor->GotoPos(editor->GetLength());
    // Removes the final line break; undo restores it and redo removes it again, so the paste lands
    // directly after "f" and gives "fq".
    Press(WXK_BACK);
    ClickTool(wxID_UNDO);
    ClickTool(wxID_REDO);
    editor->SetFocus();
    ClickTool(wxID_PASTE);
    ASSERT_EQ("a\nb\nc\nd\ne\nfq", editor->GetText());
    EXPECT_EQ(std::vector<int>{2}, marked());

    editor->SetFocus();
    Type("z");
    EXPECT_TRUE(marked().empty());

    frame->MarkErrorLine(2);
    // Clicks on the fifth line, away from the marked second one. The small offset puts the pointer
    // inside the text rather than on its edge.
    sim.MouseMove(editor->ClientToScreen(editor->PointFromPosition(editor->PositionFromLine(4))
                                         + wxPoint(2, 4)));
    PumpEvents(50);
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return marked().empty(); }));
}

} // namespace

// Typing over the selection at the end proves that it covered both lines, since "end" is all that
// remains.
TEST_F(EditCommands, SelectAllIsCtrlShiftABesideAssembleOnCtrlA)
{
    Type("nop;\nhalt");
    Press('A', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(0, editor->GetSelectionStart());
    EXPECT_EQ(editor->GetLength(), editor->GetSelectionEnd());
    EXPECT_TRUE(ToolEnabled(wxID_CUT));
    Type("end");
    EXPECT_EQ("end", editor->GetText());

    wxMenuBar* bar = frame->GetMenuBar();
    wxMenuItem* item = bar->GetMenu(bar->FindMenu("Edit"))->FindItem(wxID_SELECTALL);
    ASSERT_NE(nullptr, item);
    // The part after the tab character is the shortcut, so this checks the label and its key
    // together.
    EXPECT_EQ("Select &All\tCtrl+Shift+A", item->GetItemLabel());
}

TEST_F(EditCommands, AssembleToolRunsTheAssemblerAndFollowsTheMenuEntry)
{
    const wxString folder = wxFileName::CreateTempFileName("kestrel-tool");
    wxRemoveFile(folder);
    wxMkdir(folder);
    const wxString path = folder + "/prog.src";
    WriteBytes(path, "program demo\nnop\nend\n");
    // The assembler's output is expected beside this source as prog.mic, so the temporary folder
    // receives both files.
    frame->OpenStartupFile(path);
    frame->SetAssemblerProgram(TARNIC_PATH);

    // The click and the wait for the output both run while the success box is expected, because
    // the box may come up at any point of the run.
    wxTEST_DIALOG(
        {
            ClickTool(ID_ASSEMBLE);
            EXPECT_TRUE(WaitFor([&] { return wxFileExists(folder + "/prog.mic"); }, 5000));
            PumpEvents(200);
        },
        wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the success box"));
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);

    // Whatever disables the menu entry disables the button with it.
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, ID_ASSEMBLE);
    // The handler just bound is tried before those bound earlier and does not skip the event, so
    // its answer stands. ToolEnabled pumps events first, which gives the button the chance to
    // follow.
    EXPECT_FALSE(ToolEnabled(ID_ASSEMBLE));
}
