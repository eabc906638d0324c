// The application object: program identity, configuration store, locale with
// its catalogs and the help controller with the book in the interface
// language, then the main window.
#ifndef KESTREL_APP_H
#define KESTREL_APP_H

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>

class wxConfigBase;
class wxHtmlHelpController;

class App : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    wxLocale& GetLocale() { return locale; }
    wxHtmlHelpController* GetHelpController() { return helpController; }

    // Everything OnInit does before the main window exists; the tests run
    // it on their own and build windows as they need them.
    void PrepareRuntime();

    // Replaces the help controller by one holding the book in the given
    // language (a wxLanguage), or the English book when it has none.
    void LoadHelpBook(int language);

private:
    static wxFileName HelpBookFor(int language);
    void InitLocale();
    void TranslateToolkitTexts(int language);

    wxLocale locale;
    wxHtmlHelpController* helpController = nullptr;
    wxConfigBase* helpSettings = nullptr;
    // Set when the command line was answered (--help) or refused: the
    // program ends with this code without showing a window.
    int earlyExitCode = -1;
};

wxDECLARE_APP(App);

#endif
