/*
 * Lets tests drive real windows by running the event loop in short turns on the calling thread.
 * PumpEvents runs it for a time, WaitFor repeats that until a condition holds, and RunSteps waits
 * the same way while a timer works through a script, so the script also advances inside a modal
 * loop. The main window helpers build on these, because showing, activating and destroying a
 * window take effect only while events run. The rest reads the screen, handles temporary files and
 * sends a close request to the window manager.
 */
#include "guitest.h"

#include <fstream>
#include <iterator>

#include "app/app.h"
#include "window/mainframe.h"
#include "bands/menutoolbar.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <xcb/xcb.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/uiaction.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

void PumpEvents(int ms)
{
    wxStopWatch clock;
    // The test comes after the turn, so even 0 ms gives posted events one turn.
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    } while (clock.Time() < ms);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    wxStopWatch clock;
    // The condition is asked before the clock is read, so one that already holds returns true
    // without running any events.
    while (!condition()) {
        if (clock.Time() > timeoutMs)
            return false;
        PumpEvents(10);
    }
    return true;
}

namespace {
// Does at most one step per timer tick. The clock measures how long the current step has waited,
// and a failure stops the script at that step.
class StepRunner : public wxTimer {
public:
    StepRunner(const std::vector<Step>& steps, int stepTimeoutMs)
        : steps(steps), stepTimeoutMs(stepTimeoutMs)
    {
    }

    // True after success and after failure alike; Failure() tells them apart. A step therefore
    // needs a non-empty name, as the name is what marks the failure.
    bool Finished() const { return next == steps.size() || !failed.empty(); }
    const std::string& Failure() const { return failed; }

    void Notify() override
    {
        if (Finished()) {
            // Never leave a menu open: the caller waits outside its loop.
            if (gtk_grab_get_current())
                wxUIActionSimulator().Char(WXK_ESCAPE);
            return;
        }
        const Step& step = steps[next];
        // A step without a condition is due at once.
        if (!step.until || step.until()) {
            if (getenv("KESTREL_TEST_VERBOSE"))
                fprintf(stderr, "step done: %s\n", step.what.c_str());
            // Moves on before the action runs: an action may open a modal loop in which this timer
            // ticks again, and the old index would start the same step twice.
            ++next;
            clock.Start();
            if (step.then)
                step.then();
        } else if (clock.Time() > stepTimeoutMs) {
            failed = step.what;
        }
    }

private:
    std::vector<Step> steps;
    int stepTimeoutMs;
    size_t next = 0;
    wxStopWatch clock;
    std::string failed;
};
}

std::string RunSteps(const std::vector<Step>& steps, int stepTimeoutMs)
{
    StepRunner runner(steps, stepTimeoutMs);
    runner.Start(20);
    // An outer limit for a timer that gets no chance to fail a step itself: 3 steps of 3000 ms
    // allow 12000 ms in all.
    const bool done = WaitFor([&] { return runner.Finished(); },
                              stepTimeoutMs * static_cast<int>(steps.size() + 1));
    runner.Stop();
    if (!done)
        return "script did not finish";
    return runner.Failure();
}

std::function<bool()> After(int ms)
{
    // Shared, since copying a std::function copies its captures: the copy of the steps held by the
    // runner must see the same start.
    auto clock = std::make_shared<wxStopWatch>();
    auto started = std::make_shared<bool>(false);
    return [=] {
        if (!*started) {
            *started = true;
            clock->Start();
        }
        return clock->Time() >= ms;
    };
}

wxImage ScreenImage(const wxRect& rect)
{
    // Starts out black, and is returned so when the screen cannot be read.
    wxImage image(rect.width, rect.height);
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y,
                                                   rect.width, rect.height);
    if (pixels == nullptr)
        return image;
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const guchar* data = gdk_pixbuf_get_pixels(pixels);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            // Rows may be padded, so the row offset uses the stride: with stride 304 and 3
            // channels, pixel (2, 1) starts at byte 310. A fourth channel, alpha, is skipped.
            const guchar* p = data + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixels);
    return image;
}

wxPoint ScreenCentre(wxWindow* window, const wxRect& clientRect)
{
    return window->ClientToScreen(wxPoint(clientRect.x + clientRect.width / 2,
                                          clientRect.y + clientRect.height / 2));
}

std::string LookAtMenu(MainFrame* frame, int index)
{
    wxMenuToolbar* bar = frame->GetMenuToolbar();
    const wxPoint title = ScreenCentre(bar, bar->GetButtonRect(index));
    wxUIActionSimulator sim;
    // The lambdas may capture locals by reference because RunSteps returns only after its timer
    // has stopped. The second click needs no move, as the pointer still rests on the title.
    return RunSteps({
        {"start", nullptr, [&] { sim.MouseMove(title); sim.MouseClick(); }},
        {"open", [&] { return bar->GetOpenMenuIndex() == index; }, [&] { sim.MouseClick(); }},
        {"closed", [&] { return !bar->IsMenuActive() && !gtk_grab_get_current(); }, nullptr},
    });
}

MainFrame* OpenMainFrame()
{
    MainFrame* frame = new MainFrame(nullptr, wxGetApp().GetHelp(), wxGetApp().GetLanguage());
    WaitFor([frame] { return frame->IsShownOnScreen() && frame->IsActive(); }, 5000);
    // Events that the start-up posted (band heights, focus) settle first.
    PumpEvents(100);
    return frame;
}

void CloseMainFrame(MainFrame* frame)
{
    // Destroy() only queues a top-level window for deletion, so the loop has to run on. The wait
    // is for all top-level windows to go, not just this one.
    frame->Destroy();
    WaitFor([] { return wxTopLevelWindows.empty(); }, 5000);
}

void ResetConfig()
{
    wxConfigBase::Get()->DeleteAll();
    wxConfigBase::Get()->Flush();
}

wxString MakeTempFolder(const char* prefix)
{
    // This call creates an empty file to claim the name, which must go before a folder can take
    // it.
    const wxString folder = wxFileName::CreateTempFileName(prefix);
    wxRemoveFile(folder);
    wxMkdir(folder);
    return folder;
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes have left its buffer
    // on return. An existing file is truncated and rewritten, not replaced.
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
}

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool AskWindowManagerToClose(wxTopLevelWindow* window)
{
    // As a taskbar or the title bar's button does: the request goes to the
    // window manager (_NET_CLOSE_WINDOW on the root window), which asks the
    // window to close.
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    bool sent = false;
    if (atom) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        // The event is sent to the root window, so this field is what names the window to close.
        event.window = static_cast<xcb_window_t>(gdk_x11_window_get_xid(gdkWindow));
        event.type = atom->atom;
        event.data.data32[0] = XCB_CURRENT_TIME;
        // From a pager: the user's own request.
        event.data.data32[1] = 2;
        const xcb_void_cookie_t cookie = xcb_send_event_checked(
            connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
        // Waits for the server's verdict before the connection is dropped. Success means the event
        // was accepted, not that the window has closed; the caller has to wait for that.
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        sent = error == nullptr;
        free(error);
        free(atom);
    }
    xcb_disconnect(connection);
    return sent;
}
