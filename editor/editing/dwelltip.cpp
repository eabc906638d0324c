#include "editing/dwelltip.h"

#include <algorithm>

#include <wx/stc/stc.h>
#include <wx/tokenzr.h>
#include <wx/toplevel.h>

#include "editing/popupplacement.h"
#include "editing/tiplook.h"

namespace {

// Pixels kept free between the tip and the control's right edge: the tip's
// own border and a scroll bar.
const int kEdgeRoom = 24;

} // namespace

DwellTip::DwellTip(wxStyledTextCtrl& control)
    : stc(control), topLevel(wxGetTopLevelParent(&control))
{
    TipLook::Apply(stc);
    stc.Bind(wxEVT_STC_DWELLEND, &DwellTip::OnDwellEnd, this);
    // The control ends a dwell only on its own pointer moves; a tip would
    // outlive the pointer leaving, a key or another window coming up.
    stc.Bind(wxEVT_LEAVE_WINDOW, &DwellTip::OnLeave, this);
    stc.Bind(wxEVT_KEY_DOWN, &DwellTip::OnKey, this);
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
    // No tip goes over the completion list while it is open.
    if (PopupPlacement::OpenList(stc))
        return;
    text = tip;
    // The tip starts where the text at pos does, and the toolkit moves it
    // left only to keep it on the screen: the room up to the control's
    // right edge, or half the control where that is less.
    const int controlWidth = stc.GetClientSize().x;
    const int room = controlWidth - stc.PointFromPosition(pos).x - kEdgeRoom;
    stc.CallTipShow(pos, FitToWidth(stc, tip, std::max(room, controlWidth / 2)));
    PopupPlacement::PlaceCallTip(stc, pos);
}

wxString DwellTip::FitToWidth(wxStyledTextCtrl& stc, const wxString& text, int width)
{
    wxString fitted;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        wxString line;
        wxStringTokenizer words(lines.GetNextToken(), " ", wxTOKEN_STRTOK);
        while (words.HasMoreTokens()) {
            const wxString word = words.GetNextToken();
            const wxString longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && stc.TextWidth(wxSTC_STYLE_CALLTIP, longer) > width) {
                fitted << line << '\n';
                line = word;
            } else {
                line = longer;
            }
        }
        fitted << line << '\n';
    }
    fitted.RemoveLast();
    return fitted;
}

void DwellTip::Hide()
{
    if (!text.empty() && stc.CallTipActive())
        stc.CallTipCancel();
    text.clear();
}

wxString DwellTip::GetText() const
{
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
    event.Skip();
    Hide();
}

void DwellTip::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        Hide();
}
