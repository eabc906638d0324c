// The editor control: a click in the text ends an error highlight and still
// places the caret; the control follows the sizes it is given once created;
// characters drawn with no width, marked by the check, paint without fault.
#include <gtest/gtest.h>

#include <string>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "check/checkdecorator.h"
#include "check/checkrunner.h"
#include "guitest.h"
#include "editing/stc.h"
#include "window/mainframe.h"

namespace {

TEST(StcClick, RemovesTheErrorMarkerAndPlacesTheCaret)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "stc", wxPoint(50, 50), wxSize(500, 300));
    Stc* stc = new Stc(frame, wxID_ANY);
    stc->SetText("nop;\nret;\nhalt;\njump x;\n");
    stc->MarkerDefine(ERROR_MARKER, wxSTC_MARK_BACKGROUND, *wxWHITE, *wxYELLOW);
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return stc->IsShownOnScreen(); }));
    PumpEvents(200);
    stc->MarkErrorLine(2);
    ASSERT_NE(0, stc->MarkerGet(2));

    const wxPoint target = stc->PointFromPosition(stc->PositionFromLine(3) + 2);
    wxUIActionSimulator sim;
    sim.MouseMove(stc->ClientToScreen(target + wxPoint(1, stc->TextHeight(3) / 2)));
    PumpEvents();
    sim.MouseClick();

    EXPECT_TRUE(WaitFor([&] { return stc->MarkerGet(2) == 0; }));
    EXPECT_TRUE(WaitFor([&] { return stc->GetCurrentLine() == 3; }))
        << "the click still reaches the control";
    frame->Destroy();
    PumpEvents();
}

// The size the control gives itself while it is created is held back from
// it; every size after that reaches it: the scroll bar's thumb shows as many
// lines as fit.
TEST(StcSize, ScrollBarFollowsTheWindowOnceCreated)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "stc", wxPoint(50, 50), wxSize(500, 400));
    Stc* stc = new Stc(frame, wxID_ANY);
    stc->SetText(wxString('\n', 200));
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return stc->IsShownOnScreen(); }));
    PumpEvents(200);
    const int tall = stc->LinesOnScreen();
    EXPECT_EQ(tall, stc->GetScrollThumb(wxVERTICAL));

    frame->SetSize(wxSize(500, 250));
    ASSERT_TRUE(WaitFor([&] { return stc->LinesOnScreen() < tall - 5; }));
    PumpEvents(200);
    EXPECT_EQ(stc->LinesOnScreen(), stc->GetScrollThumb(wxVERTICAL));
    frame->Destroy();
    PumpEvents();
}

// Files a student really opens: text pasted from a document with soft
// hyphens and zero-width spaces or joiners in it, and a binary file. The
// check marks each such character, which the control draws with no width;
// the window paints them at once, on every repaint and after a scroll,
// without a fault (any assertion fails the test).
TEST(StcZeroWidth, MarkedCharactersWithoutWidthPaint)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"latin1-soft-hyphen.src", "program p\nr1 = r2\xad;\nend\n"},
        {"soft-hyphen.src", "program p\nr1 = r2\xc2\xad;\nend\n"},
        {"zero-width-space.src", "program p\nr1 = r2\xe2\x80\x8b;\nend\n"},
        {"zero-width-joiner.src", "program p\nr1 = r2\xe2\x80\x8d;\nend\n"},
        {"combining-accent.src", "program p\nr1 = r2\xcc\x81;\nend\n"},
        {"every-byte.bin", everyByte + "\n" + everyByte},
    };
    const wxString folder = MakeTempFolder("kestrel-zero-width");
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const wxString path = folder + "/" + file.name;
        WriteBytes(path, file.bytes);
        ResetConfig();
        MainFrame* frame = OpenMainFrame();
        frame->SetAssemblerProgram(TARNIC_PATH);
        frame->OpenStartupFile(path);
        Stc* stc = frame->GetEditor();
        // The check ends with the stray characters marked.
        EXPECT_TRUE(WaitFor([&] {
            for (int pos = 0; pos < stc->GetLength(); ++pos)
                if (stc->IndicatorValueAt(CheckDecorator::WARNING_INDICATOR, pos) > 0)
                    return true;
            return false;
        }, 5000)) << "the check marks a character it does not recognise";
        for (int i = 0; i < 3; ++i) {
            stc->Refresh();
            stc->Update();
            PumpEvents(100);
        }
        stc->DocumentEnd();
        stc->Refresh();
        stc->Update();
        PumpEvents(200);
        CloseMainFrame(frame);
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

} // namespace
