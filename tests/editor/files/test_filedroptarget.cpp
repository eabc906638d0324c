// Dropping files onto the main window: a real drag from another window of
// this process, carried by the X server's drag and drop like one from a
// file manager. The save question comes first when the text was changed.
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "guitest.h"
#include "assemble/errorlist.h"
#include "window/mainframe.h"
#include "editing/stc.h"
#include "testdialogs.h"

namespace {

// A window that starts dragging the given files when pressed, as a file
// manager does.
class DragSource : public wxFrame {
public:
    DragSource() : wxFrame(nullptr, wxID_ANY, "drag source", wxPoint(900, 50), wxSize(200, 150))
    {
        panel = new wxPanel(this);
        panel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
            wxFileDataObject data;
            for (const wxString& file : files)
                data.AddFile(file);
            wxDropSource source(data, panel);
            result = source.DoDragDrop(wxDrag_CopyOnly);
            finished = true;
        });
        Show();
    }

    std::vector<wxString> files;
    wxPanel* panel;
    wxDragResult result = wxDragNone;
    bool finished = false;
};

class FileDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = wxFileName::CreateTempFileName("kestrel-drop");
        wxRemoveFile(folder);
        wxMkdir(folder);
        // The main window's geometry comes from the store, where the window
        // itself keeps it while the window manager settles; a size set after
        // opening would be undone then. Left of the source, so that neither
        // covers the other whichever is on top.
        ResetConfig();
        const wxRect placed(50, 50, 800, 600);
        wxConfigBase* config = wxConfigBase::Get();
        config->Write("MainFrame/IsMaximized", false);
        config->Write("MainFrame/IsIconized", false);
        config->Write("MainFrame/PosX", placed.x);
        config->Write("MainFrame/PosY", placed.y);
        config->Write("MainFrame/SizeW", placed.width);
        config->Write("MainFrame/SizeH", placed.height);
        frame = OpenMainFrame();
        ASSERT_TRUE(WaitFor([&] { return frame->GetRect() == placed; }, 5000))
            << frame->GetRect().x << "," << frame->GetRect().y << " "
            << frame->GetRect().width << "x" << frame->GetRect().height;
        source = new DragSource;
        ASSERT_TRUE(WaitFor([&] { return source->IsShownOnScreen(); }));
        PumpEvents(200);
        ASSERT_FALSE(source->GetScreenRect().Intersects(frame->GetScreenRect()));
    }

    void TearDown() override
    {
        if (source)
            source->Destroy();
        CloseMainFrame(frame);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    wxString Write(const wxString& name, const std::string& text)
    {
        const wxString path = folder + "/" + name;
        WriteBytes(path, text);
        return path;
    }

    // Presses on the source, moves across to target and lets go there.
    std::string Drag(const std::vector<wxString>& files, wxWindow* target)
    {
        source->files = files;
        source->finished = false;
        const wxPoint from = ScreenCentre(source->panel, source->panel->GetClientRect());
        const wxPoint to = ScreenCentre(target, target->GetClientRect());
        std::vector<Step> steps = {
            {"press on the source", nullptr, [=] {
                 sim.MouseMove(from);
                 sim.MouseDown();
             }},
        };
        for (int i = 1; i <= 8; ++i) {
            const wxPoint at = from + (to - from) * i / 8;
            steps.push_back({"move", After(60), [=] { sim.MouseMove(at); }});
        }
        steps.push_back({"wiggle over the target", After(100), [=] { sim.MouseMove(to + wxPoint(3, 3)); }});
        steps.push_back({"let go", After(150), [=] { sim.MouseUp(); }});
        steps.push_back({"drag finished", [this] { return source->finished; }, nullptr});
        return RunSteps(steps);
    }

    MainFrame* frame = nullptr;
    DragSource* source = nullptr;
    wxString folder;
    wxUIActionSimulator sim;
};

TEST_F(FileDropTest, DroppedFileOpensInAnUnchangedDocument)
{
    UnexpectedDialogGuard guard;
    const wxString first = Write("first prog.src", "program first\nend\n");
    const wxString second = Write("second.src", "program second\nend\n");
    ASSERT_EQ("", Drag({first, second}, frame->GetEditor()));
    EXPECT_EQ(wxDragCopy, source->result);
    // Only the first of several files.
    ASSERT_TRUE(WaitFor([&] { return frame->GetFileName() == first; }));
    EXPECT_EQ("program first\nend\n", frame->GetEditor()->GetText());
    EXPECT_EQ("Kestrel - [" + first + "]", frame->GetTitle());
    EXPECT_EQ(first, frame->GetFileHistory().GetHistoryFile(0));

    // The error list takes drops as well.
    ASSERT_EQ("", Drag({second}, frame->GetErrorList()));
    EXPECT_TRUE(WaitFor([&] { return frame->GetFileName() == second; }));
}

TEST_F(FileDropTest, DropOverAModifiedDocumentAsksFirst)
{
    const wxString path = Write("prog.src", "program dropped\nend\n");
    Stc* editor = frame->GetEditor();
    editor->SetFocus();
    editor->AddText("nop");
    ASSERT_TRUE(editor->GetModify());

    // Cancel keeps the changed text.
    wxTEST_DIALOG(
        {
            ASSERT_EQ("", Drag({path}, editor));
            PumpEvents(300);
        },
        ExpectQuestion("Untitled", wxID_CANCEL));
    EXPECT_EQ("nop", editor->GetText());
    EXPECT_EQ("", frame->GetFileName());
    EXPECT_TRUE(editor->GetModify());

    // No drops the changes and opens the file.
    wxTEST_DIALOG(
        {
            ASSERT_EQ("", Drag({path}, editor));
            EXPECT_TRUE(WaitFor([&] { return frame->GetFileName() == path; }));
        },
        ExpectQuestion("Untitled", wxID_NO));
    EXPECT_EQ("program dropped\nend\n", editor->GetText());
    EXPECT_FALSE(editor->GetModify());
}

TEST_F(FileDropTest, DraggedTextStillMovesWithinTheEditor)
{
    UnexpectedDialogGuard guard;
    Stc* editor = frame->GetEditor();
    editor->SetText("halt nop");
    editor->SetSelection(0, 4);
    PumpEvents(200);
    const wxPoint from = editor->ClientToScreen(editor->PointFromPosition(2)) +
                         wxPoint(0, editor->TextHeight(0) / 2);
    const wxPoint to = editor->ClientToScreen(editor->PointFromPosition(8)) +
                       wxPoint(2, editor->TextHeight(0) / 2);
    // The whole drag comes from another process. The control's drag runs a
    // loop of its own; started by a move simulated from this thread, that
    // loop would run inside the simulator's call, and no further move made
    // from here could come until it ended.
    std::vector<std::string> args = {"xdotool", "mousemove", std::to_string(from.x),
                                     std::to_string(from.y), "mousedown", "1"};
    auto moveTo = [&](const wxPoint& at, const char* pause) {
        for (const std::string& word : {std::string("sleep"), std::string(pause),
                                        std::string("mousemove"), std::to_string(at.x),
                                        std::to_string(at.y)})
            args.push_back(word);
    };
    for (int i = 1; i <= 6; ++i)
        moveTo(from + (to - from) * i / 6, i == 1 ? "0.2" : "0.08");
    // The drop is taken only once the target has answered the drag's
    // motion; a few more small moves give it the time to.
    for (int i = 0; i < 4; ++i)
        moveTo(to + wxPoint(i % 2, 0), "0.1");
    for (const char* word : {"sleep", "0.2", "mouseup", "1"})
        args.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& word : args)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    ASSERT_GT(wxExecute(argv.data(), wxEXEC_ASYNC), 0);
    // A busy machine may hold the control's drag loop for seconds.
    const bool moved = WaitFor([=] { return editor->GetText() != "halt nop"; }, 20000);
    PumpEvents(200);
    ASSERT_TRUE(moved) << editor->GetText();
    EXPECT_EQ(" nophalt", editor->GetText());
    EXPECT_EQ("", frame->GetFileName());
}

} // namespace
