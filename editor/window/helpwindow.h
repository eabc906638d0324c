// The help book and its window. The book is read when help is first asked
// for, not at start-up: reading it makes the toolkit look up the MIME types
// of the whole system. The window opens where the user left it (fitted to
// the screens there are now), or else centred on the main window at two
// thirds of the screen, with the book's chapters listed.
#ifndef KESTREL_HELPWINDOW_H
#define KESTREL_HELPWINDOW_H

#include <memory>

#include <wx/gdicmn.h>

class wxConfigBase;
class wxHtmlHelpController;
class wxHtmlHelpFrame;
class wxWindow;
class FramePlacement;

class HelpWindow {
public:
    HelpWindow();
    ~HelpWindow();

    // Which book to read: the one of this language (a wxLanguage), or the
    // English one when it has none. A book already read is dropped.
    void SetLanguage(int language);

    // The controller with the book read; reads it on first use.
    wxHtmlHelpController* Controller();
    bool IsLoaded() const { return controller != nullptr; }

    // Opens the book's contents; over is the main window.
    void Display(wxWindow* over);
    // Closes the window (keeping its geometry) and lets the book go.
    void Close();

    // Two thirds of the work area around the owner, centred on it.
    static wxRect DefaultRect(const wxRect& owner);

private:
    class PlacingController;

    void Load();
    void OnFrameCreated(wxHtmlHelpFrame* frame);
    static void LayOutBeforeShowing(wxWindow* window);
    void SaveGeometry();
    void ExpandChapters();
    // Moves the divider so that the contents show whole chapter titles.
    void WidenContents();

    int language;
    wxHtmlHelpController* controller = nullptr;
    wxConfigBase* settings = nullptr;
    std::unique_ptr<FramePlacement> placement;
    // The window the next help frame is centred on.
    wxWindow* owner = nullptr;
};

#endif
