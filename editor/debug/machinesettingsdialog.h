// Run > Machine Settings: the memory image and the instruction map (empty
// for NAME.mem and NAME.map beside the source), the registers' starting
// values, the start address, the stack's depth and the cycle limit, in the
// forms vessa-run's options take. OK checks every field, and the files by
// reading them; a wrong one is named below the fields and keeps the dialog
// open. What is chosen applies from the next start of the program.
#ifndef KESTREL_MACHINESETTINGSDIALOG_H
#define KESTREL_MACHINESETTINGSDIALOG_H

#include <wx/dialog.h>

#include "debug/runsettings.h"

class wxFlexGridSizer;
class wxStaticText;
class wxTextCtrl;

class MachineSettingsDialog : public wxDialog {
public:
    // source is the document's path ("" for one never saved): the defaults
    // are beside it, and a file typed without a folder is looked for there.
    MachineSettingsDialog(wxWindow* parent, const RunSettings& settings, const wxString& source);

    // Checks the fields in order; at the first wrong one shows why, gives
    // it the focus and answers false.
    bool Validate() override;
    // What the fields say; meaningful once Validate accepted them.
    RunSettings GetSettings() const;
    // Why the last Validate refused; empty when it accepted.
    wxString GetError() const;

    // Ids of the Browse buttons and the Defaults button, for tests.
    enum { ID_BROWSE_MEMORY = 460, ID_BROWSE_MAP, ID_DEFAULTS };

private:
    // A row of the grid: the label, the field and what goes beside it.
    wxTextCtrl* AddField(const wxString& label, const wxString& name, wxWindow* beside);
    void Fill(const RunSettings& settings);
    void Browse(wxTextCtrl* field, const wxString& title, const wxString& wildcard);
    // A file field's path, made absolute against the source's folder.
    wxString PathIn(const wxTextCtrl* field) const;
    bool CheckFile(wxTextCtrl* field, bool memory);
    bool CheckNumber(wxTextCtrl* field, long long maximum, const wxString& what);
    bool Refuse(wxTextCtrl* field, const wxString& message);

    wxString source;
    wxTextCtrl* memory = nullptr;
    wxTextCtrl* map = nullptr;
    wxTextCtrl* values = nullptr;
    wxTextCtrl* start = nullptr;
    wxTextCtrl* stack = nullptr;
    wxTextCtrl* cycles = nullptr;
    wxStaticText* error = nullptr;
    // The message as worded, before wrapping.
    wxString errorText;
    wxFlexGridSizer* grid = nullptr;
};

#endif
