// Stores and restores a top-level window's position, size and state in a
// group of the settings, and keeps what is restored true on a desktop with
// a window manager: the position is really applied, the stored geometry is
// fitted to the display, and un-maximising returns to the normal geometry.
#ifndef KESTREL_FRAMEPLACEMENT_H
#define KESTREL_FRAMEPLACEMENT_H

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/stopwatch.h>

class wxConfigBase;
class wxTopLevelWindow;

class FramePlacement : public wxEvtHandler {
public:
    explicit FramePlacement(wxTopLevelWindow& frame);

    // Applies the group's geometry to the still hidden window. Nothing
    // happens when the group holds no "IsMaximized".
    void Restore(wxConfigBase& config, const wxString& group);
    // Applies a geometry worked out for a window that has none stored,
    // fitted to the display and pressed on the window manager like one.
    void Place(const wxRect& rect);
    // Shows the window so that the window manager places it by its real
    // size.
    void Show();
    // Writes the window's state; position and size only in the normal state,
    // and only when they describe a usable window.
    void Save(wxConfigBase& config, const wxString& group) const;

private:
    // Gives the X window of a window not yet mapped the size GTK will map
    // it at.
    void SizeUnmappedWindow();
    void OnMove(wxMoveEvent& event);
    void OnSize(wxSizeEvent& event);
    void Follow();
    void StartSettling();
    bool Matches(const wxRect& rect) const;
    void PlaceAt(const wxRect& rect);

    wxTopLevelWindow& frame;
    // The geometry in the normal state, last seen or restored.
    wxRect normalRect;
    // normalRect is being pressed on the window manager.
    bool settling = false;
    int attempts = 0;
    // When the stored geometry was last pressed on the window manager.
    wxStopWatch pressClock;
    bool pressClockRunning = false;
    wxStopWatch clock;
    bool clockRunning = false;
    bool wasMaximized = false;
};

#endif
