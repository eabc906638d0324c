// The event by which a change of the band area's height reaches the frame.
#ifndef KESTREL_REBARHEIGHTEVENT_H
#define KESTREL_REBARHEIGHTEVENT_H

#include <wx/event.h>

class wxRebarHeightEvent : public wxEvent {
public:
    // The defaults allow construction without arguments, which wxWidgets needs to create the class
    // dynamically.
    explicit wxRebarHeightEvent(int id = 0, int height = 0);

    int GetHeight() const { return height; }
    // wxPostEvent queues this copy, so the height outlives the handler that relays the event.
    wxEvent* Clone() const override { return new wxRebarHeightEvent(*this); }

private:
    int height;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxRebarHeightEvent);
};

wxDECLARE_EVENT(wxEVT_REBAR_HEIGHT, wxRebarHeightEvent);

typedef void (wxEvtHandler::*wxRebarHeightEventFunction)(wxRebarHeightEvent&);
// The cast makes the compiler reject a handler with another signature.
#define wxRebarHeightEventHandler(func) \
    wxEVENT_HANDLER_CAST(wxRebarHeightEventFunction, func)
#define EVT_REBAR_HEIGHT(id, func) \
    wx__DECLARE_EVT1(wxEVT_REBAR_HEIGHT, id, wxRebarHeightEventHandler(func))

#endif
