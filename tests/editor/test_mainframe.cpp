// The main window as a whole: first start, layout, shortcuts with the focus
// in the editor, help in the interface language, remembered geometry and
// recent files.
#include <gtest/gtest.h>

#include <wx/config.h>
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
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app.h"
#include "guitest.h"
#include "errorlist.h"
#include "mainframe.h"
#include "rebar.h"
#include "stc.h"

namespace {
// TearDown closes whatever frame still points to. A test that closes the window itself must
// therefore set frame to null, or the window would be closed twice.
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
        // Close sends the close event, and the window is deleted only while events run, hence the
        // wait. If the wait fails, frame keeps its value and TearDown tries again.
        frame->Close();
        ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }, 5000));
        frame = nullptr;
    }

    wxSplitterWindow* Splitter() const
    {
        // The cast is unchecked and relies on the editor being a direct child of the splitter.
        return static_cast<wxSplitterWindow*>(frame->GetEditor()->GetParent());
    }

    int ErrorListHeight() const { return frame->GetErrorList()->GetSize().y; }

    MainFrame* frame = nullptr;
    wxUIActionSimulator sim;
};

// The default text tells a key that is absent from one stored with an empty value.
wxString ReadString(const wxString& key)
{
    return wxConfigBase::Get()->Read(key, "<missing>");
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
    // Bar and panel together must fill the client height exactly, with no gap or overlap.
    EXPECT_EQ(frame->GetClientPanel()->GetSize().y,
              frame->GetClientSize().y - rebar->GetBarHeight());

    // The error list starts 120 pixels high, sash included.
    wxSplitterWindow* splitter = Splitter();
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(splitter->GetWindow1(), frame->GetEditor());
    // The sash counts towards the 120 pixels: if it were 5 wide, the list itself would be 115
    // high.
    EXPECT_EQ(ErrorListHeight() + splitter->GetSashSize(), 120);
    EXPECT_EQ(frame->GetErrorList()->GetColumnCount(), 2);

    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(frame->GetStatusBar()->GetId(), ID_STATUS_BAR);
}

TEST_F(MainFrameTest, ToolBarHasTheNineCommandsWithTransparentImages)
{
    frame = OpenMainFrame();
    wxToolBar* tools = wxDynamicCast(wxWindow::FindWindowByName("toolbar", frame), wxToolBar);
    ASSERT_TRUE(tools);
    // Separators take up positions too, so the nine commands and three separators make twelve
    // entries, and the index below runs over all of them.
    const int ids[] = {wxID_NEW,   wxID_OPEN, wxID_SAVE,  wxID_SEPARATOR, wxID_UNDO,
                       wxID_REDO,  wxID_SEPARATOR, wxID_CUT, wxID_COPY,  wxID_PASTE,
                       wxID_SEPARATOR, ID_ASSEMBLE};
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
        // The mask is what makes the background of the image transparent.
        EXPECT_TRUE(bitmap.GetMask()) << tool->GetLabel();
    }
}

TEST_F(MainFrameTest, EnlargingTheWindowGrowsTheEditorAndKeepsTheErrorList)
{
    frame = OpenMainFrame();
    const int listHeight = ErrorListHeight();
    const int editorHeight = frame->GetEditor()->GetSize().y;
    // The whole gain of 100 pixels must go to the editor, and the list must keep its height.
    frame->SetSize(frame->GetSize() + wxSize(0, 100));
    ASSERT_TRUE(WaitFor([&] { return frame->GetEditor()->GetSize().y == editorHeight + 100; }));
    EXPECT_EQ(ErrorListHeight(), listHeight);
}

TEST_F(MainFrameTest, MenuShortcutsWorkWithTheFocusInTheEditor)
{
    frame = OpenMainFrame();
    std::vector<int> received;
    // Handlers bound at run time are tried first, the latest before the others. This one does not
    // call Skip, so the frame's own commands never run: Ctrl+Q is recorded without closing the
    // window, and Ctrl+O opens no dialog.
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
        {WXK_F1, wxMOD_NONE, wxID_HELP},
    };
    for (const auto& shortcut : shortcuts) {
        received.clear();
        sim.Char(shortcut.key, shortcut.modifiers);
        EXPECT_TRUE(WaitFor([&] { return !received.empty(); }, 1000)) << shortcut.command;
        // Exactly one command may arrive. Ctrl+A and Ctrl+Shift+A differ only in a modifier, so a
        // mix-up between them would show here.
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
    // Bound for wxID_SAVE alone; the other commands keep their usual state.
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, wxID_SAVE);
    sim.Char('S', wxMOD_CONTROL);
    // There is no event to wait for when nothing should happen, so the test gives a wrong command
    // 200 ms to arrive.
    PumpEvents(200);
    EXPECT_EQ(saves, 0);
}

TEST_F(MainFrameTest, F1OpensTheHelpBookAndTheHelpWindowGoesWithTheFrame)
{
    const wxString dir = wxFileName::CreateTempFileName("kestrel-help");
    // The reserved name belongs to a file, which must make way for the folder.
    wxRemoveFile(dir);
    ASSERT_TRUE(wxMkdir(dir));
    const wxString project = dir + "/test.hhp";
    // A small help book: the project names its contents, its index and its only page. Each
    // temporary wxFFile closes at the end of its statement, so all four files are complete on disk
    // before AddBook reads them.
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
    // The main window and the help window make two.
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 2; }, 5000));
    CloseMainFrame(frame);
    frame = nullptr;
    // Closing the main window has to take the help window along, or one top-level window would
    // remain.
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
        // Init comes first because the book is chosen by the language this locale reports
        // afterwards.
        locale.Init(language, wxLOCALE_LOAD_DEFAULT);
        locale.AddCatalog("messages");
        wxGetApp().LoadHelpBook(locale.GetLanguage());
    }
    // This body runs before the member locale is destroyed, so the test's language is still in
    // force. The language is therefore taken from the application's own locale object.
    ~InterfaceLanguage() { wxGetApp().LoadHelpBook(wxGetApp().GetLocale().GetLanguage()); }

private:
    wxLocale locale;
};
}

TEST_F(MainFrameTest, F1OpensTheGuideInTheLanguageOfTheInterface)
{
    const wxString english = "Kestrel user guide";
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // without the break, the letter a would become part of \xad.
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
        // Set up before the window opens, so the window is built in this language. It ends with
        // the loop pass, after the window has closed, and the next case starts from the English
        // state.
        InterfaceLanguage language(c.language);
        frame = OpenMainFrame();
        sim.Char(WXK_F1);
        wxHtmlHelpController* help = wxGetApp().GetHelpController();
        // The controller may have no frame until the help is first shown, so the pointer is tested
        // before it is used.
        ASSERT_TRUE(WaitFor([&] { return help->GetFrame() && help->GetFrame()->IsShown(); }, 5000));
        wxHtmlWindow* page = help->GetFrame()->GetHelpWindow()->GetHtmlWindow();
        EXPECT_TRUE(WaitFor([&] { return page->GetOpenedPageTitle() == c.title; }, 5000))
            << page->GetOpenedPageTitle();
        const wxString opened = page->GetOpenedPage();
        EXPECT_TRUE(opened.Contains(c.book + "#zip:index.html")) << opened;
        // The English ending /kestrel.htb also matches /Lang/es/kestrel.htb, so the check above
        // would accept the Spanish book in an English case. This one rules that out: only a
        // Spanish title may come with a path through /Lang/.
        EXPECT_EQ(c.title == spanish, opened.Contains("/Lang/")) << opened;
        // The contents, read from the book's own table, are in its language.
        const wxHtmlHelpDataItems& contents = help->GetHelpData()->GetContentsArray();
        ASSERT_GE(contents.size(), 2u) << "the book, then its first page";
        EXPECT_EQ(c.title, contents[1].name);
        CloseMainFrame(frame);
        frame = nullptr;
        // The next pass opens a new frame and must not find windows of this one.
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
    // The default -2 differs from the stored value -1 that stands for no geometry, so a missing
    // key cannot pass for either.
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("MainFrame/PosX", -2), wanted.x);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("MainFrame/SizeH", -2), wanted.height);
    EXPECT_FALSE(wxConfigBase::Get()->ReadBool("MainFrame/IsMaximized", true));

    // The configuration is reset only in SetUp, so the second window reads what the first one
    // stored.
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
    // This close stores the normal rectangle. The later close, with the window maximised, must
    // change the flag and leave these numbers alone.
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
    // Leaving the maximised state must lead back to the rectangle from two windows earlier,
    // position 70, 40 and size 600 by 450.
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
    // Reading -1 and not the default -2 shows that the keys are there and hold the mark for no
    // geometry.
    for (const char* key : {"PosX", "PosY", "SizeW", "SizeH"})
        EXPECT_EQ(config->ReadLong(wxString("MainFrame/") + key, -2), -1) << key;
    EXPECT_TRUE(config->ReadBool("MainFrame/IsIconized", false));

    // The constructor alone must bring the window up minimised, as nothing here calls Show.
    frame = new MainFrame(nullptr);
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
    // The entries must be in the store before the window opens and reads them. The empty file3
    // ends the list, so file4 is ignored although it holds a path.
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
    // The menu items take consecutive identifiers, so the second file is wxID_FILE2.
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(wxID_FILE2));

    // Closing writes all nine keys back, empty ones included.
    CloseByUser();
    EXPECT_EQ(ReadString("file1"), "/tmp/newest.src");
    EXPECT_EQ(ReadString("file3"), "");
    // The test never wrote file9, so an empty value in place of the missing mark shows that
    // closing wrote the key.
    EXPECT_EQ(ReadString("file9"), "");
}
