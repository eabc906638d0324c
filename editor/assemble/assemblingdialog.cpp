/*
 * Builds a small box with a message above a Cancel button; showing it and acting on the button are
 * left to the code that creates it.
 */
#include "assemble/assemblingdialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_CLASS(AssemblingDialog, wxDialog);

AssemblingDialog::AssemblingDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Kestrel", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "assembling")
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, _("Assembling...")), 0, wxALL, 16);
    wxButton* cancel = new wxButton(this, wxID_CANCEL);
    top->Add(cancel, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(top);
    // Replaces the minimum that SetSizerAndFit took from the contents: at least 240 wide, any
    // height.
    SetMinSize(wxSize(240, -1));
    Fit();
    cancel->SetDefault();
    cancel->SetFocus();
}
