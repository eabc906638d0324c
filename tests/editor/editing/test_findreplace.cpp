// Find and replace in a real window: the toolkit's dialog driven by keys
// and mouse, F3 and Shift+F3 with the remembered search, wrapping with a
// note, Replace All undone in one step, and documents in either encoding.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>
#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "editing/findreplace.h"
#include "guitest.h"
#include "window/mainframe.h"
#include "editing/stc.h"
#include "testdialogs.h"

namespace {

// Each test here opens a main frame, puts a known text in its editor, searches, and compares the
// selection, the text or the first field of the status bar. Simulated keys and clicks reach
// whatever window is in front, so the helpers send input, pump events and wait for the focus the
// next step needs. Some tests skip the dialog and fill the frame's search data directly. The
// dialog's controls are found by walking its window tree, and their order there tells the search
// field from the replacement field.
template <class T>
void Collect(wxWindow* window, std::vector<T*>& found)
{
    // A child is added before its own children, so the result follows the order of the child
    // lists. The tests rely on that when they take text field 0 as the search text and 1 as the
    // replacement. The start window itself is not considered.
    for (wxWindow* child : window->GetChildren()) {
        if (T* control = wxDynamicCast(child, T))
            found.push_back(control);
        Collect(child, found);
    }
}

class FindReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = OpenMainFrame();
        editor = frame->GetEditor();
        // Simulated keys go to the focused window, so no test may start before the editor has the
        // focus.
        ASSERT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    }

    void TearDown() override
    {
        CloseMainFrame(frame);
        // The folder name stays empty unless a test called Folder(), so there is often nothing to
        // remove.
        if (!folder.empty())
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    void SetText(const char* text)
    {
        editor->SetText(wxString::FromUTF8(text));
        // Setting the text is itself an undoable change. Forgetting it lets a test undo back to
        // exactly this text and then expect CanUndo() to be false.
        editor->EmptyUndoBuffer();
        // With the caret at 0 the first forward search begins at the top, which the expected
        // positions assume.
        editor->GotoPos(0);
    }

    void Press(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        PumpEvents(100);
    }

    // Opens the dialog with its shortcut and waits until its search field
    // has the focus.
    wxFindReplaceDialog* OpenDialog(int key)
    {
        Press(key, wxMOD_CONTROL);
        wxFindReplaceDialog* dialog = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            // The dialog is fetched again on each poll because it does not exist until the
            // shortcut has been handled. The check is an EXPECT since an ASSERT cannot be used in
            // a function that returns a value; callers test for null instead.
            dialog = frame->GetFindReplace().GetDialog();
            return dialog && dialog->IsShownOnScreen() && dialog->IsActive();
        }));
        if (!dialog)
            return nullptr;
        wxTextCtrl* field = Fields(dialog).at(0);
        if (!field->HasFocus()) {
            Click(field);
        }
        EXPECT_TRUE(WaitFor([&] { return field->HasFocus(); }));
        return dialog;
    }

    static std::vector<wxTextCtrl*> Fields(wxWindow* dialog)
    {
        std::vector<wxTextCtrl*> fields;
        Collect(dialog, fields);
        return fields;
    }

    static wxCheckBox* Option(wxWindow* dialog, const wxString& label)
    {
        std::vector<wxCheckBox*> boxes;
        Collect(dialog, boxes);
        for (wxCheckBox* box : boxes) {
            // GetLabelText() leaves out the mnemonic marker, so the plain words match whichever
            // letter is underlined.
            if (box->GetLabelText() == label)
                return box;
        }
        ADD_FAILURE() << "no option " << label;
        return nullptr;
    }

    void Click(wxWindow* window)
    {
        sim.MouseMove(ScreenCentre(window, window->GetClientRect()));
        // The move is handled before the button goes down, so the control already knows the
        // pointer is over it.
        PumpEvents(50);
        sim.MouseClick();
        PumpEvents(150);
    }

    void ClickButton(wxWindow* dialog, int id)
    {
        wxWindow* button = dialog->FindWindow(id);
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_NE(nullptr, button) << id;
        Click(button);
    }

    // Types into the focused field, replacing what it holds.
    void TypeInto(wxTextCtrl* field, const char* text)
    {
        field->SelectAll();
        sim.Text(text);
        PumpEvents(100);
        // Catches keys that went to another window, before a wrong search text can confuse the
        // later checks.
        EXPECT_EQ(wxString::FromUTF8(text), field->GetValue());
    }

    void CloseDialog()
    {
        Press(WXK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return frame->GetFindReplace().GetDialog() == nullptr; }));
        EXPECT_TRUE(WaitFor([&] { return frame->IsActive(); }));
        // An active frame does not say which child has the focus, and the keys that follow are
        // meant for the editor.
        editor->SetFocus();
        PumpEvents(100);
    }

    std::pair<int, int> Selection() const
    {
        // Positions count bytes of the control's UTF-8 text, not characters, and start is the
        // smaller one whichever way the search went.
        return {editor->GetSelectionStart(), editor->GetSelectionEnd()};
    }

    wxString Note() const { return frame->GetStatusBar()->GetStatusText(0); }

    wxString Folder()
    {
        if (folder.empty()) {
            folder = wxFileName::CreateTempFileName("kestrel-find");
            // CreateTempFileName() reserves the name by creating a file, which must go before a
            // directory can take that name. Later calls in the same test return the same folder.
            wxRemoveFile(folder);
            wxMkdir(folder);
        }
        return folder;
    }

    MainFrame* frame = nullptr;
    Stc* editor = nullptr;
    wxUIActionSimulator sim;
    wxString folder;
};

const char* const kWrapEnd = "Passed the end of the document; continued from the start";
const char* const kWrapStart = "Passed the start of the document; continued from the end";

TEST_F(FindReplaceTest, FindWrapsAtTheEndWithANoteAndF3RepeatsTheSearch)
{
    // The two matches lie at 0 to 3 and 11 to 14: "nop;" and its line end take 5 bytes, "halt;"
    // and its line end 6 more.
    SetText("nop;\nhalt;\nnop\nend");
    wxFindReplaceDialog* dialog = OpenDialog('F');
    ASSERT_NE(nullptr, dialog);
    EXPECT_FALSE(dialog->HasFlag(wxFR_REPLACEDIALOG));
    TypeInto(Fields(dialog).at(0), "nop");

    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(std::make_pair(0, 3), Selection());
    EXPECT_EQ("", Note());
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(std::make_pair(11, 14), Selection());
    // Nothing follows 14, so the third search goes round to the first match and leaves the note.
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(std::make_pair(0, 3), Selection());
    EXPECT_EQ(kWrapEnd, Note());

    // The search outlives its dialog.
    CloseDialog();
    Press(WXK_F3);
    EXPECT_EQ(std::make_pair(11, 14), Selection());
    // This step from the first match to the second passes no end, and the note of the earlier wrap
    // is gone.
    EXPECT_EQ("", Note());
    Press(WXK_F3, wxMOD_SHIFT);
    EXPECT_EQ(std::make_pair(0, 3), Selection());
    // Going back from the first match passes the start, so the last match is selected with the
    // other note.
    Press(WXK_F3, wxMOD_SHIFT);
    EXPECT_EQ(std::make_pair(11, 14), Selection());
    EXPECT_EQ(kWrapStart, Note());
    // Typing over the found text replaces it, as after any selection.
    sim.Text("ret");
    PumpEvents(100);
    EXPECT_EQ("nop;\nhalt;\nret\nend", editor->GetText());
}

TEST_F(FindReplaceTest, MatchCaseAndWholeWordFromTheDialogsOptions)
{
    SetText("NOP nopx nop");
    wxFindReplaceDialog* dialog = OpenDialog('F');
    ASSERT_NE(nullptr, dialog);
    TypeInto(Fields(dialog).at(0), "nop");
    Click(Option(dialog, "Match case"));
    ClickButton(dialog, wxID_FIND);
    // Match case rules out "NOP" at 0, but the first three letters of "nopx" at 4 still count
    // until whole word is set too.
    EXPECT_EQ(std::make_pair(4, 7), Selection());
    Click(Option(dialog, "Whole word"));
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(std::make_pair(9, 12), Selection());
    // Only one match is left: it is found again, round the end.
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(std::make_pair(9, 12), Selection());
    EXPECT_EQ(kWrapEnd, Note());
}

TEST_F(FindReplaceTest, NothingFoundLeavesTheSelectionAndSaysSo)
{
    SetText("nop; halt");
    editor->SetSelection(5, 9);
    FindReplace& search = frame->GetFindReplace();
    search.GetData().SetFindString("ret");
    EXPECT_FALSE(search.Find(true));
    EXPECT_EQ(std::make_pair(5, 9), Selection());
    EXPECT_EQ("'ret' was not found", Note());
}

TEST_F(FindReplaceTest, NotesLastUntilTheNextCommandThatIsNoSearch)
{
    SetText("nop; halt");
    frame->GetFindReplace().GetData().SetFindString("ret");
    struct Case {
        const char* what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"Select All by its shortcut", [&] { Press('A', wxMOD_CONTROL | wxMOD_SHIFT); }},
        {"Undo by its shortcut", [&] {
             // Gives the undo something to take back; the text check below then shows that the
             // shortcut really ran and did not merely clear the note.
             editor->AddText("x");
             Press('Z', wxMOD_CONTROL);
             EXPECT_EQ("nop; halt", editor->GetText());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(WXK_F3);
        ASSERT_EQ("'ret' was not found", Note());
        Press(WXK_F3, wxMOD_SHIFT);
        EXPECT_EQ("'ret' was not found", Note()) << "a search keeps it";
        c.command();
        EXPECT_EQ("", Note());
    }
    // What someone else wrote meanwhile stays.
    Press(WXK_F3);
    frame->SetStatusText("other", 0);
    Press('A', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ("other", Note());
}

TEST_F(FindReplaceTest, F3WithoutASearchOpensTheFindDialog)
{
    SetText("nop");
    Press(WXK_F3);
    ASSERT_TRUE(WaitFor([&] { return frame->GetFindReplace().GetDialog() != nullptr; }));
    // The selection has not moved from the start although "nop" stands there, so F3 did not
    // search.
    EXPECT_EQ(std::make_pair(0, 0), Selection());
}

TEST_F(FindReplaceTest, ReplaceAllIsUndoneInOneStep)
{
    // As a whole word "r1" occurs three times. Without that option "r11" would match as well,
    // giving "acc1" and a count of 4.
    const char* const original = "r1 = r1 + r2;\nr11 = r1;\nhalt";
    SetText(original);
    wxFindReplaceDialog* dialog = OpenDialog('H');
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->HasFlag(wxFR_REPLACEDIALOG));
    const std::vector<wxTextCtrl*> fields = Fields(dialog);
    // The fields are indexed without a bounds check below, so their number is settled first.
    ASSERT_EQ(2u, fields.size());
    TypeInto(fields[0], "r1");
    Press(WXK_TAB);
    // Typing before the focus has moved would overwrite the search text.
    ASSERT_TRUE(WaitFor([&] { return fields[1]->HasFocus(); }));
    TypeInto(fields[1], "acc");
    Click(Option(dialog, "Whole word"));
    ClickButton(dialog, wxID_REPLACE_ALL);
    EXPECT_EQ("acc = acc + r2;\nr11 = acc;\nhalt", editor->GetText());
    EXPECT_EQ("Occurrences replaced: 3", Note());
    EXPECT_EQ("Kestrel - [Untitled *]", frame->GetTitle());

    CloseDialog();
    Press('Z', wxMOD_CONTROL);
    EXPECT_EQ(original, editor->GetText());
    // One undo brought back all three places and emptied the history, so they were recorded as a
    // single action.
    EXPECT_FALSE(editor->CanUndo());
    Press('Y', wxMOD_CONTROL);
    EXPECT_EQ("acc = acc + r2;\nr11 = acc;\nhalt", editor->GetText());
}

TEST_F(FindReplaceTest, ReplaceChangesTheMatchAndMovesToTheNext)
{
    SetText("nop; nop; nop");
    wxFindReplaceDialog* dialog = OpenDialog('H');
    ASSERT_NE(nullptr, dialog);
    const std::vector<wxTextCtrl*> fields = Fields(dialog);
    TypeInto(fields[0], "nop");
    Press(WXK_TAB);
    TypeInto(fields[1], "halt");
    // The first press finds, the next ones replace and find again.
    ClickButton(dialog, wxID_REPLACE);
    EXPECT_EQ(std::make_pair(0, 3), Selection());
    EXPECT_EQ("nop; nop; nop", editor->GetText());
    ClickButton(dialog, wxID_REPLACE);
    EXPECT_EQ("halt; nop; nop", editor->GetText());
    // "halt" is one byte longer than "nop", so the second match moves from 5 to 6, and after the
    // next replacement the third moves from 10 to 12.
    EXPECT_EQ(std::make_pair(6, 9), Selection());
    ClickButton(dialog, wxID_REPLACE);
    EXPECT_EQ("halt; halt; nop", editor->GetText());
    EXPECT_EQ(std::make_pair(12, 15), Selection());
}

// The same search and Replace All on a file in each encoding: the control
// holds both alike, and the file keeps its own encoding when saved.
TEST_F(FindReplaceTest, WorksOnLatin1AndUtf8FilesAlike)
{
    // A hex escape in a literal runs on as long as hex digits follow. The "o" after it ends it,
    // but a letter from a to f would be swallowed and need a split literal.
    const struct {
        const char* name;
        std::string bytes;
        std::string saved;
    } files[] = {
        {"latin1.src", "{ a\xF1o }\nnop; { A\xD1O }\n", "{ ni\xF1o }\nnop; { ni\xF1o }\n"},
        {"utf8.src", "{ a\xC3\xB1o }\nnop; { A\xC3\x91O }\n",
         "{ ni\xC3\xB1o }\nnop; { ni\xC3\xB1o }\n"},
    };
    FindReplace& search = frame->GetFindReplace();
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const wxString path = Folder() + "/" + file.name;
        WriteBytes(path, file.bytes);
        frame->OpenStartupFile(path);
        ASSERT_EQ(path, frame->GetFileName());

        search.GetData().SetFlags(wxFR_DOWN);
        search.GetData().SetFindString(wxString::FromUTF8("a\xC3\xB1o"));
        EXPECT_TRUE(search.Find(true));
        // Four bytes for three letters, in both files: the accented letter takes two in the
        // control even when the file stores it as one.
        EXPECT_EQ(std::make_pair(2, 6), Selection());
        // Without match case the capital letters outside ASCII match too.
        EXPECT_TRUE(search.Find(true));
        EXPECT_EQ(wxString::FromUTF8("A\xC3\x91O"), editor->GetSelectedText());

        // Whole word skips the letters inside a longer word.
        search.GetData().SetFlags(wxFR_DOWN | wxFR_WHOLEWORD);
        search.GetData().SetFindString(wxString::FromUTF8("\xC3\xB1"));
        EXPECT_FALSE(search.Find(true));
        // Back to the plain search, since ReplaceAll() works from the same flags and text as
        // Find().
        search.GetData().SetFlags(wxFR_DOWN);
        search.GetData().SetFindString(wxString::FromUTF8("a\xC3\xB1o"));

        search.GetData().SetReplaceString(wxString::FromUTF8("ni\xC3\xB1o"));
        // Both spellings are replaced by the text as given; the capitals of the second are not
        // carried over.
        EXPECT_EQ(2, search.ReplaceAll());
        Press('S', wxMOD_CONTROL);
        EXPECT_EQ(file.saved, ReadBytes(path));
    }
}

} // namespace
