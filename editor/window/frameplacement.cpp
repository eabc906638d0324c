#include "window/frameplacement.h"

#include <gtk/gtk.h>

#include <wx/config.h>
#include <wx/toplevel.h>

#include "window/framegeometry.h"

namespace {
// How long and how often a restored geometry is pressed on the window
// manager before the window is left where it is.
const long kSettleMs = 2500;
const int kSettleAttempts = 6;
// Answers closer together than this belong to one burst.
const long kBurstMs = 40;
}

FramePlacement::FramePlacement(wxTopLevelWindow& frame) : frame(frame)
{
    // Bound to this handler, so they go when it goes.
    frame.Bind(wxEVT_MOVE, &FramePlacement::OnMove, this);
    frame.Bind(wxEVT_SIZE, &FramePlacement::OnSize, this);
}

void FramePlacement::Restore(wxConfigBase& config, const wxString& group)
{
    config.SetPath(group);
    bool maximized = false;
    if (config.Read("IsMaximized", &maximized)) {
        const wxRect stored(config.ReadLong("PosX", -1), config.ReadLong("PosY", -1),
                            config.ReadLong("SizeW", -1), config.ReadLong("SizeH", -1));
        const wxRect fitted = FrameGeometry::Fit(stored, FrameGeometry::WorkAreaFor(stored));
        // -1 keeps the current coordinate or size.
        frame.SetSize(fitted.x, fitted.y, fitted.width, fitted.height, wxSIZE_USE_EXISTING);
        normalRect = wxRect(fitted.GetPosition(), frame.GetSize());
        frame.Maximize(maximized);
        // The window manager places a new window where it likes; the stored
        // position is applied again once the window is on the screen.
        settling = !maximized && normalRect.x != -1 && normalRect.y != -1;
        if (config.ReadBool("IsIconized", false)) {
            // GTK forgets a minimised state given before the window is shown.
            if (frame.IsShown())
                frame.Iconize(true);
            else
                frame.CallAfter([this] { this->frame.Iconize(true); });
        }
    } else {
        normalRect = wxRect(wxDefaultPosition, frame.GetSize());
    }
    config.SetPath("..");
}

void FramePlacement::Place(const wxRect& rect)
{
    const wxRect fitted = FrameGeometry::Fit(rect, FrameGeometry::WorkAreaFor(rect));
    frame.SetSize(fitted);
    normalRect = fitted;
    StartSettling();
}

void FramePlacement::Show()
{
    frame.Show();
    // wx shows a top-level window in two steps: it creates the X window at a
    // token size of 2x1, asks the window manager for the borders, and maps
    // the window once they are known. A window manager places a new window
    // by the size it has when mapped: openbox centred the token window, and
    // the real one, grown from that corner, ended up pushed into the
    // screen's bottom right-hand corner.
    SizeUnmappedWindow();
}

void FramePlacement::SizeUnmappedWindow()
{
    GtkWidget* widget = frame.GetHandle();
    if (gtk_widget_get_realized(widget) && !gtk_widget_get_mapped(widget)) {
        int width = 0, height = 0;
        gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
        gdk_window_resize(gtk_widget_get_window(widget), width, height);
    }
}

void FramePlacement::Save(wxConfigBase& config, const wxString& group) const
{
    const bool iconized = frame.IsIconized();
    const bool maximized = frame.IsMaximized();
    config.SetPath(group);
    if (!maximized) {
        wxRect rect(-1, -1, -1, -1);
        if (!iconized)
            rect = settling || !FrameGeometry::IsUsableSize(frame.GetSize()) ? normalRect
                                                                            : frame.GetRect();
        // A size that no window could have been used at would make every
        // later start unusable too.
        if (iconized || FrameGeometry::IsUsableSize(rect.GetSize())) {
            config.Write("PosX", rect.x);
            config.Write("PosY", rect.y);
            config.Write("SizeW", rect.width);
            config.Write("SizeH", rect.height);
        }
    }
    config.Write("IsMaximized", maximized);
    config.Write("IsIconized", iconized);
    config.SetPath("..");
}

void FramePlacement::OnMove(wxMoveEvent& event)
{
    Follow();
    event.Skip();
}

void FramePlacement::OnSize(wxSizeEvent& event)
{
    // Once the borders are known wx makes the window smaller, just before
    // mapping it: mapped at the size it had, the window would be laid out
    // and then come back at the new size, all laid out again.
    SizeUnmappedWindow();
    Follow();
    event.Skip();
}

void FramePlacement::Follow()
{
    if (!frame.IsShown() || frame.IsIconized())
        return;
    if (frame.IsMaximized()) {
        wasMaximized = true;
        return;
    }
    if (wasMaximized) {
        // A window first shown maximised has no normal size in GTK, and
        // un-maximising shrinks it to a couple of pixels: give it ours.
        wasMaximized = false;
        StartSettling();
    }
    const wxRect rect = frame.GetRect();
    if (settling) {
        if (!clockRunning) {
            clock.Start();
            clockRunning = true;
        }
        // The window manager may place the window some time after it is
        // shown, and GTK passes through sizes of its own on the way, so a
        // match proves nothing until the window has had time to settle.
        const bool matches = Matches(rect);
        if (clock.Time() > kSettleMs || (!matches && attempts >= kSettleAttempts)) {
            settling = false;
        } else {
            if (!matches) {
                // GTK and the window manager answer in bursts of passing
                // states; a burst counts as one attempt, or a file loaded
                // at start-up, which makes the burst longer, used them all
                // up before the window manager had placed the window.
                if (!pressClockRunning || pressClock.Time() > kBurstMs)
                    ++attempts;
                pressClock.Start();
                pressClockRunning = true;
                PlaceAt(normalRect);
            }
            return;
        }
    }
    if (FrameGeometry::IsUsableSize(rect.GetSize()))
        normalRect = rect;
}

void FramePlacement::StartSettling()
{
    settling = true;
    attempts = 0;
    clockRunning = false;
    pressClockRunning = false;
}

bool FramePlacement::Matches(const wxRect& rect) const
{
    const bool positionOk = normalRect.x == -1 || normalRect.y == -1 ||
                            rect.GetPosition() == normalRect.GetPosition();
    return positionOk && rect.GetSize() == normalRect.GetSize();
}

void FramePlacement::PlaceAt(const wxRect& rect)
{
    frame.SetSize(-1, -1, rect.width, rect.height, wxSIZE_USE_EXISTING);
    // wx skips a move to where it believes the window already is, which
    // before the window manager's first answer is the stored place itself.
    if (rect.x != -1 && rect.y != -1)
        gtk_window_move(GTK_WINDOW(frame.GetHandle()), rect.x, rect.y);
}
