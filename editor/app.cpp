#include "app.h"

#include <clocale>
#include <cstring>
#include <iostream>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>

#include "commandline.h"
#include "inplacebackup.h"
#include "languagefolder.h"
#include "mainframe.h"
#include "programpath.h"
#include "settingsstore.h"

namespace {
const char* const kHelpBook = "kestrel.htb";
const char* const kCatalogFolder = "Lang";
const char* const kHelpSettings = "Kestrel-help.conf";
}

bool App::OnInit()
{
    PrepareRuntime();
    // After the locale, so that --help answers in the interface language.
    CommandLine commandLine;
    commandLine.Parse(argv.GetArguments(), std::cout, std::cerr);
    if (!commandLine.ShouldRun()) {
        earlyExitCode = commandLine.GetExitCode();
        return true;
    }
    MainFrame* frame = new MainFrame(nullptr);
    frame->Show(true);
    SettingsStore::ReportSetAside();
    // Before any file is opened: the one to open may be the damaged one.
    InPlaceBackup::OfferRestore(frame);
    if (!commandLine.GetFile().empty())
        frame->OpenStartupFile(commandLine.GetFile());
    return true;
}

int App::OnRun()
{
    if (earlyExitCode >= 0)
        return earlyExitCode;
    return wxApp::OnRun();
}

int App::OnExit()
{
    delete helpController;
    helpController = nullptr;
    SettingsStore::Discard(helpSettings);
    helpSettings = nullptr;
    SettingsStore::Close();
    return wxApp::OnExit();
}

void App::PrepareRuntime()
{
    // There are no common controls to register here; the band area is our own.
    SetVendorName("Droslin");
    SetAppName("Kestrel");
    SettingsStore::Open();
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxZipFSHandler);
    // The help window's texts come from the catalogs: locale first.
    InitLocale();
    LoadHelpBook(locale.GetLanguage());
}

wxFileName App::HelpBookFor(int language)
{
    // A translated book lives with the language's catalogs.
    const wxFileName translated =
        FindInLanguageFolder(GetDataDir() + "/" + kCatalogFolder, language, kHelpBook);
    if (translated.IsOk())
        return translated;
    return wxFileName(GetDataDir(), kHelpBook);
}

void App::LoadHelpBook(int language)
{
    if (helpController) {
        helpController->Quit();
        delete helpController;
    }
    helpController = new wxHtmlHelpController(wxHF_DEFAULT_STYLE);
    // The help window's size and fonts are its own business, not the
    // editor's settings.
    if (helpSettings == nullptr)
        helpSettings = SettingsStore::OpenSideStore(kHelpSettings);
    helpController->UseConfig(helpSettings);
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
    wxLocale::AddCatalogLookupPathPrefix(GetDataDir() + "/" + kCatalogFolder);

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
