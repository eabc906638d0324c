/*
 * Holds one document's settings in memory and writes them to the store when the dialog changes
 * them, when a stored value fell back, or when Current() finds the document under another name.
 */
#include "debug/documentmachinesettings.h"

#include <wx/config.h>

#include "debug/machinesettingsdialog.h"
#include "debug/machinesettingsstore.h"

wxString DocumentMachineSettings::Restore()
{
    path = fileName();
    wxArrayString notes;
    settings = MachineSettingsStore::Load(*wxConfigBase::Get(), path, notes);
    if (notes.empty())
        return wxString();
    // What fell back is kept so, and said once.
    MachineSettingsStore::Save(*wxConfigBase::Get(), path, settings);
    return wxJoin(notes, ' ', 0);
}

RunSettings& DocumentMachineSettings::Current()
{
    const wxString now = fileName();
    if (now != path) {
        path = now;
        MachineSettingsStore::Save(*wxConfigBase::Get(), path, settings);
    }
    return settings;
}

bool DocumentMachineSettings::Choose(wxWindow* parent)
{
    // Current() may change path; the dialog takes path by reference, so it sees the new name
    // whichever argument is evaluated first.
    MachineSettingsDialog dialog(parent, Current(), path);
    if (dialog.ShowModal() != wxID_OK || dialog.GetSettings() == settings)
        return false;
    settings = dialog.GetSettings();
    MachineSettingsStore::Save(*wxConfigBase::Get(), path, settings);
    return true;
}
