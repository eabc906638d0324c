// The breakpoints of each file between starts: the lines (from 0) kept in
// the settings under the file's path, for the most recent files only.
#ifndef KESTREL_BREAKPOINTSTORE_H
#define KESTREL_BREAKPOINTSTORE_H

#include <vector>

#include <wx/string.h>

class wxConfigBase;

class BreakpointStore {
public:
    static constexpr int kMaxFiles = 50;

    // The lines stored for path, in order, below lineCount: a file changed
    // meanwhile keeps those that still exist.
    static std::vector<int> Load(wxConfigBase& config, const wxString& path, int lineCount);
    // Stores lines for path (none: forgets it), the oldest file going when
    // there are more than kMaxFiles.
    static void Save(wxConfigBase& config, const wxString& path, const std::vector<int>& lines);

    // The settings key a file's entries go under, letters and digits only;
    // the other settings kept per file use it too.
    static wxString Key(const wxString& path);
};

#endif
