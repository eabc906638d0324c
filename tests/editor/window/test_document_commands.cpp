// The document commands in a real main window: title, save question, file
// dialogs, recent files and the failure paths, with the files on disk
// checked byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include "guitest.h"
#include "logcapture.h"
#include "window/mainframe.h"
#include "editing/stc.h"
#include "testdialogs.h"

namespace {

using FileDialog = ExpectFile;

// Drives a real main window through keys, menu commands and file dialogs, then compares the title,
// the editor's text, the recent files and the bytes on disk. SetUp clears the configuration, makes
// a temporary folder and calls Open; Open can be called again after Close to play a second start
// of the program. Type, Press and Command pump events before they return, so the window has
// reacted by the time a test looks at it. The frame pointer tells TearDown whether a window is
// left to close, and wxTEST_DIALOG lists the dialogs an action must raise, in their order.
class DocumentCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before Open: a new window takes its recent files from the stored
        // configuration, so entries left by an earlier test would upset the counts.
        ResetConfig();
        // CreateTempFileName reserves a unique name by creating a file, which must go before a
        // folder can take that name.
        dir = wxFileName::CreateTempFileName("kestrel-docs");
        wxRemoveFile(dir);
        wxMkdir(dir);
        Open();
    }

    void TearDown() override
    {
        // Null after a successful Close that was not followed by Open.
        if (frame)
            CloseMainFrame(frame);
        // The permission comes back before the recursive removal, which may need it. The name
        // stays empty when UnwritableFolder returned /proc, so the kernel's folder is not touched
        // here.
        if (!readOnlyDir.empty())
            chmod(readOnlyDir.fn_str(), 0755);
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    }

    void Open()
    {
        frame = OpenMainFrame();
        editor = frame->GetEditor();
        // The simulator's keys go to whichever window has the focus, so typing before this point
        // could be lost.
        ASSERT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    }

    // Closes the window the way the user does; true when it went away.
    bool Close()
    {
        // False lets the window veto the close, as it does when the save question is cancelled.
        // Destruction is delayed until events are processed, hence the wait; a refused close costs
        // the full second and leaves frame valid.
        frame->Close(false);
        if (!WaitFor([] { return wxTopLevelWindows.empty(); }, 1000))
            return false;
        // The window is destroyed, so the old pointer must not reach TearDown.
        frame = nullptr;
        return true;
    }

    wxString PathOf(const wxString& name) const { return dir + "/" + name; }

    wxString Write(const wxString& name, const std::string& bytes) const
    {
        WriteBytes(PathOf(name), bytes);
        return PathOf(name);
    }

    static std::string Read(const wxString& path) { return ReadBytes(path); }

    // A folder nobody may create files in; root ignores permission bits,
    // so it gets a folder of the kernel's instead.
    wxString UnwritableFolder()
    {
        if (geteuid() == 0)
            return "/proc";
        readOnlyDir = PathOf("readonly");
        wxMkdir(readOnlyDir);
        chmod(readOnlyDir.fn_str(), 0555);
        return readOnlyDir;
    }

    void Type(const char* text)
    {
        sim.Text(text);
        PumpEvents(100);
    }

    void Press(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        PumpEvents(150);
    }

    void Command(int id)
    {
        // The menu event goes straight to the frame, so no menu has to be opened and the focus
        // does not matter.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        PumpEvents(100);
    }

    void OpenFile(const wxString& path)
    {
        // Expects the file dialog alone, so the document must be unmodified; with unsaved text the
        // save question would come first.
        wxTEST_DIALOG(Command(wxID_OPEN), FileDialog(path));
    }

    wxString Title(const wxString& name, bool modified) const
    {
        // The name is the full path for a named document, whereas the save question is expected
        // with the bare file name.
        return "Kestrel - [" + name + (modified ? " *" : "") + "]";
    }

    wxString dir;
    wxString readOnlyDir;
    MainFrame* frame = nullptr;
    Stc* editor = nullptr;
    wxUIActionSimulator sim;
    UnexpectedDialogGuard guard;
};

TEST_F(DocumentCommands, NewOnACleanDocumentAsksNothing)
{
    OpenFile(Write("prog.txt", "nop;\n"));
    Press('n', wxMOD_CONTROL);
    EXPECT_EQ(Title("Untitled", false), frame->GetTitle());
    EXPECT_EQ("", editor->GetText());
    // Undo must not bring back the text of the file that was open before.
    EXPECT_FALSE(editor->CanUndo());
}

TEST_F(DocumentCommands, SavingAnUntitledDocumentAsksForAName)
{
    Type("nop;");
    // Cancelling the dialog must leave the document untitled and modified, and create no file.
    wxTEST_DIALOG(Press('s', wxMOD_CONTROL), FileDialog(PathOf("x.txt"), wxID_CANCEL));
    EXPECT_EQ(Title("Untitled", true), frame->GetTitle());
    EXPECT_FALSE(wxFileExists(PathOf("x.txt")));

    wxTEST_DIALOG(Press('s', wxMOD_CONTROL), FileDialog(PathOf("prog.txt")));
    EXPECT_EQ("nop;", Read(PathOf("prog.txt")));
    EXPECT_EQ(Title(PathOf("prog.txt"), false), frame->GetTitle());
    EXPECT_EQ(PathOf("prog.txt"), frame->GetFileName());

    // Saving names the file but does not make it a recent one.
    wxTEST_DIALOG(Command(wxID_SAVEAS), FileDialog(PathOf("other.txt")));
    EXPECT_EQ("nop;", Read(PathOf("other.txt")));
    EXPECT_EQ(0u, frame->GetFileHistory().GetCount());
}

// One way through the save question: the starting document, the answers given and what must be
// left afterwards. A saveDialog of 0 means that no file dialog may appear; saved tells whether the
// file receives the text, and newDone whether the editor ends up empty.
struct QuestionCase {
    const char* what;
    bool named;
    int answer;
    int saveDialog;  // the Save dialog's result after Yes on an untitled document
    bool saved;
    bool newDone;
};

TEST_F(DocumentCommands, TheSaveQuestionDecidesTheFateOfAPendingNew)
{
    const QuestionCase cases[] = {
        {"named, Yes", true, wxID_YES, 0, true, true},
        {"named, No", true, wxID_NO, 0, false, true},
        {"named, Cancel", true, wxID_CANCEL, 0, false, false},
        {"untitled, Yes, named in the dialog", false, wxID_YES, wxID_OK, true, true},
        {"untitled, Yes, dialog cancelled", false, wxID_YES, wxID_CANCEL, false, false},
        {"untitled, No", false, wxID_NO, 0, false, true},
        {"untitled, Cancel", false, wxID_CANCEL, 0, false, false},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is reset for each case, so "old;" found afterwards proves that nothing was
        // written.
        const wxString path = Write("prog.txt", "old;");
        if (c.named)
            OpenFile(path);
        else
            Command(wxID_NEW);
        // Keys need the editor focused again after the dialogs of the previous step.
        editor->SetFocus();
        // The caret is at the start of a freshly loaded file, so a named document becomes
        // "new;old;" and an untitled one "new;".
        Type("new;");
        const wxString name = c.named ? "prog.txt" : "Untitled";
        const wxString title = frame->GetTitle();

        if (c.saveDialog) {
            wxTEST_DIALOG(Press('n', wxMOD_CONTROL), ExpectQuestion(name, c.answer),
                          FileDialog(path, c.saveDialog));
        } else {
            wxTEST_DIALOG(Press('n', wxMOD_CONTROL), ExpectQuestion(name, c.answer));
        }

        // With "named, Yes" the file holds "new;old;", with an untitled document saved through the
        // dialog "new;", and in the other cases still "old;".
        EXPECT_EQ(c.saved ? (c.named ? "new;old;" : "new;") : "old;", Read(path));
        if (c.newDone) {
            EXPECT_EQ(Title("Untitled", false), frame->GetTitle());
            EXPECT_EQ("", editor->GetText());
        } else {
            // A pending New that was called off must leave title, text and modified state as they
            // were.
            EXPECT_EQ(title, frame->GetTitle());
            EXPECT_TRUE(editor->GetModify());
            EXPECT_NE(wxString::npos, editor->GetText().find("new;"));
        }
        // Start the next case from a clean document.
        editor->SetSavePoint();
    }
}

TEST_F(DocumentCommands, OpenAsksFirstAndACancelledDialogKeepsTheText)
{
    Type("keep;");
    // Answering No does not discard the text yet: it goes once another file is really loaded, so a
    // cancelled file dialog still keeps it. That is also why the question comes up again on the
    // second try.
    wxTEST_DIALOG(Press('o', wxMOD_CONTROL), ExpectQuestion("Untitled", wxID_NO),
                  FileDialog(Write("prog.txt", "x"), wxID_CANCEL));
    EXPECT_EQ("keep;", editor->GetText());
    EXPECT_EQ(Title("Untitled", true), frame->GetTitle());

    wxTEST_DIALOG(Press('o', wxMOD_CONTROL), ExpectQuestion("Untitled", wxID_NO),
                  FileDialog(PathOf("prog.txt")));
    EXPECT_EQ("x", editor->GetText());
    EXPECT_EQ(Title(PathOf("prog.txt"), false), frame->GetTitle());
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_EQ(PathOf("prog.txt"), frame->GetFileHistory().GetHistoryFile(0));
}

TEST_F(DocumentCommands, RecentFilesKeepNineMostRecentFirstAndAreStored)
{
    // Ten files for nine places: f0.txt, opened first, drops out.
    for (int i = 0; i < 10; ++i)
        OpenFile(Write(wxString::Format("f%d.txt", i), wxString::Format("nop %d;", i).ToStdString()));
    wxFileHistory& history = frame->GetFileHistory();
    ASSERT_EQ(9u, history.GetCount());
    // Entry i is f(9-i): entry 0 is f9.txt and entry 8 is f1.txt.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(PathOf(wxString::Format("f%d.txt", static_cast<int>(9 - i))), history.GetHistoryFile(i));

    // Opening the fourth entry loads it and moves it to the top.
    Command(wxID_FILE1 + 3);
    // Entry 3 was f6.txt, since 9 - 3 = 6. It moves instead of being added twice, so the order is
    // now 6, 9, 8, 7, 5, 4, 3, 2, 1 and the count stays at nine.
    EXPECT_EQ("nop 6;", editor->GetText());
    EXPECT_EQ(Title(PathOf("f6.txt"), false), frame->GetTitle());
    EXPECT_EQ(PathOf("f6.txt"), history.GetHistoryFile(0));
    EXPECT_EQ(PathOf("f9.txt"), history.GetHistoryFile(1));
    EXPECT_EQ(9u, history.GetCount());

    // The list is read from the configuration after the window has closed, because closing is what
    // stores it.
    ASSERT_TRUE(Close());
    wxConfigBase* config = wxConfigBase::Get();
    // The stored keys count from 1, so file1 is entry 0 of the list and file9 is entry 8.
    EXPECT_EQ(PathOf("f6.txt"), config->Read("file1"));
    EXPECT_EQ(PathOf("f9.txt"), config->Read("file2"));
    EXPECT_EQ(PathOf("f1.txt"), config->Read("file9"));
    EXPECT_FALSE(config->HasEntry("file10"));

    // The next start offers the same list, and it opens from there.
    Open();
    ASSERT_EQ(9u, frame->GetFileHistory().GetCount());
    // The ninth entry, f1.txt, which is the oldest one left.
    Command(wxID_FILE1 + 8);
    EXPECT_EQ("nop 1;", editor->GetText());
}

TEST_F(DocumentCommands, AMissingRecentFileLeavesEverythingAlone)
{
    // Opened first, a.txt ends up second in the list, which makes it wxID_FILE2 below.
    OpenFile(Write("a.txt", "a;"));
    OpenFile(Write("b.txt", "b;"));
    wxRemoveFile(PathOf("a.txt"));
    editor->SetFocus();
    // An unsaved change, so that there is something to lose when the load fails.
    Type("x");
    const wxString text = editor->GetText();

    LogCapture log;
    // No permits dropping the text, but the file cannot be read, so the text has to survive until
    // a load has succeeded.
    wxTEST_DIALOG(Command(wxID_FILE2), ExpectQuestion("b.txt", wxID_NO));
    EXPECT_EQ(1u, log.errors.size());
    EXPECT_EQ(text, editor->GetText());
    EXPECT_EQ(Title(PathOf("b.txt"), true), frame->GetTitle());
    ASSERT_EQ(2u, frame->GetFileHistory().GetCount());
    // The entry of the missing file stays in its place.
    EXPECT_EQ(PathOf("a.txt"), frame->GetFileHistory().GetHistoryFile(1));
}

TEST_F(DocumentCommands, AFailedSaveKeepsTextAndStarAndStopsTheClose)
{
    Type("nop;");
    const wxString path = UnwritableFolder() + "/prog.txt";
    LogCapture log;
    wxTEST_DIALOG(Command(wxID_SAVEAS), FileDialog(path));
    EXPECT_EQ(1u, log.errors.size());
    EXPECT_EQ("nop;", editor->GetText());
    // The document takes the chosen name although nothing was written; the star shows that the
    // text is still unsaved.
    EXPECT_EQ(Title(path, true), frame->GetTitle());

    // Yes retries the save; it fails again, so the window stays.
    wxTEST_DIALOG(EXPECT_FALSE(Close()), ExpectQuestion("prog.txt", wxID_YES));
    // The capture adds up over the whole test: one error from Save As and one from the retry.
    EXPECT_EQ(2u, log.errors.size());
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ("nop;", editor->GetText());
}

// An unchanged document takes the name too, but that file does not hold
// its text: it is marked modified, so Save retries and closing asks.
TEST_F(DocumentCommands, AFailedSaveAsOfAnUnchangedDocumentMarksItModified)
{
    // Loaded and not edited, so the star seen later can come from the failed save alone.
    OpenFile(Write("prog.txt", "nop;\n"));
    const wxString elsewhere = UnwritableFolder() + "/other.txt";
    LogCapture log;
    wxTEST_DIALOG(Command(wxID_SAVEAS), FileDialog(elsewhere));
    EXPECT_EQ(1u, log.errors.size());
    EXPECT_EQ(elsewhere, frame->GetFileName());
    EXPECT_EQ(Title(elsewhere, true), frame->GetTitle());
    EXPECT_TRUE(editor->GetModify());
    EXPECT_EQ("nop;\n", editor->GetText());

    wxTEST_DIALOG(EXPECT_FALSE(Close()), ExpectQuestion("other.txt", wxID_YES));
    EXPECT_EQ(2u, log.errors.size());
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(DocumentCommands, CancellingTheCloseStoresNothing)
{
    Type("nop;");
    wxTEST_DIALOG(EXPECT_FALSE(Close()), ExpectQuestion("Untitled", wxID_CANCEL));
    EXPECT_TRUE(frame->IsShown());
    wxConfigBase* config = wxConfigBase::Get();
    // Works because SetUp emptied the configuration: an entry found here would have been written
    // by the cancelled close.
    EXPECT_FALSE(config->HasEntry("MainFrame/IsMaximized"));
    EXPECT_FALSE(config->HasEntry("file1"));

    wxTEST_DIALOG(EXPECT_TRUE(Close()), ExpectQuestion("Untitled", wxID_NO));
    EXPECT_TRUE(config->HasEntry("MainFrame/IsMaximized"));
    // No file was opened in this test, so it is the presence of the entry, not its value, that
    // shows the list was stored.
    EXPECT_TRUE(config->HasEntry("file1"));
}

TEST_F(DocumentCommands, ACharacterTheFileCannotHoldIsReportedNotDropped)
{
    // The byte F1 followed by "o" is not valid UTF-8; the editor must show it as the Latin-1
    // letter.
    const std::string latin1 = "{ a\xf1o }\n";
    OpenFile(Write("latin1.txt", latin1));
    EXPECT_EQ(wxString::FromUTF8("{ a\xc3\xb1o }\n"), editor->GetText());
    editor->DocumentEnd();
    // The euro sign, which Latin-1 has no byte for.
    editor->AddText(wxString::FromUTF8("{ \xe2\x82\xac }"));

    LogCapture log;
    Press('s', wxMOD_CONTROL);
    EXPECT_EQ(1u, log.errors.size());
    // The old content must still be there in full: the failure may not leave an emptied or
    // half-written file.
    EXPECT_EQ(latin1, Read(PathOf("latin1.txt")));
    EXPECT_EQ(Title(PathOf("latin1.txt"), true), frame->GetTitle());
    EXPECT_NE(wxString::npos, editor->GetText().find(wxString::FromUTF8("\xe2\x82\xac")));
}

// A user's session: write, save, close, reopen from Recent Files, edit,
// undo, save under another name; the files hold exactly what was typed.
TEST_F(DocumentCommands, WhatIsTypedIsWhatIsOnDisk)
{
    Type("program p;");
    Press(WXK_RETURN);
    Type("    r1 = r2 + r3, jump fin;");
    Press(WXK_RETURN);
    Type("fin: halt;");
    wxTEST_DIALOG(Press('s', wxMOD_CONTROL), FileDialog(PathOf("p.txt")));
    // The four blanks before "fin:" were not typed; Enter copied them from the line above.
    const std::string program = "program p;\n    r1 = r2 + r3, jump fin;\n    fin: halt;";
    EXPECT_EQ(program, Read(PathOf("p.txt")));
    ASSERT_TRUE(Close());

    Open();
    OpenFile(PathOf("p.txt"));  // only Open puts it in the list
    // Empties the editor first, so the text compared below must come from the Recent Files entry.
    Command(wxID_NEW);
    Command(wxID_FILE1);
    ASSERT_EQ(program, editor->GetTextRaw().data());
    editor->SetFocus();
    Press(WXK_END, wxMOD_CONTROL);
    Type(" {x}");
    EXPECT_EQ(Title(PathOf("p.txt"), true), frame->GetTitle());
    // Four presses match the four typed characters, should every one be an undo step of its own.
    // Surplus presses do nothing, because loading a file leaves nothing to undo.
    Press('z', wxMOD_CONTROL);
    Press('z', wxMOD_CONTROL);
    Press('z', wxMOD_CONTROL);
    Press('z', wxMOD_CONTROL);
    EXPECT_EQ(Title(PathOf("p.txt"), false), frame->GetTitle());
    Type(" ret;");
    wxTEST_DIALOG(Command(wxID_SAVEAS), FileDialog(PathOf("q.txt")));
    EXPECT_EQ(program + " ret;", Read(PathOf("q.txt")));
    // Save As must leave the file it started from untouched.
    EXPECT_EQ(program, Read(PathOf("p.txt")));

    // Loading and saving leave every byte as it was.
    const std::string bytes = std::string("\0\x01\r\n\xff\r\xe9", 7) + "x\n";
    // The bytes hold a zero, a CR LF pair, a lone CR and values that are not valid UTF-8. The
    // explicit length of 7 keeps the string from ending at the leading zero.
    OpenFile(Write("bytes.bin", bytes));
    wxTEST_DIALOG(Command(wxID_SAVEAS), FileDialog(PathOf("copy.bin")));
    EXPECT_EQ(bytes, Read(PathOf("copy.bin")));
}

} // namespace
