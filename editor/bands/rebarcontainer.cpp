#include "bands/rebarcontainer.h"

#include "bands/rebarheightevent.h"

wxBEGIN_EVENT_TABLE(RebarContainer, wxPanel)
    EVT_REBAR_HEIGHT(wxID_ANY, RebarContainer::OnRebarHeight)
wxEND_EVENT_TABLE()

RebarContainer::RebarContainer(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN, "panel")
{
}

bool RebarContainer::Layout()
{
    // The frame places the bands and the client area together.
    GetParent()->Layout();
    return true;
}

void RebarContainer::OnRebarHeight(wxRebarHeightEvent& event)
{
    // Posted, so the frame lays out after the rebar has finished its change.
    wxPostEvent(GetParent(), event);
}
