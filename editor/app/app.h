// The application object: program identity, configuration store, locale with
// its catalogs and the help controller with the book in the interface
// language, then the main window.
#ifndef KESTREL_APP_H
#define KESTREL_APP_H

#include <memory>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/timer.h>

#include "window/helpwindow.h"

class wxFrame;
class wxHtmlHelpController;


class App : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    wxLayoutDirection GetLayoutDirection() const override;

    // The interface language (a wxLanguage), chosen at start.
    int GetLanguage() const { return locale ? locale->GetLanguage() : wxLANGUAGE_ENGLISH; }
    // The help book, read on first use.
    wxHtmlHelpController* GetHelpController() { return help.Controller(); }
    bool IsHelpLoaded() const { return help.IsLoaded(); }
    // The help window, which the main window opens and closes.
    HelpWindow& GetHelp() { return help; }

    // Answers --help, --version and a wrong command line on the terminal
    // before the toolkit opens the display; returns the exit code, or -1
    // when the program is to start.
    static int AnswerCommandLine(int argc, char** argv);

    // Where the toolkit's failed checks go: to the log on standard error,
    // never into a box that would stop the user (its Stop button ends the
    // program). Installed before anything else runs.
    static void LogAssertion(const wxString& file, int line, const wxString& function,
                             const wxString& condition, const wxString& message);

    // Everything OnInit does before the main window exists; the tests run
    // it on their own and build windows as they need them.
    void PrepareRuntime();

    // Help shows the book in the given language (a wxLanguage), or the
    // English book when it has none; a book already read is dropped.
    void LoadHelpBook(int language);

    // Makes GTK's texts and the C library's messages (a failed save's
    // reason) come in language, whole in UTF-8, whatever system locale the
    // machine lacks.
    static void TranslateToolkitTexts(int language);

private:
    // The names the settings and the catalogs are found under.
    static void SetIdentity(wxAppConsole& app);
    static int StoredLanguage();
    static std::unique_ptr<wxLocale> InitLocale(int language);
    void HoldMessagesUntilPlaced(wxFrame* frame);

    // Only for a language other than English.
    std::unique_ptr<wxLocale> locale;
    HelpWindow help;
    // Ends the wait for the main window's placement when no window manager
    // ever reports it.
    std::unique_ptr<wxTimer> messageHold;
    // Set when the command line was answered (--help) or refused: the
    // program ends with this code without showing a window.
    int earlyExitCode = -1;
};

wxDECLARE_APP(App);

#endif
