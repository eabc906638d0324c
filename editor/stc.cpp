#include "stc.h"

wxBEGIN_EVENT_TABLE(Stc, wxStyledTextCtrl)
    EVT_LEFT_DOWN(Stc::OnLeftDown)
wxEND_EVENT_TABLE()

Stc::Stc(wxWindow* parent, wxWindowID id)
    : wxStyledTextCtrl(parent, id, wxDefaultPosition, wxDefaultSize, 0, "stcwindow")
{
}

void Stc::ClearErrorMarker()
{
    if (!errorMarked)
        return;
    MarkerDeleteAll(ERROR_MARKER);
    errorMarked = false;
}

void Stc::MarkErrorLine(int line)
{
    ClearErrorMarker();
    if (line >= 0 && line < GetLineCount())
        errorMarked = MarkerAdd(line, ERROR_MARKER) != -1;
}

void Stc::OnLeftDown(wxMouseEvent& event)
{
    // Any click in the text ends the highlight of an error line.
    ClearErrorMarker();
    event.Skip();
}
