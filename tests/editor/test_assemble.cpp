// The Assemble command with the real tarnic: the boxes for success and
// failure, the error list in the printed order with its accented letters,
// the highlighted lines, and paths that a shell would misread.
#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "guitest.h"
#include "mainframe.h"
#include "stc.h"
#include "testdialogs.h"

namespace {

// One of the Assemble command's boxes, checked for text, caption and icon.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
    ExpectBox(const wxString& text, long icon) : text(text), icon(icon) {}

protected:
    // Called in place of showing the box; the returned wxID_OK is what the caller's ShowModal
    // gets. The checks are non-fatal, so a wrong text, caption and icon are all reported at once.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(text, dialog->GetMessage());
        EXPECT_EQ("Kestrel", dialog->GetCaption());
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & icon);
        return wxID_OK;
    }

private:
    wxString text;
    long icon;
};

const char* const kSuccess = "File compiled successfully";

// A folder of its own and a main window with a source opened from it.
class AssembleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CreateTempFileName creates an empty file to reserve the name. It has to go before a
        // folder can take the same name.
        folder = wxFileName::CreateTempFileName("kestrel-assemble");
        wxRemoveFile(folder);
        wxMkdir(folder);
        frame = new MainFrame(nullptr);
        frame->Show();
        WaitFor([&] { return frame->IsShownOnScreen(); });
        PumpEvents(200);
    }
    void TearDown() override
    {
        // Destroy only schedules the deletion of a top-level window. Pumping events carries it out
        // before the folder with the opened file is removed.
        frame->Destroy();
        PumpEvents();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    wxString Write(const wxString& name, const std::string& text)
    {
        const wxString path = folder + "/" + name;
        // Binary mode keeps the bytes exactly as given. The file is closed when this function
        // returns, so the source is complete on disk before Open reads it.
        wxFFile file(path, "wb");
        file.Write(text.data(), text.size());
        return path;
    }

    // Opened as the first recent file, which needs no file dialog.
    void Open(const wxString& path)
    {
        // A newly added path goes to the front of the history, so wxID_FILE1 stands for it.
        frame->GetFileHistory().AddFileToHistory(path);
        wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
        frame->ProcessWindowEvent(open);
        ASSERT_EQ(path, frame->GetFileName());
    }

    // Ctrl+A typed into the editor, as a user assembles; waits until the
    // assembler has written its .mic file.
    void TypeAssemble()
    {
        // A .mic file left by an earlier run would end the wait below at once, so it is removed
        // first. Its presence afterwards then proves that this key press ran the assembler.
        if (wxFileExists(MicFile()))
            wxRemoveFile(MicFile());
        frame->GetEditor()->SetFocus();
        PumpEvents();
        wxUIActionSimulator().Char('a', wxMOD_CONTROL);
        // Sources with errors must produce the file as well, since both forms of PressAssemble
        // come through here. The file can appear before the window has dealt with the result,
        // hence the further pumping.
        EXPECT_TRUE(WaitFor([&] { return wxFileExists(MicFile()); }, 5000));
        PumpEvents(100);
    }

    // Assembling that ends in one of the boxes.
    void PressAssemble(const ExpectBox& box) { wxTEST_DIALOG(TypeAssemble(), box); }

    // Assembling that ends in the error list, with no box at all.
    void PressAssemble()
    {
        UnexpectedDialogGuard noDialog;
        TypeAssemble();
    }

    wxString MicFile() const
    {
        // Same folder and stem as the source: faults.src gives faults.mic.
        wxFileName mic(frame->GetFileName());
        mic.SetExt("mic");
        return mic.GetFullPath();
    }

    // Pairs of line number and message, in the order the list shows them.
    std::vector<std::pair<wxString, wxString>> Entries() const
    {
        std::vector<std::pair<wxString, wxString>> entries;
        wxListCtrl* list = frame->GetErrorList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            entries.emplace_back(list->GetItemText(i, 0), list->GetItemText(i, 1));
        return entries;
    }

    // Lines of the editor, counted from 1, that carry the error highlight.
    std::vector<int> MarkedLines() const
    {
        std::vector<int> lines;
        Stc* editor = frame->GetEditor();
        for (int line = 0; line < editor->GetLineCount(); ++line)
            if (editor->MarkerGet(line) & (1 << ERROR_MARKER))
                lines.push_back(line + 1);
        return lines;
    }

    wxString folder;
    MainFrame* frame = nullptr;
};

const std::string kFaulty =
    "program faults\n"
    "x: nop;\n"
    "jump(nowhere);\n"
    "x: r1 = r64;\n"
    "org 5000;\n"
    "nop\n"
    "end\n";

TEST_F(AssembleTest, CleanSourceShowsSuccessAndAnEmptyList)
{
    Open(Write("clean.src", "program clean\nstart: r1 = r1 + r2, jump(start)\nend\n"));
    PressAssemble(ExpectBox(kSuccess, wxICON_INFORMATION));
    EXPECT_EQ(0, frame->GetErrorList()->GetItemCount());
    EXPECT_TRUE(MarkedLines().empty());
    EXPECT_TRUE(WaitFor([&] { return frame->GetEditor()->HasFocus(); }))
        << "typing goes on where it was, although the windows were disabled meanwhile";
}

TEST_F(AssembleTest, AStrayCharacterIsNoError)
{
    Open(Write("stray.src", "program stray\nnop # ;\nnop\nend\n"));
    PressAssemble(ExpectBox(kSuccess, wxICON_INFORMATION));
    EXPECT_EQ(0, frame->GetErrorList()->GetItemCount());
}

TEST_F(AssembleTest, ListsErrorsInPrintedOrderAndHighlightsTheFirst)
{
    Open(Write("faults.src", kFaulty));
    frame->GetEditor()->GotoPos(0);
    PressAssemble();
    const std::vector<std::pair<wxString, wxString>> expected = {
        {"4", "Identificador declarado dos veces"},
        {"3", "Identificador desconocido"},
        {"4", wxString::FromUTF8("Número de registro incorrecto")},
        {"4", wxString::FromUTF8("Número de registro incorrecto")},
        {"5", wxString::FromUTF8("Dirección fuera de rango")},
    };
    EXPECT_EQ(expected, Entries());
    EXPECT_EQ(std::vector<int>{4}, MarkedLines());
    EXPECT_EQ(0, frame->GetEditor()->GetCurrentPos()) << "the caret stays";

    // Again on the unchanged document: the same list, not a longer one.
    PressAssemble();
    EXPECT_EQ(expected, Entries());
}

TEST_F(AssembleTest, ActivatingAnEntryHighlightsItsLine)
{
    Open(Write("faults.src", kFaulty));
    PressAssemble();
    ASSERT_EQ(5, frame->GetErrorList()->GetItemCount());
    // Edited meanwhile: the entries keep their numbers.
    frame->GetEditor()->InsertText(0, "{ a comment }\n");
    // A caret away from the start shows whether activating an entry moves it.
    frame->GetEditor()->GotoPos(3);

    wxListCtrl* list = frame->GetErrorList();
    wxRect item;
    ASSERT_TRUE(list->GetItemRect(4, item));
    wxUIActionSimulator sim;
    sim.MouseMove(list->ClientToScreen(item.GetPosition() + wxPoint(10, item.height / 2)));
    PumpEvents();
    sim.MouseDblClick();
    EXPECT_TRUE(WaitFor([&] { return MarkedLines() == std::vector<int>{5}; }));
    EXPECT_EQ(3, frame->GetEditor()->GetCurrentPos()) << "the caret stays";

    // The keyboard way: the selected entry and Enter.
    list->SetFocus();
    list->SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpEvents();
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return MarkedLines() == std::vector<int>{3}; }));
}

TEST_F(AssembleTest, MissingAssemblerShowsTheErrorBoxAndEmptiesTheList)
{
    Open(Write("faults.src", kFaulty));
    PressAssemble();
    // The list must hold something first, or its emptying below would prove nothing.
    ASSERT_GT(frame->GetErrorList()->GetItemCount(), 0);

    frame->SetAssemblerProgram(folder + "/no-tarnic-here");
    frame->GetEditor()->SetFocus();
    PumpEvents();
    // TypeAssemble does not fit here: it waits for a .mic file that a missing program cannot
    // write. The emptied list is the sign to wait for instead.
    wxTEST_DIALOG(
        {
            wxUIActionSimulator().Char('a', wxMOD_CONTROL);
            EXPECT_TRUE(WaitFor([&] { return frame->GetErrorList()->GetItemCount() == 0; }));
            PumpEvents(200);
        },
        ExpectBox("Error calling tarnic.exe", wxICON_ERROR));
    EXPECT_TRUE(MarkedLines().empty());
}

TEST_F(AssembleTest, PathsAreNeitherSplitNorInterpreted)
{
    // Blanks, double quotes, two forms of command substitution, semicolons and a word starting
    // with a dash: a shell would split this name or run parts of it.
    const wxString name = "blank \"quoted\" $(touch x) `touch y`; touch z; -dash.src";
    const wxString path = Write(name, "program odd\nnop\nend\n");
    Open(path);
    PressAssemble(ExpectBox(kSuccess, wxICON_INFORMATION));

    const wxString mic = folder + "/blank \"quoted\" $(touch x) `touch y`; touch z; -dash.mic";
    wxString written;
    ASSERT_TRUE(wxFileExists(mic));
    wxFFile(mic).ReadAll(&written);
    EXPECT_EQ("0000 4E00009040000000\n", written);
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files);
    EXPECT_EQ(2u, files.size()) << "the source and its .mic, no stray file";
    // These relative names are looked up in the working directory, which the count of files in the
    // folder does not cover.
    for (const char* stray : {"x", "y", "z"})
        EXPECT_FALSE(wxFileExists(stray)) << stray;
}

TEST_F(AssembleTest, CancellingTheNameOfAnUntitledDocumentChangesNothing)
{
    Open(Write("faults.src", kFaulty));
    PressAssemble();
    const auto entries = Entries();

    wxCommandEvent newDocument(wxEVT_MENU, wxID_NEW);
    frame->ProcessWindowEvent(newDocument);
    frame->GetEditor()->SetText("program p\nnop\nend\n");
    frame->MarkErrorLine(2);
    frame->GetEditor()->SetFocus();
    PumpEvents();
    wxTEST_DIALOG(
        {
            wxUIActionSimulator().Char('a', wxMOD_CONTROL);
            PumpEvents(500);
        },
        wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL).Describe("Save As, cancelled"));
    EXPECT_EQ(entries, Entries());
    EXPECT_EQ(std::vector<int>{2}, MarkedLines());
    EXPECT_TRUE(frame->GetFileName().empty());
}

} // namespace
