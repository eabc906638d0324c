// The small box shown while the assembler takes longer than a moment: it
// says what is going on and offers Cancel, the way out of an assembler that
// never ends.
#ifndef KESTREL_ASSEMBLINGDIALOG_H
#define KESTREL_ASSEMBLINGDIALOG_H

#include <wx/dialog.h>

class AssemblingDialog : public wxDialog {
public:
    // Shown without being modal, so that the window under it can still be
    // closed; the user cancels with the button (wxID_CANCEL, Escape too) or
    // by closing the box.
    explicit AssemblingDialog(wxWindow* parent);

private:
    wxDECLARE_CLASS(AssemblingDialog);
};

#endif
