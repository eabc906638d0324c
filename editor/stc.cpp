#include "stc.h"

wxBEGIN_EVENT_TABLE(Stc, wxStyledTextCtrl)
    EVT_LEFT_DOWN(Stc::OnLeftDown)
    EVT_SIZE(Stc::OnSize)
wxEND_EVENT_TABLE()

Stc::Stc(wxWindow* parent, wxWindowID id)
{
    // Created in two steps so that this class's size handler already hears
    // the size the control gives itself while it is created.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, 0, "stcwindow");
    created = true;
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

void Stc::OnSize(wxSizeEvent& event)
{
    // On that first size the control lays out its text in its default
    // font, a font it never shows here, measuring it first (some
    // milliseconds of every start); the sizes that follow, once the frame
    // places it, find the editor's own font set.
    if (created)
        event.Skip();
}

void Stc::OnLeftDown(wxMouseEvent& event)
{
    // Any click in the text ends the highlight of an error line.
    ClearErrorMarker();
    event.Skip();
}
