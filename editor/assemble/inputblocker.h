// Keeps the application's windows from taking input while something runs,
// without greying them: disabling every window would make the toolkit redraw
// them all twice, which costs more than a short assembly itself.
#ifndef KESTREL_INPUTBLOCKER_H
#define KESTREL_INPUTBLOCKER_H

#include <functional>

#include <wx/eventfilter.h>

class wxWindow;

class InputBlocker : public wxEventFilter {
public:
    // While it lives, keys, mouse buttons and the wheel reach only modal
    // dialogs and the window allowed (such as a progress box with Cancel). A request to close
    // owner is not carried out: onCloseRequest is called instead, so that
    // the caller can stop its work and close owner afterwards.
    InputBlocker(wxWindow* owner, std::function<void()> onCloseRequest);
    ~InputBlocker() override;
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

    // Input reaches window (a top-level one, such as a progress box shown
    // without being modal) and its children too; it is only compared with.
    void Allow(wxWindow* window);

    int FilterEvent(wxEvent& event) override;

private:
    static bool IsInput(const wxEvent& event);
    static bool IsInModalDialog(const wxWindow& window);

    wxWindow* owner;
    wxWindow* allowed = nullptr;
    std::function<void()> onCloseRequest;
};

#endif
