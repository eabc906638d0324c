// Helpers for tests that drive real windows.
#ifndef KESTREL_TESTS_GUITEST_H
#define KESTREL_TESTS_GUITEST_H

#include <functional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/toplevel.h>

class wxWindow;

// Runs the event loop for about ms milliseconds, so that posted events,
// idle processing and simulated input take effect.
void PumpEvents(int ms = 50);

// Runs the event loop until condition holds or timeoutMs passes; returns
// whether it held.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000);

// One step of a scripted interaction: wait until `until` holds, then do `then`.
struct Step {
    std::string what;
    std::function<bool()> until;
    std::function<void()> then;
};

// Runs the steps one after another from a timer, so that they go on while a
// modal loop (an open popup menu, a message box) runs. Returns an empty
// string when all steps were done, otherwise the name of the step whose
// condition did not come true within stepTimeoutMs.
std::string RunSteps(const std::vector<Step>& steps, int stepTimeoutMs = 3000);

// A step condition that comes true ms milliseconds after it is first asked.
std::function<bool()> After(int ms);

// What the X server shows now in a rectangle of the screen. The toolkit's
// screen context is no use for this: it goes on showing an old picture.
wxImage ScreenImage(const wxRect& screenRect);

// Centre of a window's client rectangle part, in screen coordinates.
wxPoint ScreenCentre(wxWindow* window, const wxRect& clientRect);

// The top-level window of class T, nullptr unless one is on show.
template <class T>
T* ShownWindow()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (T* found = dynamic_cast<T*>(window))
            return found->IsShownOnScreen() ? found : nullptr;
    }
    return nullptr;
}

class MainFrame;

// A main window shown and active, as at start-up.
MainFrame* OpenMainFrame();
// Destroys it without the close question and waits until it is gone.
void CloseMainFrame(MainFrame* frame);
// Opens the menu of title index in the main window's menu band by a click
// and closes it by another, as a user looking at it; returns the step that
// failed, or an empty string. Some menus are filled when first opened.
std::string LookAtMenu(MainFrame* frame, int index);
// Asks the window manager to close window, as its close button would.
bool AskWindowManagerToClose(wxTopLevelWindow* window);
// Empties the configuration store, as on a first start.
void ResetConfig();

// A new empty folder in the system's temporary folder, named from prefix.
wxString MakeTempFolder(const char* prefix);

// Whole files as bytes, for tests that compare what is on disk.
void WriteBytes(const wxString& path, const std::string& bytes);
std::string ReadBytes(const wxString& path);

#endif
