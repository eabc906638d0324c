#include "stc.h"

wxBEGIN_EVENT_TABLE(Stc, wxStyledTextCtrl)
    EVT_LEFT_DOWN(Stc::OnLeftDown)
wxEND_EVENT_TABLE()

Stc::Stc(wxWindow* parent, wxWindowID id)
    : wxStyledTextCtrl(parent, id, wxDefaultPosition, wxDefaultSize, 0, "stcwindow")
{
}

void Stc::OnLeftDown(wxMouseEvent& event)
{
    // Any click in the text ends the highlight of an error line.
    MarkerDeleteAll(ERROR_MARKER);
    event.Skip();
}
