// The per-user settings file: opened quietly, read literally, and written
// while the main window still exists. A store that cannot be created or
// written costs the settings, never a message box or the program.
#ifndef KESTREL_SETTINGSSTORE_H
#define KESTREL_SETTINGSSTORE_H

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxConfigBase;
class wxFileHistory;

class SettingsStore {
public:
    // The settings are a few dozen lines; a larger file is no settings file.
    static constexpr std::size_t kMaxBytes = 1u << 20;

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
    // The settings file itself.
    static wxString FilePath();

    // Tells the user, once, about every settings file that Open or
    // OpenSideStore set aside. Not done there, since they run before the
    // catalogs are loaded.
    static void ReportSetAside();

    // Stores the recent files: this window's first, then those that another
    // Kestrel stored meanwhile, as many as the history holds.
    static void SaveRecentFiles(const wxFileHistory& history);

private:
    // The recent files in the settings file as it is on disk now.
    static wxArrayString StoredRecentFiles();
};

#endif
