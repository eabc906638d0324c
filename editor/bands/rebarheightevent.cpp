/*
 * Defines the event type and run-time class data that the header declares.
 */
#include "bands/rebarheightevent.h"

wxDEFINE_EVENT(wxEVT_REBAR_HEIGHT, wxRebarHeightEvent);
wxIMPLEMENT_DYNAMIC_CLASS(wxRebarHeightEvent, wxEvent);

wxRebarHeightEvent::wxRebarHeightEvent(int id, int height)
    : wxEvent(id, wxEVT_REBAR_HEIGHT), height(height)
{
}
