#include "app.h"

#include <clocale>
#include <cstring>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "languagefolder.h"
#include "mainframe.h"
#include "programpath.h"

namespace {
const char* const kHelpBook = "kestrel.htb";
const char* const kCatalogFolder = "Lang";
}

bool App::OnInit()
{
    PrepareRuntime();
    MainFrame* frame = new MainFrame(nullptr);
    frame->Show(true);
    return true;
}

int App::OnExit()
{
    delete helpController;
    helpController = nullptr;
    return wxApp::OnExit();
}

void App::PrepareRuntime()
{
    // There are no common controls to register here; the band area is our own.
    SetVendorName("Droslin");
    SetAppName("Kestrel");
    // Settings belong under the user's XDG config folder, not in a dot file.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // The store writes its file there but does not create the folder, and a
    // new account may not have one yet: the settings would be lost.
    const wxString configDir = wxStandardPaths::Get().GetUserConfigDir();
    if (!wxFileName::DirExists(configDir))
        wxFileName::Mkdir(configDir, 0700, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxZipFSHandler);
    // The help window's texts come from the catalogs: locale first.
    InitLocale();
    LoadHelpBook(locale.GetLanguage());
}

wxFileName App::HelpBookFor(int language)
{
    // A translated book lives with the language's catalogs.
    wxFileName catalogs(GetProgramPath());
    catalogs.AppendDir(kCatalogFolder);
    const wxFileName translated =
        FindInLanguageFolder(catalogs.GetPath(wxPATH_GET_VOLUME), language, kHelpBook);
    if (translated.IsOk())
        return translated;
    wxFileName book(GetProgramPath());
    book.SetFullName(kHelpBook);
    return book;
}

void App::LoadHelpBook(int language)
{
    if (helpController) {
        helpController->Quit();
        delete helpController;
    }
    helpController = new wxHtmlHelpController(wxHF_DEFAULT_STYLE);
    const wxFileName book = HelpBookFor(language);
    // A missing book must not stop start-up; F1 reports it when asked.
    if (book.FileExists()) {
        wxLogNull quiet;
        helpController->Initialize(book.GetFullPath());
    }
}

void App::TranslateToolkitTexts(int language)
{
    // GTK draws its own buttons and file dialogs with the system's gettext,
    // which follows LANGUAGE, but ignores it under the plain C locale that a
    // machine without the language's system locale leaves us in.
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
    if (info == nullptr || language == wxLANGUAGE_ENGLISH)
        return;
    wxSetEnv("LANGUAGE", info->CanonicalName.BeforeFirst('_'));
    const char* messages = setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || strcmp(messages, "C") == 0 || strcmp(messages, "POSIX") == 0)
        setlocale(LC_MESSAGES, "C.UTF-8");
}

void App::InitLocale()
{
    wxFileName catalogs(GetProgramPath());
    catalogs.AppendDir(kCatalogFolder);
    wxLocale::AddCatalogLookupPathPrefix(catalogs.GetPath(wxPATH_GET_VOLUME));

    long lang = 0;
    // Without the system locale for the language, wxLocale warns in a modal
    // box although the catalogs load fine; start-up must never block on it.
    wxLogNull quiet;
    if (wxConfigBase::Get()->Read("lang", &lang)) {
        locale.Init(static_cast<int>(lang), wxLOCALE_LOAD_DEFAULT);
        locale.AddCatalog("messages");
        TranslateToolkitTexts(locale.GetLanguage());
    } else {
        locale.Init(wxLANGUAGE_ENGLISH, wxLOCALE_LOAD_DEFAULT);
    }
}
