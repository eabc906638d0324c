#include "window/helpwindow.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/bookctrl.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include "window/framegeometry.h"
#include "window/frameplacement.h"
#include "runtime/languagecatalogs.h"
#include "runtime/languagefolder.h"
#include "runtime/programpath.h"
#include "runtime/settingsstore.h"

namespace {
const char* const kHelpBook = "kestrel.htb";
const char* const kHelpSettings = "Kestrel-help.conf";
const char* const kGeometryGroup = "HelpWindow";
// Room after the widest chapter title, and the most of the window the
// contents may take to show them whole.
const int kContentsGap = 8;
const int kMostContentsPercent = 45;
const int kLeastPanePixels = 150;

wxFileName BookFor(int language)
{
    // A translated book lives with the language's catalogs.
    const wxFileName translated =
        FindInLanguageFolder(LanguagesFolder(GetDataDir()), language, kHelpBook);
    if (translated.IsOk())
        return translated;
    return wxFileName(GetDataDir(), kHelpBook);
}
} // namespace

// The toolkit builds the help frame inside DisplayContents and shows it at
// once; this is the one moment to give it its geometry while still hidden.
class HelpWindow::PlacingController : public wxHtmlHelpController {
public:
    explicit PlacingController(HelpWindow& owner) : wxHtmlHelpController(wxHF_DEFAULT_STYLE), owner(owner) {}

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        owner.OnFrameCreated(frame);
        return frame;
    }

private:
    HelpWindow& owner;
};

HelpWindow::HelpWindow() : language(wxLANGUAGE_ENGLISH) {}

HelpWindow::~HelpWindow()
{
    Close();
}

void HelpWindow::SetLanguage(int newLanguage)
{
    Close();
    language = newLanguage;
}

wxHtmlHelpController* HelpWindow::Controller()
{
    if (controller == nullptr)
        Load();
    return controller;
}

void HelpWindow::Load()
{
    // The help window's size and fonts are its own business, not the
    // editor's settings.
    if (settings == nullptr) {
        settings = SettingsStore::OpenSideStore(kHelpSettings);
        // Read on first use, long after the start's report: say it now.
        SettingsStore::ReportSetAside();
    }
    controller = new PlacingController(*this);
    controller->UseConfig(settings);
    const wxFileName book = BookFor(language);
    // A missing book must not stop anything; the window then says so.
    if (book.FileExists()) {
        wxLogNull quiet;
        controller->Initialize(book.GetFullPath());
    }
}

void HelpWindow::Display(wxWindow* over)
{
    owner = over;
    Controller()->DisplayContents();
    ExpandChapters();
    WidenContents();
}

void HelpWindow::Close()
{
    if (controller == nullptr)
        return;
    SaveGeometry();
    controller->Quit();
    placement.reset();
    delete controller;
    controller = nullptr;
    // Read again with the next book, so that it sees the file as it is.
    SettingsStore::Discard(settings);
    settings = nullptr;
}

wxRect HelpWindow::DefaultRect(const wxRect& ownerRect)
{
    const wxRect work = FrameGeometry::WorkAreaFor(ownerRect);
    wxRect rect(0, 0, work.width * 2 / 3, work.height * 2 / 3);
    rect = rect.CentreIn(ownerRect);
    return FrameGeometry::Fit(rect, work);
}

void HelpWindow::OnFrameCreated(wxHtmlHelpFrame* frame)
{
    // Squeezed below what its panes need (the search page's column of
    // controls above all), its tool bar and lists get negative sizes and
    // GTK complains.
    wxSize minimum = FrameGeometry::MinimumSize();
    if (wxHtmlHelpWindow* window = frame->GetHelpWindow())
        minimum.IncTo(frame->ClientToWindowSize(window->GetEffectiveMinSize()));
    frame->SetMinSize(minimum);
    placement = std::make_unique<FramePlacement>(*frame);
    if (settings->HasEntry(wxString(kGeometryGroup) + "/IsMaximized")) {
        placement->Restore(*settings, kGeometryGroup);
    } else {
        const wxRect ownerRect = owner ? owner->GetScreenRect()
                                       : wxDisplay(0u).GetClientArea();
        placement->Place(DefaultRect(ownerRect));
    }
    LayOutBeforeShowing(frame);
    // Closed by the user or with the main window: either way the geometry
    // is kept for the next time.
    frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        SaveGeometry();
        event.Skip();
    });
}

void HelpWindow::LayOutBeforeShowing(wxWindow* window)
{
    // The toolkit creates the panes at a token size and lays them out only
    // after the first allocation; shown like that, the contents tree's
    // scroll bars get negative sizes.
    window->Layout();
    if (wxSplitterWindow* splitter = wxDynamicCast(window, wxSplitterWindow))
        splitter->UpdateSize();
    if (wxBookCtrlBase* book = wxDynamicCast(window, wxBookCtrlBase)) {
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            book->GetPage(i)->SetSize(book->GetClientSize());
    }
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            LayOutBeforeShowing(child);
}

void HelpWindow::SaveGeometry()
{
    if (controller == nullptr || controller->GetFrame() == nullptr || !placement)
        return;
    placement->Save(*settings, kGeometryGroup);
    wxLogNull quiet;
    settings->Flush();
}

void HelpWindow::ExpandChapters()
{
    wxHtmlHelpWindow* window = controller->GetHelpWindow();
    wxTreeCtrl* tree = window ? window->GetTreeCtrl() : nullptr;
    if (tree == nullptr || !tree->GetRootItem().IsOk())
        return;
    // The root is hidden; below it come the books, each with its first
    // page, and below that the chapters the reader looks for.
    const wxTreeItemId root = tree->GetRootItem();
    wxTreeItemIdValue books;
    for (wxTreeItemId book = tree->GetFirstChild(root, books); book.IsOk();
         book = tree->GetNextChild(root, books)) {
        tree->Expand(book);
        wxTreeItemIdValue pages;
        for (wxTreeItemId page = tree->GetFirstChild(book, pages); page.IsOk();
             page = tree->GetNextChild(book, pages))
            tree->Expand(page);
    }
}

void HelpWindow::WidenContents()
{
    wxHtmlHelpWindow* window = controller->GetHelpWindow();
    wxTreeCtrl* tree = window ? window->GetTreeCtrl() : nullptr;
    wxSplitterWindow* splitter = nullptr;
    for (wxWindow* child : window ? window->GetChildren() : wxWindowList())
        if (!splitter)
            splitter = wxDynamicCast(child, wxSplitterWindow);
    if (tree == nullptr || splitter == nullptr || !splitter->IsSplit())
        return;
    // The widest title as the tree lays it out, indentation included, and
    // room for the scroll bar that a long book brings.
    int right = 0;
    for (wxTreeItemId item = tree->GetFirstVisibleItem(); item.IsOk();
         item = tree->GetNextVisible(item)) {
        wxRect rect;
        if (tree->GetBoundingRect(item, rect, true))
            right = std::max(right, tree->CalcUnscrolledPosition(rect.GetTopRight()).x);
    }
    const int wanted = right + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, tree) + kContentsGap;
    const int missing = wanted - tree->GetClientSize().x;
    // The page keeps the larger part of the window.
    const int most = splitter->GetClientSize().x * kMostContentsPercent / 100;
    const int sash = splitter->GetSashPosition();
    // Never narrower than it was, nor while the window has no width yet.
    if (missing > 0 && most > sash)
        splitter->SetSashPosition(std::min(sash + missing, most));
    // The window is never made so narrow that the page beside the wider
    // contents is squeezed below its scroll bars.
    wxWindow* top = wxGetTopLevelParent(window);
    wxSize minimum = top->GetMinSize();
    minimum.IncTo(wxSize(top->GetSize().x - splitter->GetClientSize().x + splitter->GetSashPosition()
                             + splitter->GetSashSize() + kLeastPanePixels,
                         -1));
    top->SetMinSize(minimum);
}
