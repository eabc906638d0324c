// The help window: the book is read only when help is asked for; the window
// opens centred on the main window at two thirds of the screen with the
// chapters listed, and comes back where the user left it, fitted to the
// screen, from its own settings file.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/app.h"
#include "guitest.h"
#include "window/helpwindow.h"
#include "window/mainframe.h"
#include "runtime/settingsstore.h"

namespace {

wxString HelpSettingsPath()
{
    return SettingsStore::FolderPath() + "/Kestrel-help.conf";
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (wxFileName::FileExists(HelpSettingsPath()))
            wxRemoveFile(HelpSettingsPath());
        // No stored main window geometry, which would take the window back
        // from where the test puts it; and the book of the interface
        // language, not yet read.
        ResetConfig();
        wxGetApp().LoadHelpBook(wxGetApp().GetLanguage());
        frame = OpenMainFrame();
        frame->SetSize(placed);
        ASSERT_TRUE(WaitFor([&] { return frame->GetRect() == placed; }, 5000));
    }
    void TearDown() override { CloseMainFrame(frame); }

    wxHtmlHelpFrame* OpenHelp()
    {
        frame->Raise();
        WaitFor([&] { return frame->IsActive(); });
        sim.Char(WXK_F1);
        wxHtmlHelpFrame* help = nullptr;
        WaitFor([&] {
            help = wxGetApp().IsHelpLoaded() ? wxGetApp().GetHelpController()->GetFrame() : nullptr;
            return help && help->IsShownOnScreen();
        }, 5000);
        return help;
    }

    // Waits until the window manager has put the help window at rect.
    static bool SettlesAt(wxHtmlHelpFrame* help, const wxRect& rect)
    {
        return WaitFor([&] { return help->GetRect() == rect; }, 5000);
    }

    const wxRect placed{420, 300, 700, 500};
    MainFrame* frame = nullptr;
    wxUIActionSimulator sim;
};

TEST_F(HelpWindowTest, BookIsReadOnlyWhenHelpIsAskedFor)
{
    EXPECT_FALSE(wxGetApp().IsHelpLoaded()) << "the main window came up without it";
    ASSERT_NE(nullptr, OpenHelp());
    EXPECT_TRUE(wxGetApp().IsHelpLoaded());
}

TEST_F(HelpWindowTest, OpensCentredOnTheMainWindowWithTheChaptersListed)
{
    wxHtmlHelpFrame* help = OpenHelp();
    ASSERT_NE(nullptr, help);
    const wxRect work = wxDisplay(wxDisplay::GetFromWindow(frame)).GetClientArea();
    const wxRect expected = HelpWindow::DefaultRect(placed);
    EXPECT_EQ(work.width * 2 / 3, expected.width);
    EXPECT_EQ(work.height * 2 / 3, expected.height);
    EXPECT_TRUE(SettlesAt(help, expected))
        << help->GetRect().x << "," << help->GetRect().y << " " << help->GetRect().width << "x"
        << help->GetRect().height;
    const wxPoint centre = expected.GetPosition() + expected.GetSize() / 2;
    const wxPoint mainCentre = placed.GetPosition() + placed.GetSize() / 2;
    EXPECT_LE(std::abs(centre.x - mainCentre.x), 1);
    // Fitted to the screen: moved up rather than hanging off the bottom.
    EXPECT_LE(expected.GetBottom(), work.GetBottom());

    // The book, its first page, and the chapters below it in sight.
    wxTreeCtrl* tree = help->GetHelpWindow()->GetTreeCtrl();
    wxTreeItemIdValue cookie;
    const wxTreeItemId book = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(book.IsOk());
    const wxTreeItemId first = tree->GetFirstChild(book, cookie);
    ASSERT_TRUE(first.IsOk());
    EXPECT_TRUE(tree->IsExpanded(book));
    EXPECT_TRUE(tree->IsExpanded(first));
    ASSERT_GT(tree->GetChildrenCount(first, false), 5u);
    EXPECT_TRUE(tree->IsVisible(tree->GetFirstChild(first, cookie)));
}

// At the window's first size, in either language: every chapter title in
// the contents is whole, and the guide's pictures fit beside them.
TEST_F(HelpWindowTest, ChapterTitlesShowWholeAndPicturesFitThePage)
{
    for (const int language : {int(wxLANGUAGE_ENGLISH), int(wxLANGUAGE_SPANISH)}) {
        SCOPED_TRACE(language == wxLANGUAGE_SPANISH ? "Spanish" : "English");
        wxGetApp().LoadHelpBook(language);
        wxHtmlHelpFrame* help = OpenHelp();
        ASSERT_NE(nullptr, help);
        ASSERT_TRUE(SettlesAt(help, HelpWindow::DefaultRect(placed)));
        PumpEvents(200);
        wxTreeCtrl* tree = help->GetHelpWindow()->GetTreeCtrl();
        int titles = 0;
        for (wxTreeItemId item = tree->GetFirstVisibleItem(); item.IsOk();
             item = tree->GetNextVisible(item)) {
            wxRect rect;
            ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
            EXPECT_LE(rect.GetRight(), tree->GetClientSize().x) << tree->GetItemText(item);
            ++titles;
        }
        EXPECT_GT(titles, 8);
        wxHtmlWindow* page = help->GetHelpWindow()->GetHtmlWindow();
        for (const char* name : {"assist.html", "checking.html"}) {
            wxGetApp().GetHelpController()->Display(name);
            ASSERT_TRUE(WaitFor([&] { return page->GetOpenedPage().EndsWith(name); }));
            PumpEvents(100);
            EXPECT_LE(page->GetVirtualSize().x, page->GetClientSize().x)
                << name << " is wider than its pane";
        }
        wxGetApp().GetHelp().Close();
        PumpEvents(100);
    }
    wxGetApp().LoadHelpBook(wxGetApp().GetLanguage());
}

TEST_F(HelpWindowTest, GeometryIsKeptInItsOwnFileAndFittedToTheScreen)
{
    wxHtmlHelpFrame* help = OpenHelp();
    ASSERT_NE(nullptr, help);
    // The opening geometry is pressed on the window manager for a while.
    ASSERT_TRUE(SettlesAt(help, HelpWindow::DefaultRect(placed)));
    PumpEvents(2700);
    const wxRect moved(60, 50, 640, 480);
    help->SetSize(moved);
    ASSERT_TRUE(SettlesAt(help, moved));
    help->Close();
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 1; }, 5000));
    {
        wxFileConfig stored(wxEmptyString, wxEmptyString, HelpSettingsPath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(moved.x, stored.ReadLong("HelpWindow/PosX", -2));
        EXPECT_EQ(moved.height, stored.ReadLong("HelpWindow/SizeH", -2));
        EXPECT_FALSE(wxConfigBase::Get()->HasGroup("HelpWindow")) << "not in the editor's file";
    }

    help = OpenHelp();
    ASSERT_NE(nullptr, help);
    EXPECT_TRUE(SettlesAt(help, moved));
    CloseMainFrame(frame);

    // A geometry stored on a larger screen comes back on this one.
    {
        wxFileConfig stored(wxEmptyString, wxEmptyString, HelpSettingsPath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        stored.Write("HelpWindow/PosX", 3000);
        stored.Write("HelpWindow/SizeW", 5000);
    }
    wxGetApp().LoadHelpBook(wxGetApp().GetLanguage());
    frame = OpenMainFrame();
    help = OpenHelp();
    ASSERT_NE(nullptr, help);
    const wxRect work = wxDisplay(wxDisplay::GetFromWindow(frame)).GetClientArea();
    EXPECT_TRUE(WaitFor([&] { return work.Contains(help->GetRect()); }, 5000))
        << help->GetRect().x << " " << help->GetRect().width;
}

TEST_F(HelpWindowTest, DraggedSmallItStopsWhereItsPanesStillFit)
{
    wxHtmlHelpFrame* help = OpenHelp();
    ASSERT_NE(nullptr, help);
    ASSERT_TRUE(SettlesAt(help, HelpWindow::DefaultRect(placed)));
    PumpEvents(2700);
    // The window manager's bottom right grip, dragged towards the top left
    // corner: the panes would get negative sizes well before that.
    const wxRect outer = help->GetScreenRect();
    sim.MouseMove(outer.GetBottomRight() - wxPoint(2, 2));
    sim.MouseDown();
    for (int step = 1; step <= 10; ++step) {
        sim.MouseMove(outer.GetBottomRight() - (outer.GetSize() - wxSize(40, 40)) * step / 10);
        PumpEvents(30);
    }
    sim.MouseUp();
    ASSERT_TRUE(WaitFor([&] { return help->GetSize() != outer.GetSize(); }, 3000))
        << "the drag did not resize the window";
    PumpEvents(300);
    const wxSize panes = help->GetHelpWindow()->GetEffectiveMinSize();
    EXPECT_GE(help->GetClientSize().x, panes.x);
    EXPECT_GE(help->GetClientSize().y, panes.y);
}

} // namespace
