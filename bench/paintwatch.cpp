#include "paintwatch.h"

#include <wx/window.h>

PaintWatch::PaintWatch()
{
    wxEvtHandler::AddFilter(this);
}

PaintWatch::~PaintWatch()
{
    wxEvtHandler::RemoveFilter(this);
}

void PaintWatch::Arm(Match accept)
{
    match = std::move(accept);
    painted = false;
}

int PaintWatch::FilterEvent(wxEvent& event)
{
    if (inside || painted || !match || event.GetEventType() != wxEVT_PAINT)
        return Event_Skip;
    wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!window || !match(window))
        return Event_Skip;
    // Painted here, within the toolkit's own expose, so that the time is
    // taken once the window's drawing is done.
    inside = true;
    window->GetEventHandler()->ProcessEvent(event);
    inside = false;
    when = BenchClock::now();
    painted = true;
    return Event_Processed;
}
