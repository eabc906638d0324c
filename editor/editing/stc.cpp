#include "editing/stc.h"

wxBEGIN_EVENT_TABLE(Stc, wxStyledTextCtrl)
    EVT_LEFT_DOWN(Stc::OnLeftDown)
wxEND_EVENT_TABLE()

namespace {
void HoldBack(wxSizeEvent&) {}
}

Stc::Stc(wxWindow* parent, wxWindowID id)
{
    // While it is created, the control gives itself a size and lays out its
    // text in its default font, a font it never shows here, measuring it
    // first (some milliseconds of every start). That size is held back; the
    // sizes that follow, once the frame places it, find the editor's own
    // font set.
    Bind(wxEVT_SIZE, &HoldBack);
    Create(parent, id, wxDefaultPosition, wxDefaultSize, 0, "stcwindow");
    Unbind(wxEVT_SIZE, &HoldBack);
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
