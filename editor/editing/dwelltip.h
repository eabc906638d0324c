// A tip shown where the pointer rests in a text control, which goes when
// the pointer moves on or leaves the control, on any key and when the
// window is deactivated, as a tip that follows the pointer should. It takes
// away only its own tip: the control has one for everyone who shows one.
#ifndef KESTREL_DWELLTIP_H
#define KESTREL_DWELLTIP_H

#include <wx/string.h>

class wxActivateEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxStyledTextCtrl;
class wxStyledTextEvent;
class wxWindow;

class DwellTip {
public:
    explicit DwellTip(wxStyledTextCtrl& stc);
    ~DwellTip();
    DwellTip(const DwellTip&) = delete;
    DwellTip& operator=(const DwellTip&) = delete;

    // Shows text broken into lines that fit the control's width.
    void Show(int pos, const wxString& text);
    // text broken at blanks into lines no wider than width pixels in the
    // tip's font, so that a long tip never runs past the window's edge.
    static wxString FitToWidth(wxStyledTextCtrl& stc, const wxString& text, int width);
    void Hide();
    // The text on show, empty when this tip is not.
    wxString GetText() const;

private:
    void OnDwellEnd(wxStyledTextEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnActivate(wxActivateEvent& event);

    wxStyledTextCtrl& stc;
    // The window whose deactivation hides the tip.
    wxWindow* topLevel;
    wxString text;
};

#endif
