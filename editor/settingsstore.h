// The per-user settings file: opened quietly, read literally, and written
// while the main window still exists. A store that cannot be created or
// written costs the settings, never a message box or the program.
#ifndef KESTREL_SETTINGSSTORE_H
#define KESTREL_SETTINGSSTORE_H

#include <wx/string.h>

class wxConfigBase;

class SettingsStore {
public:
    // Installs the global store in the user's config folder, creating the
    // folder when it is missing.
    static void Open();
    // Writes what changed; failures are dropped without a word.
    static void Commit();
    // Commits and removes the global store, so nothing is left to write
    // during the toolkit's final clean-up, when no window can report it.
    static void Close();

    // A store of its own beside the settings file, for a component (the
    // help window) that keeps settings the editor does not own. The caller
    // owns it; delete it through Discard.
    static wxConfigBase* OpenSideStore(const wxString& name);
    static void Discard(wxConfigBase* store);

    static wxString FolderPath();
};

#endif
