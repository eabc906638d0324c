#include "app/app.h"

#include <clocale>
#include <cstring>
#include <iostream>
#include <memory>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/fs_zip.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/timer.h>

#include "app/commandline.h"
#include "window/dialogplacement.h"
#include "runtime/fontwarmup.h"
#include "runtime/languagecatalogs.h"
#include "files/inplacebackup.h"
#include "window/mainframe.h"
#include "runtime/programpath.h"
#include "runtime/resources.h"
#include "files/safefilewriter.h"
#include "runtime/settingsstore.h"

namespace {
const int kMessageHoldMs = 2000;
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
    // Only now: the font thread reads the environment and the locale (and
    // decoding converts texts by the locale), and the toolkit changes both
    // while it starts (a variable added to the environment can free the
    // table under the reader). The window's theme still takes long enough
    // to hide the fonts and the decoding.
    FontWarmup::Start();
    StartDecodingResources();
    MainFrame* frame = new MainFrame(nullptr, help, GetLanguage());
    frame->Show(true);
    HoldMessagesUntilPlaced(frame);
    SettingsStore::ReportSetAside();
    // Before any file is opened: the one to open may be the damaged one.
    InPlaceBackup::OfferRestore(frame);
    if (!commandLine.GetFile().empty()) {
        SafeFileWriter::RemoveAbandonedBeside(commandLine.GetFile());
        frame->OpenStartupFile(commandLine.GetFile());
    }
    return true;
}

void App::HoldMessagesUntilPlaced(wxFrame* frame)
{
    // A message box is centred on the main window, which the toolkit takes
    // to be at the screen's corner until the window manager has placed it:
    // messages from start-up (a file that cannot be read) wait for that,
    // or for a while when no window manager ever activates the window.
    wxLog::Suspend();
    auto resumed = std::make_shared<bool>(false);
    auto resume = [resumed] {
        if (!*resumed) {
            *resumed = true;
            wxLog::Resume();
        }
    };
    frame->Bind(wxEVT_ACTIVATE, [resume](wxActivateEvent& event) {
        if (event.GetActive())
            resume();
        event.Skip();
    });
    messageHold = std::make_unique<wxTimer>();
    messageHold->Bind(wxEVT_TIMER, [resume](wxTimerEvent&) { resume(); });
    messageHold->StartOnce(kMessageHoldMs);
}

int App::AnswerCommandLine(int argc, char** argv)
{
    if (!CommandLine::NeedsAnswer(argc, argv))
        return -1;
    // Only the toolkit's base, which needs no display: the answer must come
    // on any terminal. The real application is created afterwards.
    const wxAppInitializerFunction createApp = wxApp::GetInitializerFunction();
    wxApp::SetInitializerFunction(nullptr);
    int exitCode = -1;
    {
        wxInitializer base(argc, argv);
        if (base.IsOk()) {
            SetIdentity(*wxTheApp);
            SettingsStore::Open();
            {
                const std::unique_ptr<wxLocale> locale = InitLocale(StoredLanguage());
                CommandLine commandLine;
                commandLine.Parse(wxTheApp->argv.GetArguments(), std::cout, std::cerr);
                if (!commandLine.ShouldRun())
                    exitCode = commandLine.GetExitCode();
                // A settings file set aside here is reported here, on the
                // terminal: the next start finds nothing left to report.
                SettingsStore::ReportSetAside();
            }
            SettingsStore::Close();
        }
    }
    wxApp::SetInitializerFunction(createApp);
    return exitCode;
}

void App::LogAssertion(const wxString& file, int line, const wxString& function,
                       const wxString& condition, const wxString& message)
{
    // Straight to the stream: a log target may be a window, or quietened.
    wxMessageOutputStderr().Printf(
        // Untranslated: a line for the developers, in the toolkit's terms.
        "Kestrel: assertion failed in %s(%d), %s: %s%s%s\n", file, line, function, condition,
        message.empty() ? "" : ": ", message);
}

int App::OnRun()
{
    if (earlyExitCode >= 0)
        return earlyExitCode;
    return wxApp::OnRun();
}

wxLayoutDirection App::GetLayoutDirection() const
{
    // English, the language of the texts, runs left to right. The toolkit
    // would build its whole table of languages to find that out, at the
    // creation of the first window.
    if (!locale)
        return wxLayout_LeftToRight;
    return wxApp::GetLayoutDirection();
}

int App::OnExit()
{
    messageHold.reset();
    help.Close();
    SettingsStore::Close();
    StopDecodingResources();
    return wxApp::OnExit();
}

void App::SetIdentity(wxAppConsole& app)
{
    app.SetVendorName("Droslin");
    app.SetAppName("Kestrel");
}

void App::PrepareRuntime()
{
    // There are no common controls to register here; the band area is our own.
    SetIdentity(*this);
    SettingsStore::Open();
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxZipFSHandler);
    locale = InitLocale(StoredLanguage());
    DialogPlacement::Install();
    // Read only when asked for: the window must come up first.
    help.SetLanguage(GetLanguage());
}

void App::LoadHelpBook(int language)
{
    help.SetLanguage(language);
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
    // The character type too: under plain C the C library's messages come
    // in ASCII, every accented letter a "?".
    for (int category : {LC_MESSAGES, LC_CTYPE}) {
        const char* current = setlocale(category, nullptr);
        if (current == nullptr || strcmp(current, "C") == 0 || strcmp(current, "POSIX") == 0)
            setlocale(category, "C.UTF-8");
    }
}

int App::StoredLanguage()
{
    long lang = wxLANGUAGE_ENGLISH;
    wxConfigBase::Get()->Read("lang", &lang);
    return static_cast<int>(lang);
}

std::unique_ptr<wxLocale> App::InitLocale(int language)
{
    // The texts are written in English: English needs no catalog, and the
    // toolkit's search for a system locale to go with it costs the start
    // more than anything else of ours.
    wxLocale::AddCatalogLookupPathPrefix(LanguagesFolder(GetDataDir()));
    if (language == wxLANGUAGE_ENGLISH)
        return nullptr;
    // Without the system locale for the language, wxLocale warns in a modal
    // box although the catalogs load fine; start-up must never block on it.
    wxLogNull quiet;
    auto locale = std::make_unique<wxLocale>();
    locale->Init(language, wxLOCALE_LOAD_DEFAULT);
    locale->AddCatalog("messages");
    TranslateToolkitTexts(locale->GetLanguage());
    return locale;
}
