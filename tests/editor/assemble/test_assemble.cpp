// The Assemble command with the real tarnic: the boxes for success and
// failure, the error list in the printed order with its accented letters,
// the highlighted lines, and paths that a shell would misread.
#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <csignal>
#include <functional>

#include "guitest.h"
#include "app/app.h"
#include "assemble/errorlist.h"
#include "window/mainframe.h"
#include "assemble/assemblingdialog.h"
#include "assemble/assemblerrunner.h"
#include "files/filedroptarget.h"
#include "editing/stc.h"
#include "testdialogs.h"

namespace {

// One of the Assemble command's boxes, checked for text, caption and icon.
// The reason, when given, is the text under the box's own, in parts.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
    ExpectBox(const wxString& text, long icon, std::vector<wxString> reason = {})
        : text(text), icon(icon), reason(std::move(reason))
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(text, dialog->GetMessage());
        EXPECT_EQ("Kestrel", dialog->GetCaption());
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & icon);
        for (const wxString& part : reason)
            EXPECT_TRUE(dialog->GetExtendedMessage().Contains(part))
                << dialog->GetExtendedMessage() << " lacks " << part;
        return wxID_OK;
    }

private:
    wxString text;
    long icon;
    std::vector<wxString> reason;
};

// Lets the dialogs of one kind show for real and answers the others with an
// expectation, as wxEXPECT_MODAL would.
template <class Shown>
class ShowFor : public wxModalDialogHook {
public:
    explicit ShowFor(std::function<int(wxDialog*)> answer = nullptr) : answer(std::move(answer))
    {
        Register();
    }
    ~ShowFor() override { Unregister(); }

    Shown* shown = nullptr;
    int answered = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (Shown* mine = wxDynamicCast(dialog, Shown)) {
            shown = mine;
            return wxID_NONE;
        }
        ++answered;
        if (answer)
            return answer(dialog);
        ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> answer;
};

const char* const kSuccess = "File compiled successfully";

// A folder of its own and a main window with a source opened from it.
class AssembleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = wxFileName::CreateTempFileName("kestrel-assemble");
        wxRemoveFile(folder);
        wxMkdir(folder);
        frame = new MainFrame(nullptr, wxGetApp().GetHelp(), wxGetApp().GetLanguage());
        frame->Show();
        WaitFor([&] { return frame->IsShownOnScreen(); });
        PumpEvents(200);
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        PumpEvents();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    wxString Write(const wxString& name, const std::string& text)
    {
        const wxString path = folder + "/" + name;
        wxFFile file(path, "wb");
        file.Write(text.data(), text.size());
        return path;
    }

    // Opened as the first recent file, which needs no file dialog.
    void Open(const wxString& path)
    {
        frame->GetFileHistory().AddFileToHistory(path);
        wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
        frame->ProcessWindowEvent(open);
        ASSERT_EQ(path, frame->GetFileName());
    }

    // Ctrl+A typed into the editor, as a user assembles; waits until the
    // assembler has written its .mic file.
    void TypeAssemble()
    {
        if (wxFileExists(MicFile()))
            wxRemoveFile(MicFile());
        frame->GetEditor()->SetFocus();
        PumpEvents();
        wxUIActionSimulator().Char('a', wxMOD_CONTROL);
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
        wxFileName mic(frame->GetFileName());
        mic.SetExt("mic");
        return mic.GetFullPath();
    }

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
    // The double click's last release comes after the activation, and it
    // selects the clicked entry alone again.
    PumpEvents(300);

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
    ASSERT_GT(frame->GetErrorList()->GetItemCount(), 0);

    frame->SetAssemblerProgram(folder + "/no-tarnic-here");
    frame->GetEditor()->SetFocus();
    PumpEvents();
    wxTEST_DIALOG(
        {
            wxUIActionSimulator().Char('a', wxMOD_CONTROL);
            EXPECT_TRUE(WaitFor([&] { return frame->GetErrorList()->GetItemCount() == 0; }));
            PumpEvents(200);
        },
        ExpectBox("Error calling tarnic.exe", wxICON_ERROR, {folder + "/no-tarnic-here"}));
    EXPECT_TRUE(MarkedLines().empty());
}

TEST_F(AssembleTest, TarnicThatFailsIsReportedWithItsExitCodeAndMessage)
{
    // The .mic file cannot be created where a folder of its name stands.
    Open(Write("blocked.src", "program p\nnop\nend\n"));
    wxMkdir(MicFile());
    frame->GetEditor()->SetFocus();
    PumpEvents();
    wxTEST_DIALOG(
        {
            wxUIActionSimulator().Char('a', wxMOD_CONTROL);
            PumpEvents(500);
        },
        ExpectBox("Error calling tarnic.exe", wxICON_ERROR,
                  {"exit code 3", "Error al crear el fichero de salida"}));
}

// Where a window really is on the screen: the window manager may have
// placed its dialog elsewhere than the toolkit believes.
wxPoint NativeCentre(wxWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return wxPoint(x + allocation.x + allocation.width / 2, y + allocation.y + allocation.height / 2);
}

// A stand-in assembler written as a shell script in the test's folder.
wxString WriteScript(const wxString& folder, const std::string& body)
{
    const wxString path = folder + "/fake-tarnic";
    WriteBytes(path, "#!/bin/sh\n" + body + "\n");
    wxExecute("chmod +x '" + path + "'", wxEXEC_SYNC);
    return path;
}

// An assembler that notes its process id and never ends: long enough to
// stand for ever, short enough not to hang the tests. Checking while typing
// runs the same program with -l; only the Assemble command's run waits.
const char* const kHangingAssembler =
    "[ \"$1\" = -l ] && exit 1\necho $$ > \"$(dirname \"$0\")/pid\"; exec sleep 30";

// The assembler that noted its process id in folder is gone.
void ExpectAssemblerStopped(const wxString& folder)
{
    long pid = 0;
    ASSERT_TRUE(wxString(ReadBytes(folder + "/pid")).Trim().ToLong(&pid));
    EXPECT_EQ(-1, kill(static_cast<pid_t>(pid), 0)) << "the assembler is stopped";
}

TEST_F(AssembleTest, AssemblerThatDoesNotEndCanBeCancelled)
{
    Open(Write("faults.src", kFaulty));
    frame->SetAssemblerProgram(WriteScript(folder, kHangingAssembler));
    frame->GetEditor()->SetFocus();
    PumpEvents();
    wxString cancelledText;
    ShowFor<AssemblingDialog> dialogs([&](wxDialog* dialog) {
        if (wxMessageDialog* box = wxDynamicCast(dialog, wxMessageDialog))
            cancelledText = box->GetMessage();
        return wxID_OK;
    });
    AssemblingDialog* box = nullptr;
    bool typingIgnored = false;
    wxUIActionSimulator sim;
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { sim.Char('a', wxMOD_CONTROL); }},
        {"running", [&] { return wxFileExists(folder + "/pid"); }, [&] { sim.Char('x'); }},
        {"box shown", [&] { return (box = ShownWindow<AssemblingDialog>()) != nullptr; }, nullptr},
        {"box placed", After(300), [&] {
             typingIgnored = frame->IsShown() && frame->GetEditor()->GetText() == kFaulty;
             wxWindow* cancel = box->FindWindow(wxID_CANCEL);
             sim.MouseMove(NativeCentre(cancel));
             sim.MouseClick();
         }},
        {"cancelled", [&] { return !cancelledText.empty(); }, nullptr},
    }, 5000);
    EXPECT_EQ("", failed);
    EXPECT_TRUE(typingIgnored) << "no command ran while the assembler did";
    EXPECT_EQ("The assembly was cancelled.", cancelledText);
    ExpectAssemblerStopped(folder);
    EXPECT_TRUE(WaitFor([&] { return frame->IsEnabled() && frame->GetEditor()->HasFocus(); }));
    EXPECT_EQ(0, frame->GetErrorList()->GetItemCount());
}

TEST_F(AssembleTest, ClosingTheWindowWhileAssemblingStopsTarnicAndCloses)
{
    Open(Write("faults.src", kFaulty));
    frame->SetAssemblerProgram(WriteScript(folder, kHangingAssembler));
    frame->GetEditor()->SetFocus();
    PumpEvents();
    wxWeakRef<MainFrame> alive(frame);
    // No box at all: neither the progress box nor a report of the cancel.
    ShowFor<AssemblingDialog> dialogs;
    wxUIActionSimulator sim;
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { sim.Char('a', wxMOD_CONTROL); }},
        // The window manager's own close key.
        {"running", [&] { return wxFileExists(folder + "/pid"); },
         [&] { sim.Char(WXK_F4, wxMOD_ALT); }},
        {"closed", [&] { return !alive; }, nullptr},
    }, 5000);
    EXPECT_EQ("", failed);
    if (!alive)
        frame = nullptr;
    EXPECT_EQ(0, dialogs.answered);
    ExpectAssemblerStopped(folder);
}

// Once the progress box shows, the window manager's request to close the
// main window (its close button, a taskbar) still cancels the run and closes
// the window, with no box about the cancel.
TEST_F(AssembleTest, ClosingTheWindowWhileTheAssemblingBoxShowsStopsTarnicAndCloses)
{
    Open(Write("faults.src", kFaulty));
    frame->SetAssemblerProgram(WriteScript(folder, kHangingAssembler));
    frame->GetEditor()->SetFocus();
    PumpEvents();
    wxWeakRef<MainFrame> alive(frame);
    ShowFor<AssemblingDialog> dialogs;
    wxUIActionSimulator sim;
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { sim.Char('a', wxMOD_CONTROL); }},
        {"box shown", [&] { return ShownWindow<AssemblingDialog>() != nullptr; }, nullptr},
        {"box placed", After(300), [&] { EXPECT_TRUE(AskWindowManagerToClose(frame)); }},
        {"closed", [&] { return !alive; }, nullptr},
    }, 5000);
    EXPECT_EQ("", failed);
    if (!alive)
        frame = nullptr;
    EXPECT_EQ(0, dialogs.answered);
    ExpectAssemblerStopped(folder);
}

TEST_F(AssembleTest, FileDroppedWhileAssemblingIsNotOpened)
{
    const wxString source = Write("faults.src", kFaulty);
    const wxString dropped = Write("dropped.src", "program dropped\nend\n");
    Open(source);
    frame->SetAssemblerProgram(WriteScript(
        folder, "[ \"$1\" = -l ] && exit 1\necho $$ > \"$(dirname \"$0\")/pid\"; sleep 0.6\n"
                "touch \"${1%.src}.mic\""));
    FileDropTarget* target = static_cast<FileDropTarget*>(frame->GetEditor()->GetDropTarget());
    bool dropTaken = false;
    wxTEST_DIALOG(
        {
            const std::string failed = RunSteps({
                {"start", nullptr, [&] { frame->GetEditor()->SetFocus(); }},
                {"assemble", After(100), [&] { wxUIActionSimulator().Char('a', wxMOD_CONTROL); }},
                {"running", [&] { return wxFileExists(folder + "/pid"); },
                 [&] { dropTaken = target->DropFiles(wxArrayString(1, &dropped)); }},
                {"done", [&] { return wxFileExists(MicFile()); }, nullptr},
            }, 5000);
            EXPECT_EQ("", failed);
            PumpEvents(300);
        },
        ExpectBox(kSuccess, wxICON_INFORMATION));
    EXPECT_TRUE(dropTaken);
    EXPECT_EQ(source, frame->GetFileName());
    EXPECT_EQ(kFaulty, frame->GetEditor()->GetText());
}

TEST_F(AssembleTest, FloodOfErrorsIsListedUpToTheLimitWithACount)
{
    Open(Write("faults.src", kFaulty));
    frame->SetAssemblerProgram(WriteScript(
        folder, "head -c 20000000 /dev/zero | tr '\\0' '#'\n"
                "i=1; while [ $i -le 10003 ]; do echo \"error:$i:parse error\"; i=$((i+1)); done >&2\n"
                "touch \"${1%.src}.mic\""));
    PressAssemble();
    wxListCtrl* list = frame->GetErrorList();
    ASSERT_EQ(static_cast<int>(AssemblerRunner::kMaxErrorLines) + 1, list->GetItemCount());
    EXPECT_EQ("10000", list->GetItemText(list->GetItemCount() - 2, 0));
    EXPECT_EQ("", list->GetItemText(list->GetItemCount() - 1, 0));
    EXPECT_EQ("... and 3 more errors, not listed", list->GetItemText(list->GetItemCount() - 1, 1));
    EXPECT_EQ(std::vector<int>{1}, MarkedLines());
}

TEST_F(AssembleTest, UntitledDocumentKeepsTheKeyboardAfterTheSaveDialog)
{
    wxUIActionSimulator sim;
    frame->GetEditor()->SetFocus();
    PumpEvents();
    sim.Char('n', wxMOD_CONTROL);
    PumpEvents();
    sim.Text("program p\nnop;\nr1 = r64\nend\n");
    ASSERT_TRUE(WaitFor([&] { return frame->GetEditor()->GetLength() > 20; }));
    const wxString path = folder + "/typed.src";
    ShowFor<wxFileDialog> dialogs;
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { sim.Char('a', wxMOD_CONTROL); }},
        {"save dialog", [&] { return dialogs.shown && dialogs.shown->IsShown(); }, [&] {
             dialogs.shown->SetPath(path);
         }},
        {"name taken", [&] { return dialogs.shown->GetPath() == path; }, [&] {
             sim.Char(WXK_RETURN);
         }},
        {"assembled", [&] { return wxFileExists(folder + "/typed.mic"); }, nullptr},
        {"settled", After(300), nullptr},
    }, 5000);
    ASSERT_EQ("", failed);
    EXPECT_EQ(path, frame->GetFileName());
    EXPECT_EQ(1, frame->GetErrorList()->GetItemCount());
    EXPECT_TRUE(WaitFor([&] { return frame->GetEditor()->HasFocus(); }));

    // Typing goes on, and so do the shortcuts.
    const int length = frame->GetEditor()->GetLength();
    sim.Char('x');
    EXPECT_TRUE(WaitFor([&] { return frame->GetEditor()->GetLength() == length + 1; }));
    wxTEST_DIALOG(
        {
            sim.Char('n', wxMOD_CONTROL);
            PumpEvents(300);
        },
        ExpectQuestion("typed.src", wxID_NO));
    EXPECT_TRUE(frame->GetFileName().empty());
}

// A source with its errors far apart, so that going to one scrolls.
std::string Spread()
{
    std::string source = "program spread\n";
    for (int i = 0; i < 200; ++i)
        source += "nop;\n";
    source += "r1 = r64;\n";          // line 202
    for (int i = 0; i < 200; ++i)
        source += "nop;\n";
    source += "r2 = r99\nend\n";      // line 403, and 404 where "end" ends it
    return source;
}

TEST_F(AssembleTest, NextAndPreviousErrorWalkTheList)
{
    Open(Write("spread.src", Spread()));
    wxMenuBar* menus = frame->GetMenuBar();
    for (int id : {ID_NEXT_ERROR, ID_PREVIOUS_ERROR}) {
        EXPECT_TRUE(WaitFor([&] { return !menus->IsEnabled(id); })) << "nothing to go to";
    }
    PressAssemble();
    wxListCtrl* list = frame->GetErrorList();
    ASSERT_EQ(4, list->GetItemCount());      // two for each wrong register
    Stc* editor = frame->GetEditor();
    for (int id : {ID_NEXT_ERROR, ID_PREVIOUS_ERROR}) {
        EXPECT_TRUE(WaitFor([&] { return menus->IsEnabled(id); }));
    }

    // F4 from no selection goes to the first entry, Shift+F4 back round to
    // the last; each shows its line with the caret at its start.
    struct Step {
        int modifiers;
        long entry;
        int line;
    };
    const Step steps[] = {
        {wxMOD_NONE, 0, 202}, {wxMOD_NONE, 1, 202}, {wxMOD_NONE, 2, 403},
        {wxMOD_NONE, 3, 404}, {wxMOD_NONE, 0, 202}, {wxMOD_SHIFT, 3, 404},
        {wxMOD_SHIFT, 2, 403}, {wxMOD_SHIFT, 1, 202},
    };
    wxUIActionSimulator sim;
    editor->SetFocus();
    PumpEvents();
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "entry " << step.entry);
        sim.Char(WXK_F4, step.modifiers);
        EXPECT_TRUE(WaitFor([&] {
            return list->GetItemState(step.entry, wxLIST_STATE_SELECTED) != 0;
        }));
        EXPECT_EQ(1, list->GetSelectedItemCount());
        EXPECT_EQ(std::vector<int>{step.line}, MarkedLines());
        EXPECT_EQ(editor->PositionFromLine(step.line - 1), editor->GetCurrentPos());
        const int first = editor->GetFirstVisibleLine();
        EXPECT_TRUE(first <= step.line - 1 && step.line - 1 < first + editor->LinesOnScreen())
            << "line " << step.line << " is in view";
    }
}

TEST_F(AssembleTest, PathsAreNeitherSplitNorInterpreted)
{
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
