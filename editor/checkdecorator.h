// Marks what a background check found in the editor: a squiggle under each
// error line and each unrecognised character, a mark in the margin, and the
// message as a tip when the pointer rests on either. It uses indicators and
// markers of its own, so the Assemble command's highlight is never touched.
#ifndef KESTREL_CHECKDECORATOR_H
#define KESTREL_CHECKDECORATOR_H

#include <vector>

#include <wx/string.h>

#include "checkreport.h"

class wxStyledTextCtrl;
class wxStyledTextEvent;

class CheckDecorator {
public:
    enum {
        ERROR_INDICATOR = 8,
        WARNING_INDICATOR = 9,
        ERROR_MARK = 2,
        WARNING_MARK = 3
    };

    explicit CheckDecorator(wxStyledTextCtrl& stc);
    ~CheckDecorator();
    CheckDecorator(const CheckDecorator&) = delete;
    CheckDecorator& operator=(const CheckDecorator&) = delete;

    void Show(const std::vector<CheckReport::Diagnostic>& diagnostics);
    void Clear();

    // The message of the decoration at a document position, empty if none.
    wxString MessageAt(int pos) const;
    // The messages of the decorations on a line, one per text line.
    wxString MessagesOnLine(int line) const;

private:
    void OnDwellStart(wxStyledTextEvent& event);
    void OnDwellEnd(wxStyledTextEvent& event);

    wxStyledTextCtrl& stc;
    // Indexed by the indicator value less one; indicators move with the
    // text, so a message stays with its squiggle while the user types.
    std::vector<wxString> messages;
};

#endif
