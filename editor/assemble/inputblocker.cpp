/*
 * Filters the application's events for as long as the object lives, swallowing keyboard and mouse
 * input. Input still reaches modal dialogs and the one window given to Allow. A request to close
 * the owner is turned into a callback instead.
 */
#include "assemble/inputblocker.h"

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

InputBlocker::InputBlocker(wxWindow* owner, std::function<void()> onCloseRequest)
    : owner(owner), onCloseRequest(std::move(onCloseRequest))
{
    wxEvtHandler::AddFilter(this);
}

InputBlocker::~InputBlocker()
{
    // wxWidgets keeps only a pointer to the filter, so it must be removed before the object goes.
    wxEvtHandler::RemoveFilter(this);
}

void InputBlocker::Allow(wxWindow* window)
{
    // Compared with the top-level parent of an event's window, so it has to be a top-level window
    // itself; null allows none.
    allowed = window;
}

// Painting, sizing and mouse movement are not listed, so blocked windows go on redrawing.
bool InputBlocker::IsInput(const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    return type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_CHAR ||
           type == wxEVT_CHAR_HOOK || type == wxEVT_MOUSEWHEEL ||
           type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_LEFT_DCLICK ||
           type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_UP || type == wxEVT_MIDDLE_DCLICK ||
           type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_RIGHT_DCLICK ||
           type == wxEVT_AUX1_DOWN || type == wxEVT_AUX1_UP || type == wxEVT_AUX1_DCLICK ||
           type == wxEVT_AUX2_DOWN || type == wxEVT_AUX2_UP || type == wxEVT_AUX2_DCLICK ||
           type == wxEVT_CONTEXT_MENU;
}

bool InputBlocker::IsInModalDialog(const wxWindow& window)
{
    const wxDialog* dialog = wxDynamicCast(wxGetTopLevelParent(const_cast<wxWindow*>(&window)),
                                           wxDialog);
    return dialog && dialog->IsModal();
}

int InputBlocker::FilterEvent(wxEvent& event)
{
    // Events from objects that are not windows, such as timers, pass through.
    const wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!window)
        return Event_Skip;
    if (event.GetEventType() == wxEVT_CLOSE_WINDOW && window == owner) {
        if (onCloseRequest)
            onCloseRequest();
        // The owner's own close handler does not see the event, so the window stays open.
        return Event_Processed;
    }
    if (IsInput(event) && !IsInModalDialog(*window)
        && (!allowed || wxGetTopLevelParent(const_cast<wxWindow*>(window)) != allowed))
        return Event_Processed;
    return Event_Skip;
}
