// The editor control: a click in the text ends an error highlight and still
// places the caret; the control follows the sizes it is given once created.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "guitest.h"
#include "editing/stc.h"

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

} // namespace
