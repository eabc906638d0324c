// A main window with a folder of its own for the files it edits, and the
// ways a user drives it: typing, shortcuts, menu commands, the Open dialog.
#ifndef KESTREL_TESTS_DOCUMENTTEST_H
#define KESTREL_TESTS_DOCUMENTTEST_H

#include <gtest/gtest.h>

#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include "guitest.h"
#include "window/mainframe.h"
#include "editing/stc.h"
#include "testdialogs.h"

// Gives each test a fresh temporary folder and an open main window, then drives the editor through
// simulated keys, which need it focused, or through menu events sent straight to the frame. Each
// driving step pumps events before returning, so a test can check the result on its next line.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConfig();
        // This call creates an empty file to reserve a unique name, so the file must go before a
        // folder can take that name.
        dir = wxFileName::CreateTempFileName("kestrel-doc");
        wxRemoveFile(dir);
        wxMkdir(dir);
        frame = OpenMainFrame();
        editor = frame->GetEditor();
        ASSERT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    }

    void TearDown() override
    {
        // A test that closes the window itself must leave frame null, or it is closed twice.
        if (frame)
            CloseMainFrame(frame);
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    }

    wxString PathOf(const wxString& name) const { return dir + "/" + name; }

    wxString Write(const wxString& name, const std::string& bytes) const
    {
        WriteBytes(PathOf(name), bytes);
        return PathOf(name);
    }

    void Press(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        PumpEvents(150);
    }

    void Type(const char* text)
    {
        sim.Text(text);
        PumpEvents(100);
    }

    void Command(int id)
    {
        // Handled synchronously, so a modal dialog opens and ends inside this call; OpenFile
        // relies on that to answer it.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        PumpEvents(100);
    }

    void OpenFile(const wxString& path) { wxTEST_DIALOG(Command(wxID_OPEN), ExpectFile(path)); }

    bool Modified() const { return frame->GetTitle().EndsWith(" *]"); }

    wxString dir;
    MainFrame* frame = nullptr;
    Stc* editor = nullptr;
    wxUIActionSimulator sim;
    UnexpectedDialogGuard guard;
};

#endif
