// The band area: bands and rows, height changes travelling to the frame,
// and bands dragged by their grippers with the real pointer.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "guitest.h"
#include "window/mainframe.h"
#include "bands/rebar.h"
#include "bands/rebarcontainer.h"
#include "bands/rebarheightevent.h"
#include "editing/stc.h"

namespace {
// A frame holding only a container with a rebar, as the main window does.
class RebarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bands", wxDefaultPosition, wxSize(500, 300));
        container = new RebarContainer(frame);
        rebar = new wxRebar(container, 42);
        frame->Bind(wxEVT_REBAR_HEIGHT, [this](wxRebarHeightEvent& event) {
            heights.push_back(event.GetHeight());
            EXPECT_EQ(event.GetId(), 42);
        });
        frame->Show();
    }

    void TearDown() override
    {
        frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.empty(); });
    }

    wxWindow* Child(const wxSize& size)
    {
        wxPanel* child = new wxPanel(rebar, wxID_ANY, wxDefaultPosition, size);
        return child;
    }

    wxFrame* frame = nullptr;
    RebarContainer* container = nullptr;
    wxRebar* rebar = nullptr;
    std::vector<int> heights;
};
}

TEST_F(RebarFixture, HeightChangesArePostedThroughTheContainerToTheFrame)
{
    EXPECT_TRUE(rebar->AddBand(Child(wxSize(100, 30)), 1, true, true));
    // Posted, not sent: nothing has arrived before the event loop runs.
    EXPECT_TRUE(heights.empty());
    ASSERT_TRUE(WaitFor([&] { return !heights.empty(); }));
    EXPECT_EQ(heights.back(), rebar->GetBarHeight());
    const int oneRow = rebar->GetBarHeight();

    // A lower band beside it leaves the height as it is: no event.
    EXPECT_TRUE(rebar->AddBand(Child(wxSize(80, 20)), 2, false, true));
    PumpEvents(100);
    EXPECT_EQ(heights.size(), 1u);
    EXPECT_EQ(rebar->GetBarHeight(), oneRow);
    EXPECT_EQ(rebar->GetRowCount(), 1);

    // A band on a new row adds that row's height.
    EXPECT_TRUE(rebar->AddBand(Child(wxSize(80, 20)), 3, true, false));
    ASSERT_TRUE(WaitFor([&] { return heights.size() == 2; }));
    EXPECT_EQ(rebar->GetRowCount(), 2);
    EXPECT_GT(heights.back(), oneRow);
    EXPECT_EQ(heights.back(), rebar->GetBarHeight());
}

TEST_F(RebarFixture, BandsNeedAChildOfTheRebar)
{
    wxPanel* stranger = new wxPanel(frame);
    EXPECT_FALSE(rebar->AddBand(stranger, 1, true, true));
    EXPECT_FALSE(rebar->AddBand(nullptr, 2, true, true));
    EXPECT_EQ(rebar->GetRowCount(), 0);
    EXPECT_EQ(rebar->GetBarHeight(), 0);
}

TEST_F(RebarFixture, BandsLieSideBySideWithTheLastOneFillingTheRow)
{
    wxWindow* first = Child(wxSize(100, 30));
    wxWindow* second = Child(wxSize(60, 30));
    rebar->AddBand(first, 1, true, true);
    rebar->AddBand(second, 2, false, true);
    rebar->SetSize(400, rebar->GetBarHeight());
    PumpEvents(50);
    const wxRect a = rebar->GetBandRect(1);
    const wxRect b = rebar->GetBandRect(2);
    EXPECT_EQ(a.GetRight() + 1, b.x);
    EXPECT_EQ(b.GetRight() + 1, 400);
    // Children sit right of their grippers, inside their bands.
    EXPECT_TRUE(a.Contains(first->GetRect()));
    EXPECT_TRUE(b.Contains(second->GetRect()));
    EXPECT_GE(second->GetPosition().x, rebar->GetGripperRect(2).GetRight());
}

namespace {
class MainFrameBandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConfig();
        frame = OpenMainFrame();
        rebar = frame->GetRebar();
    }

    void TearDown() override { CloseMainFrame(frame); }

    void DragToolBand(const wxPoint& to)
    {
        sim.MouseMove(ScreenCentre(rebar, rebar->GetGripperRect(ID_TOOL_BAND)));
        PumpEvents(50);
        sim.MouseDown();
        PumpEvents(50);
        sim.MouseMove(rebar->ClientToScreen(to));
        PumpEvents(50);
        sim.MouseUp();
    }

    int EditorTop() const { return frame->GetEditor()->GetScreenPosition().y; }

    MainFrame* frame = nullptr;
    wxRebar* rebar = nullptr;
    wxUIActionSimulator sim;
};
}

TEST_F(MainFrameBandsTest, ToolBandDraggedBesideTheMenuBandMovesTheEditorUp)
{
    ASSERT_EQ(rebar->GetRowCount(), 2);
    const int twoRows = rebar->GetBarHeight();
    const int editorTop = EditorTop();

    const wxRect menuBand = rebar->GetBandRect(ID_MENU_BAND);
    DragToolBand(wxPoint(menuBand.GetRight() - 40, menuBand.y + menuBand.height / 2));
    ASSERT_TRUE(WaitFor([&] { return rebar->GetRowCount() == 1; }));
    EXPECT_EQ(rebar->GetBandRow(ID_TOOL_BAND), 0);
    const int freed = twoRows - rebar->GetBarHeight();
    EXPECT_GT(freed, 0);
    EXPECT_TRUE(WaitFor([&] { return EditorTop() == editorTop - freed; }));
    EXPECT_EQ(frame->GetClientPanel()->GetPosition().y, rebar->GetBarHeight());

    // Dragged below the bands, it gets a row of its own again.
    DragToolBand(wxPoint(40, rebar->GetBarHeight() + 15));
    ASSERT_TRUE(WaitFor([&] { return rebar->GetRowCount() == 2; }));
    EXPECT_EQ(rebar->GetBandRow(ID_TOOL_BAND), 1);
    EXPECT_TRUE(WaitFor([&] { return EditorTop() == editorTop; }));
}

TEST_F(MainFrameBandsTest, ToolBandMovedWithinItsRowResizesTheMenuBand)
{
    // Wide enough for both bands in one row with room to spare.
    frame->SetSize(0, 0, 1280, 600);
    ASSERT_TRUE(WaitFor([&] { return rebar->GetClientSize().x > 1180; }));
    PumpEvents(300);
    const wxRect menuBand = rebar->GetBandRect(ID_MENU_BAND);
    const int y = menuBand.y + menuBand.height / 2;
    DragToolBand(wxPoint(menuBand.x + menuBand.width / 2 + 40, y));
    ASSERT_TRUE(WaitFor([&] { return rebar->GetRowCount() == 1; }));
    PumpEvents(100);
    const wxRect tools = rebar->GetBandRect(ID_TOOL_BAND);
    const int start = rebar->GetBandRect(ID_MENU_BAND).width;
    ASSERT_EQ(tools.x, start);
    // The pointer holds the gripper at its centre, half a gripper right of the band's edge.
    const int grip = rebar->GetGripperRect(ID_TOOL_BAND).width / 2;

    // What the row has beyond the tools' own width, for moves within it.
    wxWindow* toolbar = frame->FindWindow("toolbar");
    ASSERT_NE(toolbar, nullptr);
    const int spare = tools.width - toolbar->GetBestSize().x - 2 * grip;
    ASSERT_GT(spare, 30);
    const int far = spare * 2 / 3, near = spare / 3;

    // Moved right, the tool band makes the menu band wider and still ends the row.
    DragToolBand(wxPoint(tools.x + far + grip, y));
    EXPECT_TRUE(WaitFor([&] { return rebar->GetBandRect(ID_MENU_BAND).width == start + far; }));
    EXPECT_EQ(rebar->GetBandRect(ID_TOOL_BAND).x, start + far);
    EXPECT_EQ(rebar->GetBandRect(ID_TOOL_BAND).GetRight() + 1, rebar->GetClientSize().x);

    // Moved back a little, the menu band narrows again.
    DragToolBand(wxPoint(tools.x + near + grip, y));
    EXPECT_TRUE(WaitFor([&] { return rebar->GetBandRect(ID_MENU_BAND).width == start + near; }));

    // Far past the end of the row, the tool band keeps room for its tools.
    DragToolBand(wxPoint(rebar->GetClientSize().x + 40, y));
    PumpEvents(100);
    const wxRect squeezed = rebar->GetBandRect(ID_TOOL_BAND);
    EXPECT_EQ(squeezed.GetRight() + 1, rebar->GetClientSize().x);
    EXPECT_EQ(rebar->GetBandRow(ID_TOOL_BAND), 0);
    EXPECT_TRUE(squeezed.Contains(toolbar->GetRect()));
    EXPECT_GE(toolbar->GetSize().x, toolbar->GetBestSize().x);

    // Past the middle of the menu band, the two bands swap places.
    DragToolBand(wxPoint(20, y));
    EXPECT_TRUE(WaitFor([&] { return rebar->GetBandRect(ID_TOOL_BAND).x == 0; }));
    EXPECT_EQ(rebar->GetBandRow(ID_MENU_BAND), 0);
}
