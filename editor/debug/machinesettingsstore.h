// The machine settings of each file between starts, kept in the settings
// under the file's path for the most recent files only; a file whose
// settings are all defaults keeps no entry.
#ifndef KESTREL_MACHINESETTINGSSTORE_H
#define KESTREL_MACHINESETTINGSSTORE_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include "debug/runsettings.h"

class wxConfigBase;

class MachineSettingsStore {
public:
    static constexpr int kMaxFiles = 50;

    // The settings stored for path, checked against the world as it is
    // now: a chosen file that is gone or no longer a regular file, or a
    // value out of its bounds, goes back to its default, and notes says so.
    static RunSettings Load(wxConfigBase& config, const wxString& path, wxArrayString& notes);
    // Stores settings for path, the oldest file going when there are more
    // than kMaxFiles; defaults forget the file.
    static void Save(wxConfigBase& config, const wxString& path, const RunSettings& settings);
};

#endif
