// The source editor control.
#ifndef KESTREL_STC_H
#define KESTREL_STC_H

#include <wx/stc/stc.h>

// The Assemble command's marker: a yellow line background on the line of
// an assembler error. The marks of checking while typing use other numbers
// (see CheckDecorator).
enum { ERROR_MARKER = 1 };

class Stc : public wxStyledTextCtrl {
public:
    Stc(wxWindow* parent, wxWindowID id);

private:
    void OnLeftDown(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
