/*
 * Run does the whole job: it opens the dialog modally and, on OK, reads the number back and moves
 * the caret. The validator ties the text field to value, filling the field from it and storing the
 * typed number when the dialog is confirmed. The dialog counts lines from 1 and the control from
 * 0, so Run adds one on the way in and takes one off on the way out.
 */
#include "editing/gotolinedialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

GoToLineDialog::GoToLineDialog(wxWindow* parent, int lineCount, int currentLine)
    : wxDialog(parent, wxID_ANY, _("Go to Line")), lineCount(lineCount),
      value(static_cast<unsigned>(currentLine))
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                wxString::Format(_("&Line number (1 - %d):"), lineCount)),
               0, wxLEFT | wxRIGHT | wxTOP, 10);
    // Digits only: the validator refuses every other key.
    wxIntegerValidator<unsigned> validator(&value);
    field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                           validator, "line");
    sizer->Add(field, 0, wxEXPAND | wxALL, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    Bind(wxEVT_UPDATE_UI, &GoToLineDialog::OnUpdateOk, this, wxID_OK);

    // Shows the current line, selected, so that typing replaces it.
    TransferDataToWindow();
    field->SelectAll();
    field->SetFocus();
    CentreOnParent();
}

int GoToLineDialog::Clamp(unsigned line, int lineCount)
{
    // Compared as unsigned, so a number too large for int is cut to lineCount before the cast
    // could turn it negative. With 120 lines, 0 gives 1 and 500 gives 120.
    if (line < 1)
        return 1;
    if (line > static_cast<unsigned>(lineCount))
        return lineCount;
    return static_cast<int>(line);
}

void GoToLineDialog::OnUpdateOk(wxUpdateUIEvent& event)
{
    // An empty field does not convert, which keeps OK disabled; the range is left to Clamp.
    unsigned long number = 0;
    event.Enable(field->GetValue().ToULong(&number));
}

bool GoToLineDialog::Run(wxWindow* parent, wxStyledTextCtrl& editor)
{
    GoToLineDialog dialog(parent, editor.GetLineCount(), editor.GetCurrentLine() + 1);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const int line = dialog.GetLine() - 1;
    // Scrolls only as far as needed, as moving the caret by keys does.
    editor.GotoLine(line);
    editor.SetFocus();
    return true;
}
