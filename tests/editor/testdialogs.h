// Modal dialogs in tests: expectations that fail the test instead of
// asserting, and a guard that answers any dialog nobody expected with
// Cancel, so a wrong path fails quickly instead of waiting for a user.
#ifndef KESTREL_TESTS_TESTDIALOGS_H
#define KESTREL_TESTS_TESTDIALOGS_H

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/modalhook.h>
#include <wx/stopwatch.h>

class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    int Enter(wxDialog* dialog) override
    {
        const int result = wxTestingModalHook::Enter(dialog);
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

class UnexpectedDialogGuard : public wxModalDialogHook {
public:
    UnexpectedDialogGuard() { Register(); }
    ~UnexpectedDialogGuard() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The save question, checked for its text, caption and buttons.
class ExpectQuestion : public wxExpectModalBase<wxMessageDialog, ExpectQuestion> {
public:
    ExpectQuestion(const wxString& name, int answer) : name(name), answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ("'" + name + "' has been modified\n\nDo you want to save the changes?",
                  dialog->GetMessage());
        EXPECT_EQ("Kestrel", dialog->GetCaption());
        EXPECT_EQ(wxYES_NO | wxCANCEL,
                  dialog->GetMessageDialogStyle() & (wxYES_NO | wxCANCEL | wxOK));
        return answer;
    }

private:
    wxString name;
    int answer;
};

// A file dialog answered with a path. GTK's chooser takes a new folder in
// the background, so the answer waits until the dialog reports the path.
class ExpectFile : public wxExpectModalBase<wxFileDialog, ExpectFile> {
public:
    explicit ExpectFile(const wxString& path, int answer = wxID_OK) : path(path), answer(answer) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        // "All files" must not hide names without an extension.
        EXPECT_EQ("All files|*", dialog->GetWildcard());
        dialog->SetPath(path);
        wxStopWatch clock;
        while (answer == wxID_OK && dialog->GetPath() != path && clock.Time() < 3000)
            gtk_main_iteration_do(FALSE);
        if (answer == wxID_OK) {
            EXPECT_EQ(path, dialog->GetPath());
        }
        return answer;
    }

private:
    wxString path;
    int answer;
};

#endif
