// The main window as a whole: first start, layout, shortcuts with the focus
// in the editor, help in the interface language, remembered geometry and
// recent files; and, in English and in Spanish, the panes and status bar as
// a student first meets them: the lower pane's share of the height and the
// panel's width, both remembered when dragged, the panel's wrapped heading,
// stretching last column and tips of cut texts, a panel that hides without
// toolkit complaints, and status fields that hold their texts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/tokenzr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/app.h"
#include "guitest.h"
#include "assemble/errorlist.h"
#include "window/mainframe.h"
#include "check/microinstructionpanel.h"
#include "debug/machineview.h"
#include "debug/runcommands.h"
#include "bands/rebar.h"
#include "window/framegeometry.h"
#include "window/panesizes.h"
#include "spanishlocale.h"
#include "editing/stc.h"

namespace {
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetConfig(); }

    void TearDown() override
    {
        if (frame)
            CloseMainFrame(frame);
    }

    // Closes the window the way the user does, which stores its state.
    void CloseByUser()
    {
        frame->Close();
        ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }, 5000));
        frame = nullptr;
    }

    wxSplitterWindow* Splitter() const
    {
        return static_cast<wxSplitterWindow*>(frame->GetEditor()->GetParent());
    }

    int ErrorListHeight() const { return frame->GetErrorList()->GetSize().y; }

    MainFrame* frame = nullptr;
    wxUIActionSimulator sim;
};

wxString ReadString(const wxString& key)
{
    return wxConfigBase::Get()->Read(key, "<missing>");
}

// Whatever the process writes on standard error while it lives; GTK and
// pixman write their complaints there directly.
class StderrCapture {
public:
    StderrCapture() : path(wxFileName::CreateTempFileName("kestrel-stderr"))
    {
        fflush(stderr);
        saved = dup(2);
        const int fd = open(path.fn_str(), O_WRONLY | O_TRUNC);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture()
    {
        Stop();
        wxRemoveFile(path);
    }
    std::string Stop()
    {
        if (saved >= 0) {
            fflush(stderr);
            dup2(saved, 2);
            close(saved);
            saved = -1;
        }
        return ReadBytes(path);
    }

private:
    wxString path;
    int saved = -1;
};

class MainWindowLayout : public MainFrameTest {
protected:
    void TearDown() override
    {
        MainFrameTest::TearDown();
        ResetConfig();
    }

    void Open()
    {
        frame = OpenMainFrame();
        frame->SetAssemblerProgram(TARNIC_PATH);
    }

    wxSplitterWindow* Lower() const
    {
        return static_cast<wxSplitterWindow*>(panel()->GetParent());
    }
    MicroinstructionPanel* panel() const { return frame->GetMicroinstructionPanel(); }

    // The panel's part of the lower pane's width.
    double PanelShare() const
    {
        const int shared = Lower()->GetClientSize().x - Lower()->GetSashSize();
        return double(panel()->GetSize().x) / shared;
    }

    // The lower pane's part of the height the panes share.
    double LowerShare() const
    {
        const int shared = Splitter()->GetClientSize().y - Splitter()->GetSashSize();
        return double(Lower()->GetSize().y) / shared;
    }

    // Drags a splitter's sash by delta pixels with the real pointer.
    void DragSash(wxSplitterWindow* splitter, const wxPoint& delta)
    {
        const int middle = splitter->GetSashPosition() + splitter->GetSashSize() / 2;
        const wxPoint start = splitter->ClientToScreen(
            splitter->GetSplitMode() == wxSPLIT_VERTICAL
                ? wxPoint(middle, splitter->GetClientSize().y / 2)
                : wxPoint(splitter->GetClientSize().x / 2, middle));
        sim.MouseMove(start);
        PumpEvents(50);
        sim.MouseDown();
        PumpEvents(50);
        for (int step = 1; step <= 5; ++step) {
            sim.MouseMove(start + wxPoint(delta.x * step / 5, delta.y * step / 5));
            PumpEvents(30);
        }
        sim.MouseUp();
        PumpEvents(100);
    }

    void ShowProgram(const char* text)
    {
        frame->GetEditor()->SetText(text);
        frame->GetEditor()->GotoPos(frame->GetEditor()->PositionFromLine(1) + 2);
        ASSERT_TRUE(WaitFor([&] { return panel()->GetShownEntry() != nullptr; }, 5000));
    }

    // Opens the window in each language in turn and runs body on it.
    void InEachLanguage(const std::function<void(bool spanish)>& body)
    {
        for (const bool spanish : {false, true}) {
            SCOPED_TRACE(spanish ? "Spanish" : "English");
            std::unique_ptr<SpanishLocale> locale;
            if (spanish) {
                locale = std::make_unique<SpanishLocale>();
                ASSERT_TRUE(locale->loaded);
            }
            Open();
            body(spanish);
            CloseMainFrame(frame);
            frame = nullptr;
        }
    }
};

::testing::AssertionResult Near(double actual, double wanted, double tolerance)
{
    if (std::fabs(actual - wanted) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of "
                                         << wanted;
}

}

TEST_F(MainFrameTest, FirstStartShowsAnUntitledDocumentBelowTwoBandRows)
{
    frame = OpenMainFrame();
    EXPECT_EQ(frame->GetTitle(), "Kestrel - [Untitled]");
    EXPECT_FALSE(frame->IsMaximized());
    EXPECT_FALSE(frame->IsIconized());
    EXPECT_TRUE(frame->GetEditor()->HasFocus());

    wxRebar* rebar = frame->GetRebar();
    EXPECT_EQ(rebar->GetRowCount(), 2);
    EXPECT_EQ(rebar->GetBandRow(ID_MENU_BAND), 0);
    EXPECT_EQ(rebar->GetBandRow(ID_TOOL_BAND), 1);
    // The client area starts right below the bands and fills the rest.
    EXPECT_TRUE(WaitFor([&] { return frame->GetClientPanel()->GetPosition().y ==
                                     rebar->GetBarHeight(); }));
    EXPECT_EQ(frame->GetClientPanel()->GetSize().y,
              frame->GetClientSize().y - rebar->GetBarHeight());

    // The editor above, the error list below it.
    wxSplitterWindow* splitter = Splitter();
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(splitter->GetWindow1(), frame->GetEditor());
    EXPECT_GT(ErrorListHeight(), 120);
    EXPECT_EQ(frame->GetErrorList()->GetColumnCount(), 2);

    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(frame->GetStatusBar()->GetId(), ID_STATUS_BAR);
}

TEST_F(MainFrameTest, ToolBarHasTheFileEditAndRunCommandsWithTransparentImages)
{
    frame = OpenMainFrame();
    wxToolBar* tools = wxDynamicCast(wxWindow::FindWindowByName("toolbar", frame), wxToolBar);
    ASSERT_TRUE(tools);
    const int ids[] = {wxID_NEW,   wxID_OPEN, wxID_SAVE,  wxID_SEPARATOR, wxID_UNDO,
                       wxID_REDO,  wxID_SEPARATOR, wxID_CUT, wxID_COPY,  wxID_PASTE,
                       wxID_SEPARATOR, ID_ASSEMBLE, wxID_SEPARATOR, ID_RUN_CONTINUE, ID_RUN_PAUSE,
                       ID_RUN_STOP, wxID_SEPARATOR, ID_RUN_STEP, ID_RUN_STEP_OVER, ID_RUN_STEP_OUT,
                       ID_RUN_STEP_BACK, wxID_SEPARATOR, ID_RUN_TOGGLE_BREAKPOINT};
    ASSERT_EQ(tools->GetToolsCount(), WXSIZEOF(ids));
    for (size_t i = 0; i < WXSIZEOF(ids); ++i) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        if (ids[i] == wxID_SEPARATOR) {
            EXPECT_TRUE(tool->IsSeparator());
            continue;
        }
        EXPECT_EQ(tool->GetId(), ids[i]);
        EXPECT_EQ(tool->GetShortHelp(), tool->GetLabel());
        const wxBitmap bitmap = tool->GetNormalBitmap();
        ASSERT_TRUE(bitmap.IsOk()) << tool->GetLabel();
        EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16));
        EXPECT_TRUE(bitmap.GetMask()) << tool->GetLabel();
    }
}

TEST_F(MainFrameTest, EnlargingTheWindowGrowsTheEditorAndTheErrorListByTheirShares)
{
    frame = OpenMainFrame();
    const int listHeight = ErrorListHeight();
    const int editorHeight = frame->GetEditor()->GetSize().y;
    frame->SetSize(frame->GetSize() + wxSize(0, 100));
    ASSERT_TRUE(WaitFor([&] {
        return frame->GetEditor()->GetSize().y + ErrorListHeight()
            == editorHeight + listHeight + 100;
    }));
    const double share = double(listHeight) / (listHeight + editorHeight);
    EXPECT_NEAR(ErrorListHeight() - listHeight, 100 * share, 2);
}

TEST_F(MainFrameTest, MenuShortcutsWorkWithTheFocusInTheEditor)
{
    frame = OpenMainFrame();
    std::vector<int> received;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { received.push_back(event.GetId()); });
    // Every command counts as enabled here, whatever the document's state.
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); });
    ASSERT_TRUE(frame->GetEditor()->HasFocus());

    const struct {
        int key;
        int modifiers;
        int command;
    } shortcuts[] = {
        {'N', wxMOD_CONTROL, wxID_NEW},   {'O', wxMOD_CONTROL, wxID_OPEN},
        {'S', wxMOD_CONTROL, wxID_SAVE},  {'Q', wxMOD_CONTROL, wxID_EXIT},
        {'Z', wxMOD_CONTROL, wxID_UNDO},  {'Y', wxMOD_CONTROL, wxID_REDO},
        {'X', wxMOD_CONTROL, wxID_CUT},   {'C', wxMOD_CONTROL, wxID_COPY},
        {'V', wxMOD_CONTROL, wxID_PASTE}, {'A', wxMOD_CONTROL, ID_ASSEMBLE},
        {'A', wxMOD_CONTROL | wxMOD_SHIFT, wxID_SELECTALL},
        {'F', wxMOD_CONTROL, wxID_FIND},  {WXK_F3, wxMOD_NONE, ID_FIND_NEXT},
        {WXK_F3, wxMOD_SHIFT, ID_FIND_PREVIOUS}, {'H', wxMOD_CONTROL, wxID_REPLACE},
        {'G', wxMOD_CONTROL, ID_GOTO_LINE},
        {'G', wxMOD_CONTROL | wxMOD_SHIFT, ID_GOTO_LABEL}, {WXK_F12, wxMOD_NONE, ID_GOTO_DEFINITION},
        {WXK_F1, wxMOD_NONE, wxID_HELP},
    };
    for (const auto& shortcut : shortcuts) {
        received.clear();
        sim.Char(shortcut.key, shortcut.modifiers);
        EXPECT_TRUE(WaitFor([&] { return !received.empty(); }, 1000)) << shortcut.command;
        EXPECT_EQ(received, std::vector<int>{shortcut.command});
    }
    // The editor never saw those keys.
    EXPECT_EQ(frame->GetEditor()->GetText(), "");
}

TEST_F(MainFrameTest, ShortcutOfADisabledCommandDoesNothing)
{
    frame = OpenMainFrame();
    int saves = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++saves; }, wxID_SAVE);
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, wxID_SAVE);
    sim.Char('S', wxMOD_CONTROL);
    PumpEvents(200);
    EXPECT_EQ(saves, 0);
}

TEST_F(MainFrameTest, F1OpensTheHelpBookAndTheHelpWindowGoesWithTheFrame)
{
    const wxString dir = wxFileName::CreateTempFileName("kestrel-help");
    wxRemoveFile(dir);
    ASSERT_TRUE(wxMkdir(dir));
    const wxString project = dir + "/test.hhp";
    wxFFile(project, "w").Write("[OPTIONS]\nContents file=test.hhc\nIndex file=test.hhk\n"
                                "Title=Test book\nDefault topic=page.html\n\n[FILES]\npage.html\n");
    wxFFile(dir + "/test.hhc", "w").Write(
        "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Page\">"
        "<param name=\"Local\" value=\"page.html\"></object></ul>");
    wxFFile(dir + "/test.hhk", "w").Write("<ul></ul>");
    wxFFile(dir + "/page.html", "w").Write("<html><body>Help page</body></html>");
    ASSERT_TRUE(wxGetApp().GetHelpController()->AddBook(wxFileName(project)));

    frame = OpenMainFrame();
    sim.Char(WXK_F1);
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 2; }, 5000));
    CloseMainFrame(frame);
    frame = nullptr;
    EXPECT_TRUE(wxTopLevelWindows.empty());
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

namespace {
// The interface in another language as the application sets it up at
// start-up from the stored choice: locale, catalogs and the help book of
// that language. The English start-up state returns when it ends.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(int language)
    {
        // Without the system locale the toolkit warns, and still loads the
        // catalogs.
        wxLogNull quiet;
        locale.Init(language, wxLOCALE_LOAD_DEFAULT);
        locale.AddCatalog("messages");
        wxGetApp().LoadHelpBook(locale.GetLanguage());
    }
    ~InterfaceLanguage() { wxGetApp().LoadHelpBook(wxGetApp().GetLanguage()); }

private:
    wxLocale locale;
};
}

TEST_F(MainFrameTest, F1OpensTheGuideInTheLanguageOfTheInterface)
{
    const wxString english = "Kestrel user guide";
    const wxString spanish = wxString::FromUTF8("Gu\xc3\xad" "a del usuario de Kestrel");
    const struct {
        int language;
        wxString title;
        wxString book;
    } cases[] = {
        {wxLANGUAGE_SPANISH, spanish, "/Lang/es/kestrel.htb"},
        // A regional variant reads its language's book.
        {wxLANGUAGE_SPANISH_MEXICAN, spanish, "/Lang/es/kestrel.htb"},
        // A language without a book of its own falls back to English.
        {wxLANGUAGE_GERMAN, english, "/kestrel.htb"},
        {wxLANGUAGE_ENGLISH, english, "/kestrel.htb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxLocale::GetLanguageCanonicalName(c.language).ToStdString());
        InterfaceLanguage language(c.language);
        frame = OpenMainFrame();
        sim.Char(WXK_F1);
        wxHtmlHelpController* help = wxGetApp().GetHelpController();
        ASSERT_TRUE(WaitFor([&] { return help->GetFrame() && help->GetFrame()->IsShown(); }, 5000));
        wxHtmlWindow* page = help->GetFrame()->GetHelpWindow()->GetHtmlWindow();
        EXPECT_TRUE(WaitFor([&] { return page->GetOpenedPageTitle() == c.title; }, 5000))
            << page->GetOpenedPageTitle();
        const wxString opened = page->GetOpenedPage();
        EXPECT_TRUE(opened.Contains(c.book + "#zip:index.html")) << opened;
        EXPECT_EQ(c.title == spanish, opened.Contains("/Lang/")) << opened;
        // The contents, read from the book's own table, are in its language.
        const wxHtmlHelpDataItems& contents = help->GetHelpData()->GetContentsArray();
        ASSERT_GE(contents.size(), 2u) << "the book, then its first page";
        EXPECT_EQ(c.title, contents[1].name);
        CloseMainFrame(frame);
        frame = nullptr;
        EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }, 5000));
    }
}

TEST_F(MainFrameTest, NormalGeometryIsStoredAtCloseAndRestored)
{
    frame = OpenMainFrame();
    const wxRect wanted(60, 50, 640, 480);
    frame->SetSize(wanted);
    ASSERT_TRUE(WaitFor([&] { return frame->GetRect() == wanted; }, 5000)) << frame->GetRect().x;
    CloseByUser();
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("MainFrame/PosX", -2), wanted.x);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("MainFrame/SizeH", -2), wanted.height);
    EXPECT_FALSE(wxConfigBase::Get()->ReadBool("MainFrame/IsMaximized", true));

    frame = OpenMainFrame();
    EXPECT_TRUE(WaitFor([&] { return frame->GetRect() == wanted; }, 5000));
    EXPECT_FALSE(frame->IsMaximized());
}

TEST_F(MainFrameTest, MaximisedWindowOpensMaximisedAndKeepsItsNormalGeometry)
{
    frame = OpenMainFrame();
    const wxRect normal(70, 40, 600, 450);
    frame->SetSize(normal);
    ASSERT_TRUE(WaitFor([&] { return frame->GetRect() == normal; }, 5000));
    CloseByUser();

    frame = OpenMainFrame();
    frame->Maximize(true);
    ASSERT_TRUE(WaitFor([&] { return frame->IsMaximized(); }, 5000));
    CloseByUser();
    EXPECT_TRUE(wxConfigBase::Get()->ReadBool("MainFrame/IsMaximized", false));
    // The normal geometry of the earlier close is kept.
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("MainFrame/SizeW", -2), normal.width);

    frame = OpenMainFrame();
    EXPECT_TRUE(WaitFor([&] { return frame->IsMaximized(); }, 5000));
    frame->Maximize(false);
    EXPECT_TRUE(WaitFor([&] { return !frame->IsMaximized() && frame->GetRect() == normal; }, 5000))
        << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetRect().width
        << "x" << frame->GetRect().height;
}

TEST_F(MainFrameTest, MinimisedWindowStoresNoGeometryAndOpensMinimised)
{
    frame = OpenMainFrame();
    frame->Iconize(true);
    ASSERT_TRUE(WaitFor([&] { return frame->IsIconized(); }, 5000));
    CloseByUser();
    wxConfigBase* config = wxConfigBase::Get();
    for (const char* key : {"PosX", "PosY", "SizeW", "SizeH"})
        EXPECT_EQ(config->ReadLong(wxString("MainFrame/") + key, -2), -1) << key;
    EXPECT_TRUE(config->ReadBool("MainFrame/IsIconized", false));

    frame = new MainFrame(nullptr, wxGetApp().GetHelp(), wxGetApp().GetLanguage());
    EXPECT_TRUE(WaitFor([&] { return frame->IsIconized(); }, 5000));
    // Restoring lays the window out again.
    frame->Iconize(false);
    EXPECT_TRUE(WaitFor([&] { return !frame->IsIconized() && frame->IsActive(); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return frame->GetClientPanel()->GetPosition().y ==
                                     frame->GetRebar()->GetBarHeight(); }));
}

TEST_F(MainFrameTest, RecentFilesComeFromTheStoreUpToTheFirstEmptyEntry)
{
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("file1", "/tmp/newest.src");
    config->Write("file2", "/tmp/older.src");
    config->Write("file3", "");
    config->Write("file4", "/tmp/ignored.src");
    frame = OpenMainFrame();

    wxFileHistory& history = frame->GetFileHistory();
    ASSERT_EQ(history.GetCount(), 2u);
    EXPECT_EQ(history.GetHistoryFile(0), "/tmp/newest.src");
    EXPECT_EQ(history.GetHistoryFile(1), "/tmp/older.src");
    wxMenuItem* recent = frame->GetMenuBar()->FindItem(ID_RECENT_FILES);
    ASSERT_TRUE(recent && recent->IsSubMenu());
    EXPECT_EQ(recent->GetSubMenu()->GetMenuItemCount(), 2u);
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(wxID_FILE2));

    // Closing writes all nine keys back, empty ones included.
    CloseByUser();
    EXPECT_EQ(ReadString("file1"), "/tmp/newest.src");
    EXPECT_EQ(ReadString("file3"), "");
    EXPECT_EQ(ReadString("file9"), "");
}

TEST_F(MainWindowLayout, LowerPaneKeepsItsShareAtEverySizeAndADraggedShareIsRemembered)
{
    Open();
    const double tolerance = 2.0 / Splitter()->GetClientSize().y;

    // The divider dragged down by 80 pixels: the new share holds as the
    // window shrinks and when it is maximised.
    const wxRect placed(40, 40, 900, 700);
    frame->SetSize(placed);
    ASSERT_TRUE(WaitFor([&] { return frame->GetRect() == placed; }, 5000));
    PumpEvents(200);
    const int before = Lower()->GetSize().y;
    DragSash(Splitter(), wxPoint(0, 80));
    EXPECT_TRUE(WaitFor([&] { return std::abs(Lower()->GetSize().y - (before - 80)) <= 2; }))
        << Lower()->GetSize().y;
    const double dragged = LowerShare();
    frame->SetSize(placed.x, placed.y, placed.width, placed.height - 120);
    ASSERT_TRUE(WaitFor([&] { return Lower()->GetSize().y < before - 80 - 30; }))
        << frame->GetSize().y << ": " << Lower()->GetSize().y;
    EXPECT_TRUE(Near(LowerShare(), dragged, tolerance));
    const int normal = Lower()->GetSize().y;
    frame->Maximize(true);
    ASSERT_TRUE(WaitFor([&] { return frame->IsMaximized() && Lower()->GetSize().y > normal + 50; },
                        5000));
    PumpEvents(100);
    EXPECT_TRUE(Near(LowerShare(), dragged, tolerance)) << LowerShare();

    // The panel's share of the width, dragged too, and both kept for the
    // next start.
    const int panelBefore = panel()->GetSize().x;
    DragSash(Lower(), wxPoint(-60, 0));
    ASSERT_TRUE(WaitFor([&] { return std::abs(panel()->GetSize().x - (panelBefore + 60)) <= 2; }))
        << panel()->GetSize().x;
    const double widthTolerance = 2.0 / Lower()->GetClientSize().x;
    const double panelShare = PanelShare();
    CloseByUser();
    EXPECT_TRUE(
        Near(wxConfigBase::Get()->ReadDouble("MainFrame/LowerPaneShare", -1), dragged, tolerance));
    EXPECT_TRUE(Near(wxConfigBase::Get()->ReadDouble("MainFrame/PanelShare", -1), panelShare,
                     widthTolerance));

    Open();
    EXPECT_TRUE(WaitFor([&] { return Near(LowerShare(), dragged, tolerance); })) << LowerShare();
    EXPECT_TRUE(Near(PanelShare(), panelShare, 2.0 / Lower()->GetClientSize().x));
    const int panelWidth = panel()->GetSize().x;
    // Hidden and shown again, at the same width.
    for (int i = 0; i < 2; ++i) {
        wxCommandEvent toggle(wxEVT_MENU, ID_MICROINSTRUCTION);
        frame->ProcessWindowEvent(toggle);
    }
    EXPECT_EQ(panel()->GetSize().x, panelWidth);
}

// Shares, not pixels: a panel made wide in a large window left the error
// list a sliver at 640x480, and a maximised window did not widen it.
TEST_F(MainWindowLayout, ErrorListAndPanelShareTheWidthAtEverySize)
{
    InEachLanguage([&](bool) {
        const wxRect area = wxDisplay().GetClientArea();
        frame->SetSize(wxRect(area.x + 20, area.y + 20, 1000, 700));
        ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == wxSize(1000, 700); }, 5000));
        PumpEvents(100);
        // As wide as the user may make it.
        DragSash(Lower(), wxPoint(-Lower()->GetClientSize().x, 0));
        const double share = PanelShare();
        EXPECT_TRUE(Near(share, PaneSizes::kMaxPanelShare, 0.01));
        auto bothReadable = [&] {
            const int width = Lower()->GetClientSize().x;
            return Near(PanelShare(), share, 3.0 / width)
                && frame->GetErrorList()->GetSize().x >= PaneSizes::kMinPanelShare * width - 3;
        };
        for (const wxSize size : {wxSize(640, 480), wxSize(1000, 700)}) {
            frame->SetSize(wxRect(wxPoint(area.x + 20, area.y + 20), size));
            EXPECT_TRUE(WaitFor([&] { return frame->GetSize() == size && bothReadable(); }, 5000))
                << size.x << "x" << size.y << ": panel " << panel()->GetSize().x << " of "
                << Lower()->GetClientSize().x;
        }
        const int normalPanel = panel()->GetSize().x;
        frame->Maximize(true);
        EXPECT_TRUE(WaitFor([&] {
            return frame->IsMaximized() && panel()->GetSize().x > normalPanel + 100 && bothReadable();
        }, 5000)) << "maximised: panel " << panel()->GetSize().x << " of "
                  << Lower()->GetClientSize().x;
        frame->Maximize(false);
        PumpEvents(200);
    });
}

TEST_F(MainWindowLayout, CutErrorMessageShowsWholeInATipAtEverySize)
{
    InEachLanguage([&](bool) {
        ErrorList* list = frame->GetErrorList();
        const wxString message = wxString::FromUTF8(
            "Combinación de operandos incorrecta, el bus de la ALU no llega al registro destino "
            "por ningún puerto de los dos");
        wxArrayString lines;
        lines.push_back("error:7:" + message);
        list->ShowErrors(lines, 0);
        const wxRect area = wxDisplay().GetClientArea();
        for (const bool maximised : {false, true}) {
            if (maximised) {
                frame->Maximize(true);
                ASSERT_TRUE(WaitFor([&] { return frame->IsMaximized(); }, 5000));
            } else {
                frame->SetSize(wxRect(area.x + 20, area.y + 20, 640, 480));
                ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == wxSize(640, 480); }, 5000));
            }
            PumpEvents(200);
            // The message column takes the rest of the list's width.
            EXPECT_NEAR(list->GetColumnWidth(0) + list->GetColumnWidth(1),
                        list->GetClientSize().x, 1);
            wxRect cell;
            ASSERT_TRUE(list->GetSubItemRect(0, 1, cell));
            wxWindow* rows = list->GetTargetWindow();
            const bool cut = list->GetTextExtent(message).x > list->GetColumnWidth(1);
            sim.MouseMove(list->ClientToScreen(cell.GetPosition() + wxPoint(20, cell.height / 2)));
            EXPECT_TRUE(WaitFor([&] { return rows->GetToolTipText() == (cut ? message : ""); }))
                << "maximised " << maximised << ": " << rows->GetToolTipText() ;
            // The line number fits: no tip.
            sim.MouseMove(list->ClientToScreen(wxPoint(5, cell.y + cell.height / 2)));
            EXPECT_TRUE(WaitFor([&] { return rows->GetToolTipText().empty(); }));
            if (!maximised) {
                EXPECT_TRUE(cut) << "at 640x480";
            }
        }
        frame->Maximize(false);
        PumpEvents(200);
    });
}

// At the first start the lower pane holds the panel's heading and all of
// its rows, whatever the language, and the text keeps the larger part.
TEST_F(MainWindowLayout, FirstStartShowsEveryRowOfThePanel)
{
    InEachLanguage([&](bool) {
        ShowProgram("program p\nr1 = r1 + 0, lsr\nend\n");
        PumpEvents(100);
        wxListCtrl* fields = panel()->GetFieldList();
        ASSERT_EQ(fields->GetItemCount(), 15);
        EXPECT_GE(fields->GetCountPerPage(), 15);
        wxRect last;
        ASSERT_TRUE(fields->GetItemRect(14, last));
        EXPECT_LE(last.GetBottom(), fields->GetClientSize().y);
        EXPECT_GT(frame->GetEditor()->GetSize().y, Lower()->GetSize().y * 2 / 3);
        EXPECT_EQ(frame->GetSize(), FrameGeometry::DefaultSize());
    });
}

TEST_F(MainWindowLayout, PanelTextsShowWholeInEnglishAndInSpanish)
{
    InEachLanguage([&](bool spanish) {
        wxStaticText* heading = panel()->GetHeadingControl();
        wxListCtrl* fields = panel()->GetFieldList();

        // Headings wrap within the panel, and none of their words is lost.
        auto headingShowsWhole = [&] {
            const wxString shown = heading->GetLabel();
            wxString joined = shown;
            joined.Replace("\n", " ");
            EXPECT_EQ(joined, panel()->GetHeading());
            EXPECT_LE(heading->GetPosition().x + heading->GetSize().x, panel()->GetClientSize().x);
            for (const wxString& line : wxStringTokenize(shown, "\n"))
                EXPECT_LE(heading->GetTextExtent(line).x, heading->GetSize().x) << line;
            EXPECT_GE(heading->GetSize().y, heading->GetCharHeight() * int(1 + shown.Freq('\n')));
        };
        // As the window opened.
        headingShowsWhole();
        frame->GetEditor()->SetText("program p\nr1 = r1 + (\nend\n");
        ASSERT_TRUE(WaitFor([&] {
            return panel()->GetState() == MicroinstructionPanel::State::SecondPassStopped;
        }, 5000));
        PumpEvents(50);
        headingShowsWhole();
        wxCommandEvent toggle(wxEVT_MENU, ID_CHECK_WHILE_TYPING);
        frame->ProcessWindowEvent(toggle);
        PumpEvents(50);
        ASSERT_EQ(panel()->GetState(), MicroinstructionPanel::State::Off);
        headingShowsWhole();
        frame->ProcessWindowEvent(toggle);

        // The shifting destination's meaning, at the last column's end.
        ShowProgram("program p\nr1 = r1 + 0, lsr\nend\n");
        PumpEvents(50);
        const int last = fields->GetColumnCount() - 1;
        auto columnsFill = [&] {
            int total = 0;
            for (int column = 0; column <= last; ++column)
                total += fields->GetColumnWidth(column);
            return std::abs(total - fields->GetClientSize().x) <= 1;
        };
        EXPECT_TRUE(columnsFill());
        long shifted = -1;
        for (long item = 0; item < fields->GetItemCount(); ++item)
            if (fields->GetItemText(item, last).Contains(spanish ? "derecha" : "right"))
                shifted = item;
        ASSERT_GE(shifted, 0);

        // Narrowed until the meaning no longer fits: its tip shows it whole.
        DragSash(Lower(), wxPoint(panel()->GetSize().x - 300, 0));
        ASSERT_TRUE(WaitFor([&] { return panel()->GetSize().x < 320 && columnsFill(); }));
        const wxString meaning = fields->GetItemText(shifted, last);
        ASSERT_GT(fields->GetTextExtent(meaning).x, fields->GetColumnWidth(last));
        wxRect cell;
        ASSERT_TRUE(fields->GetSubItemRect(shifted, last, cell));
        wxWindow* rows = panel()->GetRowsWindow();
        // The list gives cells in its own coordinates, header included.
        sim.MouseMove(fields->ClientToScreen(cell.GetPosition() + wxPoint(20, cell.height / 2)));
        EXPECT_TRUE(WaitFor([&] { return rows->GetToolTipText() == meaning; }))
            << rows->GetToolTipText();
        // A value that fits has no tip.
        wxRect value;
        ASSERT_TRUE(fields->GetSubItemRect(shifted, 2, value));
        sim.MouseMove(fields->ClientToScreen(value.GetPosition() + wxPoint(5, value.height / 2)));
        EXPECT_TRUE(WaitFor([&] { return rows->GetToolTipText().empty(); }));
    });
}

TEST_F(MainWindowLayout, StartingAndHidingAndShowingThePanelLeaveTheToolkitSilent)
{
    StderrCapture capture;
    Open();
    ShowProgram("program p\nr1 = r1 + 0, lsr\nend\n");
    for (int i = 0; i < 6; ++i) {
        wxCommandEvent toggle(wxEVT_MENU, ID_MICROINSTRUCTION);
        frame->ProcessWindowEvent(toggle);
        PumpEvents(150);
    }
    const std::string said = capture.Stop();
    EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
    EXPECT_EQ(said.find("pixman"), std::string::npos) << said;
    EXPECT_TRUE(panel()->IsShownOnScreen());
}

// A note as long as a failed check's, with the folder's name and the
// system's words: whole in its field at the default size, the other fields
// giving up their spare room, and whole in the bar's tip where even that
// is not enough; the fields get their room back when the note goes.
TEST_F(MainWindowLayout, LongNoteTakesTheRoomItNeedsWithTheWholeTextInATip)
{
    InEachLanguage([&](bool spanish) {
        const wxString missing = "/tmp/kestrel-check-4dG7qZ/missing";
        wxString savedTmp;
        const bool hadTmp = wxGetEnv("TMPDIR", &savedTmp);
        wxSetEnv("TMPDIR", missing);
        frame->GetEditor()->SetText("program p\nnop\nend\n");
        wxStatusBar* bar = frame->GetStatusBar();
        ASSERT_TRUE(WaitFor([&] { return bar->GetStatusText(0).Contains(missing); }, 5000));
        if (hadTmp)
            wxSetEnv("TMPDIR", savedTmp);
        else
            wxUnsetEnv("TMPDIR");
        const wxString note = bar->GetStatusText(0);
        auto shownWhole = [&] {
            wxRect field;
            return bar->GetFieldRect(0, field) && bar->GetTextExtent(note).x + 4 <= field.width;
        };
        // In English it fits once the other fields give up their spare room;
        // the Spanish words need more than the whole bar.
        if (spanish) {
            EXPECT_TRUE(WaitFor([&] { return bar->GetToolTipText() == note; })) << note;
        } else {
            EXPECT_TRUE(WaitFor(shownWhole)) << note;
            EXPECT_TRUE(bar->GetToolTipText().empty());
        }
        for (int field : {1, 2}) {
            wxRect rect;
            ASSERT_TRUE(bar->GetFieldRect(field, rect));
            const int room = rect.width - (field == 2 ? bar->GetSize().y : 0);
            EXPECT_LE(bar->GetTextExtent(bar->GetStatusText(field)).x + 4, room)
                << bar->GetStatusText(field);
        }
        const wxRect area = wxDisplay().GetClientArea();
        frame->SetSize(wxRect(area.x + 20, area.y + 20, 640, 480));
        ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == wxSize(640, 480); }, 5000));
        EXPECT_TRUE(WaitFor([&] { return bar->GetToolTipText() == note; })) << note;
        EXPECT_FALSE(shownWhole());

        // Checked again in a folder that is there: the note and the tip go.
        frame->GetEditor()->AppendText(" ");
        ASSERT_TRUE(WaitFor([&] { return bar->GetStatusText(0).empty(); }, 5000));
        EXPECT_TRUE(WaitFor([&] { return bar->GetToolTipText().empty(); }));
        EXPECT_EQ(bar->GetTextExtent(
                      wxString::Format(_("Line %d, Column %d"), 9999999, 99999)).x + 4 <=
                      bar->GetStatusWidth(1), true);
    });
}

// The pointer moved into the text and resting there changes nothing on the
// screen but the caret's blinking: the editor must not repaint otherwise
// (GTK's fading scroll indicators made it repaint at every frame for a
// second).
TEST_F(MainWindowLayout, EditorDoesNotRepaintWhileThePointerRests)
{
    InEachLanguage([&](bool) {
        Stc* editor = frame->GetEditor();
        editor->SetText("program p\nnop;\nhalt\nend\n");
        PumpEvents(1000);
        int paints = 0;
        editor->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        const wxRect text = editor->GetScreenRect();
        for (const wxPoint& rest : {wxPoint(text.width / 2, text.height / 2),
                                    wxPoint(text.width - 4, text.height / 2)}) {
            sim.MouseMove(text.GetPosition() + rest - wxPoint(10, 10));
            PumpEvents(30);
            sim.MouseMove(text.GetPosition() + rest);
            PumpEvents(100);
            paints = 0;
            PumpEvents(1000);
            // The caret blinks twice a second.
            EXPECT_LE(paints, 4) << "at " << rest.x << "," << rest.y;
        }
    });
}

TEST_F(MainWindowLayout, StatusFieldsHoldTheirLongestTextsInEnglishAndInSpanish)
{
    InEachLanguage([&](bool) {
        Stc* editor = frame->GetEditor();
        wxString text;
        for (int line = 0; line < 10500; ++line)
            text += "        nop;\n";
        editor->SetText(text);
        editor->GotoPos(editor->PositionFromLine(10499) + 7);
        wxStatusBar* bar = frame->GetStatusBar();
        ASSERT_TRUE(WaitFor([&] { return bar->GetStatusText(1).Contains("10499"); }));
        for (const bool overtype : {false, true}) {
            editor->SetOvertype(overtype);
            ASSERT_TRUE(WaitFor([&] {
                return bar->GetStatusText(2) == (overtype ? _("Overwrite") : _("Insert")); }));
            for (int field : {1, 2}) {
                wxRect rect;
                ASSERT_TRUE(bar->GetFieldRect(field, rect));
                // The last field also holds the size grip.
                const int room = rect.width - (field == 2 ? bar->GetSize().y : 0);
                EXPECT_LE(bar->GetTextExtent(bar->GetStatusText(field)).x + 4, room)
                    << bar->GetStatusText(field);
            }
        }
    });
}

// The machine view's width beside the error list is a share like the
// others: dragged, kept at the close, and found again at the next start;
// at every start it is held to what leaves the error list some room.
TEST_F(MainWindowLayout, MachineViewKeepsItsShareBetweenStarts)
{
    Open();
    auto step = [&] {
        frame->GetEditor()->SetFocus();
        frame->GetEditor()->SetText("program p\nr1 = 7;\nhalt\nend\n");
        sim.Char(WXK_F11);
        ASSERT_TRUE(WaitFor([&] { return frame->GetMachineView()->IsShownOnScreen(); }, 5000));
        PumpEvents(200);
    };
    // The machine view shares its pane with the history below it.
    auto pane = [&] { return frame->GetMachineView()->GetParent(); };
    auto machineShare = [&] {
        wxSplitterWindow* beside = static_cast<wxSplitterWindow*>(pane()->GetParent());
        return double(pane()->GetSize().x) / (beside->GetClientSize().x - beside->GetSashSize());
    };
    step();
    const double fitted = machineShare();
    wxSplitterWindow* beside = static_cast<wxSplitterWindow*>(pane()->GetParent());
    DragSash(beside, wxPoint(40, 0));
    const double dragged = machineShare();
    EXPECT_LT(dragged, fitted - 0.03);
    frame->GetEditor()->SetSavePoint();
    CloseByUser();
    EXPECT_TRUE(Near(wxConfigBase::Get()->ReadDouble("MainFrame/MachineShare", -1), dragged, 0.01));

    Open();
    step();
    EXPECT_TRUE(Near(machineShare(), dragged, 0.01)) << machineShare();
    CloseMainFrame(frame);
    frame = nullptr;

    // Stored values out of bounds come back within them.
    for (const auto& [stored, restored] : std::vector<std::pair<double, double>>{
             {5.0, PaneSizes::kMaxMachineShare}, {-2.0, PaneSizes::kMinMachineShare},
             {0.01, PaneSizes::kMinMachineShare}, {0.5, 0.5}}) {
        wxConfigBase::Get()->Write("MainFrame/MachineShare", stored);
        PaneSizes sizes;
        sizes.Read(*wxConfigBase::Get(), "MainFrame");
        EXPECT_DOUBLE_EQ(sizes.machineShare, restored) << stored;
    }
    wxConfigBase::Get()->Write("MainFrame/MachineShare", wxString("wide"));
    PaneSizes sizes;
    sizes.Read(*wxConfigBase::Get(), "MainFrame");
    EXPECT_LT(sizes.machineShare, 0) << "not a number: the view takes the width it asks for";
}
