// The small box shown while the assembler takes longer than a moment: it
// says what is going on and offers Cancel, the way out of an assembler that
// never ends.
#ifndef KESTREL_ASSEMBLINGDIALOG_H
#define KESTREL_ASSEMBLINGDIALOG_H

#include <wx/dialog.h>

class AssemblingDialog : public wxDialog {
public:
    // Shown modally; ends with wxID_CANCEL when the user cancels (the
    // button, Escape or closing the box).
    explicit AssemblingDialog(wxWindow* parent);

private:
    wxDECLARE_CLASS(AssemblingDialog);
};

#endif
