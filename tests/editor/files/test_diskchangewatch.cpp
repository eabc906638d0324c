// Files changed by another program while the editor has them open: asked
// before overwriting, reloaded when untouched, reported once when edited,
// and written again without a question when deleted.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <sys/stat.h>

#include "documenttest.h"
#include "fifounblocker.h"
#include "logcapture.h"

namespace {

class DiskChange : public DocumentTest {
protected:
    // Another program appends to the file.
    void Append(const wxString& path, const std::string& bytes)
    {
        std::ofstream(path.fn_str(), std::ios::binary | std::ios::app) << bytes;
    }

    // The user switches to another window and back to the editor.
    void SwitchAwayAndBack()
    {
        wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(50, 50), wxSize(300, 200));
        other->Show();
        ASSERT_TRUE(WaitFor([&] { return other->IsActive() && !frame->IsActive(); }, 5000));
        // The status bar, so that the click moves no caret.
        const wxRect status = frame->GetStatusBar()->GetScreenRect();
        const wxPoint inside(status.x + 20, status.y + status.height / 2);
        other->Destroy();
        sim.MouseMove(inside);
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return frame->IsActive(); }, 5000));
        PumpEvents(200);
    }
};

// The question before overwriting a changed file.
class ExpectOverwriteQuestion : public wxExpectModalBase<wxMessageDialog, ExpectOverwriteQuestion> {
public:
    explicit ExpectOverwriteQuestion(int answer) : answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_TRUE(dialog->GetMessage().StartsWith("'prog.src' has been changed on disk"))
            << dialog->GetMessage();
        EXPECT_TRUE(dialog->GetOKLabel().Contains("Overwrite")) << dialog->GetOKLabel();
        return answer;
    }

private:
    int answer;
};

} // namespace

TEST_F(DiskChange, SavingOverAChangedFileAsksFirst)
{
    const wxString path = Write("prog.src", "nop;\n");
    OpenFile(path);
    Type("x");
    Append(path, "otro;\n");

    // Cancel keeps the other program's text and the editor's changes.
    wxTEST_DIALOG(Press('s', wxMOD_CONTROL), ExpectOverwriteQuestion(wxID_CANCEL));
    EXPECT_EQ("nop;\notro;\n", ReadBytes(path));
    EXPECT_TRUE(Modified());

    wxTEST_DIALOG(Press('s', wxMOD_CONTROL), ExpectOverwriteQuestion(wxID_OK));
    EXPECT_EQ("xnop;\n", ReadBytes(path));
    EXPECT_FALSE(Modified());

    // Our own save is no change from outside.
    Type("y");
    Press('s', wxMOD_CONTROL);
    EXPECT_EQ("xynop;\n", ReadBytes(path));
}

TEST_F(DiskChange, AssembleAsksBeforeOverwritingToo)
{
    const wxString path = Write("prog.src", "nop;\n");
    OpenFile(path);
    Type("x");
    Append(path, "otro;\n");
    wxTEST_DIALOG(Press('a', wxMOD_CONTROL), ExpectOverwriteQuestion(wxID_CANCEL));
    EXPECT_EQ("nop;\notro;\n", ReadBytes(path));
}

TEST_F(DiskChange, AnUntouchedDocumentIsReloadedOnActivationKeepingTheCaretLine)
{
    const wxString path = Write("prog.src", "uno;\ndos;\ntres;\n");
    OpenFile(path);
    editor->GotoLine(2);
    Append(path, "cuatro;\n");
    SwitchAwayAndBack();
    EXPECT_TRUE(WaitFor([&] { return editor->GetText() == "uno;\ndos;\ntres;\ncuatro;\n"; }));
    EXPECT_EQ(2, editor->GetCurrentLine());
    EXPECT_FALSE(Modified());
    // The reloaded text is the new save point: saving asks nothing.
    Type("x");
    Press('s', wxMOD_CONTROL);
    EXPECT_EQ("uno;\ndos;\nxtres;\ncuatro;\n", ReadBytes(path));
}

TEST_F(DiskChange, AnEditedDocumentIsReportedOnceAndKept)
{
    const wxString path = Write("prog.src", "nop;\n");
    OpenFile(path);
    Type("x");
    Append(path, "otro;\n");
    wxTEST_DIALOG(SwitchAwayAndBack(), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ("xnop;\n", editor->GetText());
    EXPECT_TRUE(Modified());
    // Said once: the guard fails the test on a second message.
    SwitchAwayAndBack();
}

TEST_F(DiskChange, ADeletedFileIsSavedAgainWithoutAsking)
{
    const wxString path = Write("prog.src", "nop;\n");
    OpenFile(path);
    Type("x");
    ASSERT_TRUE(wxRemoveFile(path));
    SwitchAwayAndBack();
    Press('s', wxMOD_CONTROL);
    EXPECT_EQ("xnop;\n", ReadBytes(path));
    EXPECT_FALSE(Modified());
}

TEST_F(DiskChange, AFileReplacedByAFifoIsNotWaitedOn)
{
    const wxString path = Write("prog.src", "nop;");
    OpenFile(path);
    ASSERT_EQ(0, unlink(path.fn_str()));
    ASSERT_EQ(0, mkfifo(path.fn_str(), 0600));
    LogCapture log;
    FifoUnblocker unblocker(std::string(path.fn_str()));
    SwitchAwayAndBack();
    PumpEvents(300);
    EXPECT_FALSE(unblocker.Rescued()) << "the reload waited for a writer";
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_TRUE(log.errors[0].Contains("a FIFO")) << log.errors[0];
    EXPECT_EQ("nop;", editor->GetText());
}
