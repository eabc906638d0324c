// Go to line: Ctrl+G opens the dialog, digits only, numbers beyond the
// document clamped, the caret moved and scrolled into view.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "editing/gotolinedialog.h"
#include "guitest.h"
#include "window/mainframe.h"
#include "bands/menutoolbar.h"
#include "editing/stc.h"

namespace {

TEST(GoToLineClamp, KeepsTheLineWithinTheDocument)
{
    // The bounds are 1 and the line count, both included. 4000000000 does not fit a 32-bit int:
    // converted before the comparison it would turn negative and end up at 1 instead of 20.
    const struct {
        unsigned line;
        int lineCount;
        int expected;
    } cases[] = {
        {0, 20, 1}, {1, 20, 1}, {7, 20, 7}, {20, 20, 20}, {21, 20, 20}, {4000000000u, 20, 20},
        {5, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GoToLineDialog::Clamp(c.line, c.lineCount)) << c.line;
}

class GoToLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = OpenMainFrame();
        editor = frame->GetEditor();
        wxString text;
        for (int i = 1; i <= 300; ++i)
            text += wxString::Format("nop; { line %d }\n", i);
        // The last line has no line end, so the document has 301 lines, numbered 0 to 300 in the
        // editor.
        text += "end";
        editor->SetText(text);
        editor->GotoPos(0);
        ASSERT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    }

    void TearDown() override { CloseMainFrame(frame); }

    static GoToLineDialog* OpenDialog() { return ShownWindow<GoToLineDialog>(); }

    static wxTextCtrl* Field()
    {
        GoToLineDialog* dialog = OpenDialog();
        // Null until the dialog is there, which lets a step poll for the field while the dialog is
        // still opening.
        return dialog ? wxDynamicCast(dialog->FindWindow("line"), wxTextCtrl) : nullptr;
    }

    // Ctrl+G, then the steps inside the modal dialog.
    std::string Run(std::vector<Step> inDialog)
    {
        std::vector<Step> steps = {
            {"dialog opens", nullptr, [this] { sim.Char('G', wxMOD_CONTROL); }},
            {"field has the focus", [] { return Field() && Field()->HasFocus(); }, nullptr},
        };
        steps.insert(steps.end(), inDialog.begin(), inDialog.end());
        // The caller's steps must therefore end with one that closes the dialog, or this wait
        // fails.
        steps.push_back({"dialog closed", [] { return OpenDialog() == nullptr; }, nullptr});
        return RunSteps(steps);
    }

    bool LineVisible(int line) const
    {
        // The first visible line counts lines as displayed, which equals the document's numbering
        // as long as nothing is wrapped or folded.
        const int first = editor->GetFirstVisibleLine();
        return line >= first && line < first + editor->LinesOnScreen();
    }

    MainFrame* frame = nullptr;
    Stc* editor = nullptr;
    wxUIActionSimulator sim;
};

TEST_F(GoToLineTest, TypedLineNumberMovesTheCaretAndScrollsToIt)
{
    wxString shown;
    // The field holds "1" when typing starts, yet the result is "250" and not "1250": the old
    // number is replaced. The letters and the minus sign are dropped one by one.
    const std::string failed = Run({
        {"current line shown", After(100), [&] { shown = Field()->GetValue(); }},
        {"type letters and a number", nullptr, [this] { sim.Text("x-2a5y0"); }},
        {"only digits taken", [] { return Field()->GetValue() == "250"; },
         [this] { sim.Char(WXK_RETURN); }},
    });
    ASSERT_EQ("", failed);
    EXPECT_EQ("1", shown);
    EXPECT_EQ(249, editor->GetCurrentLine());
    EXPECT_EQ(editor->PositionFromLine(249), editor->GetCurrentPos());
    EXPECT_TRUE(LineVisible(249));
    EXPECT_TRUE(editor->HasFocus());
}

TEST_F(GoToLineTest, NumberBeyondTheEndGoesToTheLastLineByMouse)
{
    const std::string failed = Run({
        {"type a large number", nullptr, [this] { sim.Text("99999"); }},
        {"click OK", [] { return Field()->GetValue() == "99999"; },
         [this] {
             wxWindow* ok = OpenDialog()->FindWindow(wxID_OK);
             sim.MouseMove(ScreenCentre(ok, ok->GetClientRect()));
             sim.MouseClick();
         }},
    });
    ASSERT_EQ("", failed);
    // 99999 is cut to 301, the number of lines, which is 300 counted from 0.
    EXPECT_EQ(300, editor->GetCurrentLine());
    EXPECT_TRUE(LineVisible(300));
}

TEST_F(GoToLineTest, EmptyFieldCannotBeConfirmedAndEscapeLeavesTheCaret)
{
    editor->GotoLine(10);
    bool okEnabled = true;
    const std::string failed = Run({
        {"clear the field", nullptr, [this] { sim.Char(WXK_BACK); }},
        {"OK disabled", [] { return Field()->IsEmpty(); }, nullptr},
        {"Enter does nothing", After(200),
         [&] {
             // Read while the dialog is open, because it is gone once Run() returns. The waits
             // around Enter leave time for a wrong close to show.
             okEnabled = OpenDialog()->FindWindow(wxID_OK)->IsEnabled();
             sim.Char(WXK_RETURN);
         }},
        {"still open, Escape", After(200), [&] {
             EXPECT_NE(nullptr, OpenDialog());
             sim.Char(WXK_ESCAPE);
         }},
    });
    ASSERT_EQ("", failed);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(10, editor->GetCurrentLine());
}

// Screen centre of an item of an open menu.
wxPoint ItemCentre(wxMenuItem* item)
{
    GtkWidget* widget = item->GetMenuItem();
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    int x = 0, y = 0;
    // The allocation is relative to the widget's window, so the window's screen origin is added.
    // With origin (100, 80) and a box at (0, 26) sized 180 by 24 the centre is (190, 118).
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return wxPoint(x + box.x + box.width / 2, y + box.y + box.height / 2);
}

TEST_F(GoToLineTest, ByMouseFromTheEditMenu)
{
    wxMenuToolbar* bar = frame->GetMenuToolbar();
    // The same index names the menu in the menu bar and its button on the toolbar.
    const int edit = bar->GetMenuBar()->FindMenu("Edit");
    wxMenuItem* item = bar->GetMenuBar()->GetMenu(edit)->FindItem(ID_GOTO_LINE);
    ASSERT_NE(nullptr, item);
    // RunSteps() is called directly since Run() would open the dialog with Ctrl+G.
    const std::string failed = RunSteps({
        {"open Edit", nullptr, [&] {
             sim.MouseMove(ScreenCentre(bar, bar->GetButtonRect(edit)));
             sim.MouseClick();
         }},
        {"Edit open", [&] {
             // The item must be mapped as well, since ItemCentre() reads its place on the screen.
             return bar->GetOpenMenuIndex() == edit && gtk_widget_get_mapped(item->GetMenuItem());
         }, nullptr},
        // The pointer goes over the item first, as a hand moves.
        {"point at Go to Line", After(100), [&] { sim.MouseMove(ItemCentre(item)); }},
        {"click it", After(150), [&] { sim.MouseClick(); }},
        {"dialog open", [] { return OpenDialog() && OpenDialog()->IsActive(); }, [this] { sim.Text("42"); }},
        {"click OK", [] { return Field()->GetValue() == "42"; }, [this] {
             wxWindow* ok = OpenDialog()->FindWindow(wxID_OK);
             sim.MouseMove(ScreenCentre(ok, ok->GetClientRect()));
             sim.MouseClick();
         }},
        {"dialog closed", [] { return OpenDialog() == nullptr; }, nullptr},
    });
    ASSERT_EQ("", failed);
    EXPECT_EQ(41, editor->GetCurrentLine());
}

} // namespace
