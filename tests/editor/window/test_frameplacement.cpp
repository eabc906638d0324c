// The window's geometry under a window manager: the stored position is
// where the window opens, what is restored is fitted to the display, a
// first start opens centred, and a window first shown maximised
// un-maximises to a usable size.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include "window/framegeometry.h"
#include "guitest.h"
#include "kestrelprocess.h"
#include "window/mainframe.h"

namespace {

void Store(const wxRect& rect, bool maximized = false)
{
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("MainFrame/IsMaximized", maximized);
    config->Write("MainFrame/PosX", rect.x);
    config->Write("MainFrame/PosY", rect.y);
    config->Write("MainFrame/SizeW", rect.width);
    config->Write("MainFrame/SizeH", rect.height);
}

std::string Describe(const wxRect& r)
{
    char text[64];
    snprintf(text, sizeof text, "%d,%d %dx%d", r.x, r.y, r.width, r.height);
    return text;
}

class FramePlacementTest : public ::testing::Test {
protected:
    void SetUp() override { ResetConfig(); }
    void TearDown() override
    {
        if (frame)
            CloseMainFrame(frame);
    }
    void CloseByUser()
    {
        frame->Close();
        ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }, 5000));
        frame = nullptr;
    }

    MainFrame* frame = nullptr;
};

} // namespace

TEST(FrameGeometryTest, FitsStoredGeometryIntoTheWorkArea)
{
    const wxRect area(0, 0, 800, 600);
    const struct {
        wxRect stored;
        wxRect fitted;
    } cases[] = {
        {{100, 50, 640, 480}, {100, 50, 640, 480}},          // already fits
        {{-1, -1, -1, -1}, {-1, -1, -1, -1}},                // nothing stored
        {{10, 10, 0, 0}, {10, 10, 400, 300}},                // too small to use
        {{10, 10, 100000, 100000}, {0, 0, 800, 600}},        // larger than the screen
        {{300, 200, 1200, 900}, {0, 0, 800, 600}},           // from a bigger screen
        {{600, 500, 400, 300}, {400, 300, 400, 300}},        // hanging off the corner
        {{-300, -200, 500, 400}, {0, 0, 500, 400}},          // title bar above the top
        {{5000, 5000, 500, 400}, {300, 200, 500, 400}},      // on a screen now gone
        {{-1, -1, 3000, 200}, {-1, -1, 800, 300}},           // size alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fitted, FrameGeometry::Fit(c.stored, area)) << Describe(c.stored);

    // A work area smaller than the minimum is used whole.
    EXPECT_EQ(wxRect(0, 0, 320, 240), FrameGeometry::Fit(wxRect(5, 5, 10, 10), wxRect(0, 0, 320, 240)));
    // The work area need not start at the origin.
    EXPECT_EQ(wxRect(100, 30, 400, 300), FrameGeometry::Fit(wxRect(0, 0, 400, 300), wxRect(100, 30, 800, 600)));
}

TEST_F(FramePlacementTest, StoredPositionIsWhereTheWindowOpens)
{
    for (const wxRect& stored : {wxRect(200, 150, 600, 450), wxRect(0, 0, 600, 450)}) {
        Store(stored);
        frame = OpenMainFrame();
        EXPECT_TRUE(WaitFor([&] { return frame->GetRect() == stored; }, 5000))
            << "stored " << Describe(stored) << ", opened at " << Describe(frame->GetRect());
        CloseByUser();
        EXPECT_EQ(stored.x, wxConfigBase::Get()->ReadLong("MainFrame/PosX", -2));
        EXPECT_EQ(stored.y, wxConfigBase::Get()->ReadLong("MainFrame/PosY", -2));
    }
}

TEST_F(FramePlacementTest, StoredGeometryIsFittedToTheDisplay)
{
    const wxRect area = wxDisplay().GetClientArea();
    for (const wxRect& stored : {wxRect(10, 10, 0, 0), wxRect(10, 10, 100000, 100000),
                                 wxRect(area.width - 100, area.height - 100, 700, 500),
                                 wxRect(-400, -300, 700, 500)}) {
        Store(stored);
        frame = OpenMainFrame();
        const wxRect expected = FrameGeometry::Fit(stored, area);
        EXPECT_TRUE(WaitFor([&] { return frame->GetRect() == expected; }, 5000))
            << "stored " << Describe(stored) << ", opened at " << Describe(frame->GetRect());
        EXPECT_TRUE(area.Contains(frame->GetRect())) << Describe(frame->GetRect());
        CloseByUser();
        EXPECT_GE(wxConfigBase::Get()->ReadLong("MainFrame/SizeW", -2), FrameGeometry::MinimumSize().x);
        EXPECT_LE(wxConfigBase::Get()->ReadLong("MainFrame/SizeH", -2), area.height);
    }
}

// The toolkit maps its first window before giving it its size; openbox
// then put the corner in the middle of the screen, and the window, grown
// to its size, was pushed into the screen's bottom right-hand corner.
TEST(FramePlacementProcess, AFirstStartOpensCentredAndWhollyOnTheScreen)
{
    const wxString home = MakeTempFolder("kestrel-first");
    ASSERT_TRUE(wxDirExists(home));

    KestrelProcess kestrel(home.ToStdString());
    const unsigned long window = kestrel.WaitForMainWindow();
    ASSERT_NE(0u, window);
    // Past the window manager's placement.
    PumpEvents(1000);
    const wxRect client = kestrel.Geometry(window);
    const wxRect area = wxDisplay().GetClientArea();
    EXPECT_TRUE(area.Contains(client)) << Describe(client) << " in " << Describe(area);
    const int left = client.x - area.x, right = area.GetRight() - client.GetRight();
    const int top = client.y - area.y, bottom = area.GetBottom() - client.GetBottom();
    // The title bar and the borders make the gaps differ a little.
    EXPECT_NEAR(left, right, 10) << Describe(client);
    EXPECT_NEAR(top, bottom, 50) << Describe(client);

    ASSERT_TRUE(kestrel.Activate(window));
    EXPECT_TRUE(WIFEXITED(kestrel.Quit(window)));
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}

// A file named on the command line is loaded while the window manager is
// still placing the window, which made GTK pass through more states on the
// way; pressing the stored place at each one used up every attempt before
// the window manager had placed the window, and it stayed in the corner.
TEST(FramePlacementProcess, AFileOnTheCommandLineOpensAtTheStoredPositionToo)
{
    const wxString home = MakeTempFolder("kestrel-place-file");
    ASSERT_TRUE(wxDirExists(home));
    const std::string source = (home + "/prog.src").ToStdString();
    WriteBytes(source, "program p\nnop\nend\n");
    const wxRect stored(200, 150, 640, 480);
    for (const char* language : {"", "lang=735\n"}) {
        SCOPED_TRACE(*language ? "Spanish" : "English");
        wxRect placed[2];
        for (int withFile = 0; withFile < 2; ++withFile) {
            std::ofstream(home + "/Kestrel.conf")
                << language << "[MainFrame]\nIsMaximized=0\nIsIconized=0\nPosX=" << stored.x
                << "\nPosY=" << stored.y << "\nSizeW=" << stored.width << "\nSizeH="
                << stored.height << "\n";
            KestrelProcess kestrel(home.ToStdString(),
                                   withFile ? std::vector<std::string>{source}
                                            : std::vector<std::string>{});
            const unsigned long window = kestrel.WaitForMainWindow();
            ASSERT_NE(0u, window);
            if (withFile) {
                EXPECT_TRUE(kestrel.ShowsWindow("prog.src"));
            }
            // Past the window manager's placement and every press.
            PumpEvents(1500);
            placed[withFile] = kestrel.Geometry(window);
        }
        EXPECT_EQ(placed[0], placed[1]) << "without a file " << Describe(placed[0])
                                        << ", with one " << Describe(placed[1]);
        // The client area lies inside the stored outer geometry, below the title bar.
        EXPECT_TRUE(stored.Contains(placed[1])) << Describe(placed[1]);
    }
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}

// Only the toolkit's first window in a process shows this, so it takes a
// program of its own.
TEST(FramePlacementProcess, UnmaximisingAWindowFirstShownMaximisedGivesItAUsableSize)
{
    const wxString home = MakeTempFolder("kestrel-max");
    ASSERT_TRUE(wxDirExists(home));
    const std::string conf = (home + "/Kestrel.conf").ToStdString();
    std::ofstream(conf) << "[MainFrame]\nIsMaximized=1\nIsIconized=0\n";

    KestrelProcess kestrel(home.ToStdString());
    const unsigned long window = kestrel.WaitForMainWindow();
    ASSERT_NE(0u, window);
    ASSERT_TRUE(kestrel.Activate(window));
    ASSERT_TRUE(WaitFor([&] { return kestrel.Geometry(window).width > 1000; }, 10000));
    PumpEvents(300);
    const wxRect maximised = kestrel.Geometry(window);

    // A double click on the title bar, as the user un-maximises; a
    // maximised window's title bar is at the top of the work area. The
    // simulator's pointer moves are scaled by a window of this process, and
    // this process has none, so the pointer is moved from outside.
    wxUIActionSimulator sim;
    const wxRect area = wxDisplay().GetClientArea();
    const std::string move = "xdotool mousemove --sync " + std::to_string(area.x + area.width / 2) + " " +
                             std::to_string(area.y + 8);
    ASSERT_EQ(0, std::system(move.c_str()));
    PumpEvents(100);
    sim.MouseDblClick();
    EXPECT_TRUE(WaitFor([&] { return kestrel.Geometry(window).width < maximised.width; }, 10000))
        << "maximised at " << Describe(maximised);
    EXPECT_TRUE(WaitFor([&] {
        const wxRect now = kestrel.Geometry(window);
        return now.width >= 700 && now.height >= 500;
    }, 5000)) << Describe(kestrel.Geometry(window));

    ASSERT_TRUE(kestrel.Activate(window));
    sim.Char('q', wxMOD_CONTROL);
    const int status = kestrel.WaitForExit();
    EXPECT_TRUE(WIFEXITED(status));
    wxFileConfig stored(wxEmptyString, wxEmptyString, conf, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_GE(stored.ReadLong("MainFrame/SizeW", 0), 700);
    EXPECT_GE(stored.ReadLong("MainFrame/SizeH", 0), 500);
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}
