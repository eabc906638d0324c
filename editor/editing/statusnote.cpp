#include "editing/statusnote.h"

#include <utility>

#include <wx/frame.h>
#include <wx/statusbr.h>

StatusNote::StatusNote(wxFrame& frame, int field, std::function<bool(int id)> ownCommand)
    : frame(frame), field(field), ownCommand(std::move(ownCommand))
{
    // Bound handlers run before the frame's own, so the note is gone before
    // the command writes anything of its own there.
    frame.Bind(wxEVT_MENU, &StatusNote::OnCommand, this);
}

StatusNote::~StatusNote()
{
    frame.Unbind(wxEVT_MENU, &StatusNote::OnCommand, this);
}

void StatusNote::Show(const wxString& text)
{
    shown = text;
    frame.SetStatusText(text, field);
}

void StatusNote::OnCommand(wxCommandEvent& event)
{
    event.Skip();
    if (shown.empty() || ownCommand(event.GetId()))
        return;
    if (frame.GetStatusBar() && frame.GetStatusBar()->GetStatusText(field) == shown)
        frame.SetStatusText(wxEmptyString, field);
    shown.clear();
}
