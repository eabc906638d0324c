// Asks for a line number, counted from 1 as the assembler counts, and
// moves the editor's caret there. The field takes digits only; a number
// beyond the document goes to its last line.
#ifndef KESTREL_GOTOLINEDIALOG_H
#define KESTREL_GOTOLINEDIALOG_H

#include <wx/dialog.h>

class wxStyledTextCtrl;
class wxTextCtrl;

class GoToLineDialog : public wxDialog {
public:
    // lineCount lines in the document, the caret on currentLine (from 1).
    GoToLineDialog(wxWindow* parent, int lineCount, int currentLine);

    // The line asked for, from 1, within the document.
    int GetLine() const { return Clamp(value, lineCount); }
    static int Clamp(unsigned line, int lineCount);

    // Shows the dialog for editor and, when confirmed, puts the caret at the
    // start of the line and scrolls it into view. Returns whether it did.
    static bool Run(wxWindow* parent, wxStyledTextCtrl& editor);

private:
    void OnUpdateOk(wxUpdateUIEvent& event);

    wxTextCtrl* field = nullptr;
    int lineCount;
    unsigned value = 0;
};

#endif
