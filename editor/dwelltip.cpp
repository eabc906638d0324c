/*
 * Shows a call tip in a styled text control and takes it down when the pointer, a key or the
 * window's deactivation calls for it. Show remembers the text, and the event handlers all end in
 * Hide, which clears it. The control must outlive this object, whose destructor unbinds from it.
 */
#include "dwelltip.h"

#include <wx/stc/stc.h>
#include <wx/toplevel.h>

DwellTip::DwellTip(wxStyledTextCtrl& control)
    : stc(control), topLevel(wxGetTopLevelParent(&control))
{
    stc.Bind(wxEVT_STC_DWELLEND, &DwellTip::OnDwellEnd, this);
    // The control ends a dwell only on its own pointer moves; a tip would
    // outlive the pointer leaving, a key or another window coming up.
    stc.Bind(wxEVT_LEAVE_WINDOW, &DwellTip::OnLeave, this);
    stc.Bind(wxEVT_KEY_DOWN, &DwellTip::OnKey, this);
    // A control without a top-level parent gives null here, and then deactivation is not watched.
    if (topLevel)
        topLevel->Bind(wxEVT_ACTIVATE, &DwellTip::OnActivate, this);
}

DwellTip::~DwellTip()
{
    stc.Unbind(wxEVT_STC_DWELLEND, &DwellTip::OnDwellEnd, this);
    stc.Unbind(wxEVT_LEAVE_WINDOW, &DwellTip::OnLeave, this);
    stc.Unbind(wxEVT_KEY_DOWN, &DwellTip::OnKey, this);
    if (topLevel)
        topLevel->Unbind(wxEVT_ACTIVATE, &DwellTip::OnActivate, this);
}

void DwellTip::Show(int pos, const wxString& tip)
{
    text = tip;
    stc.CallTipShow(pos, tip);
}

void DwellTip::Hide()
{
    // An empty text means Show has put up nothing since the last Hide, so a tip shown by others is
    // left alone.
    if (!text.empty() && stc.CallTipActive())
        stc.CallTipCancel();
    text.clear();
}

wxString DwellTip::GetText() const
{
    // The control can take a tip down by itself, which leaves text set; hence the check.
    return stc.CallTipActive() ? text : wxString();
}

void DwellTip::OnDwellEnd(wxStyledTextEvent& event)
{
    event.Skip();
    Hide();
}

void DwellTip::OnLeave(wxMouseEvent& event)
{
    event.Skip();
    Hide();
}

void DwellTip::OnKey(wxKeyEvent& event)
{
    // Without Skip the key would stop here and never reach the control's own handling.
    event.Skip();
    Hide();
}

void DwellTip::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        Hide();
}
