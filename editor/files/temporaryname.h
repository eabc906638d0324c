// Names for the temporary files Kestrel makes beside a document or in its
// cache folder, which say whose they are: Kestrel's, of this user and of
// this process. A file whose process has died (killed during a save) can
// then be told from one still being written, and from another program's.
#ifndef KESTREL_TEMPORARYNAME_H
#define KESTREL_TEMPORARYNAME_H

#include <string>

class TemporaryName {
public:
    // Makes and opens (close-on-exec, read and write, mode 0600) a new file
    // folder/LEAD.kestrel-UID-PID-XXXXXXSUFFIX, locked for as long as the
    // descriptor is open; path gets its name. Returns the descriptor, or -1
    // with errno set.
    static int Create(const std::string& folder, const std::string& lead, const std::string& suffix,
                      std::string& path);

    // Removes from folder the files named so, with this suffix, whose
    // process no longer runs: only plain files (not links) of this user,
    // named with this user's id, that no one holds locked. Returns how many
    // were removed.
    static int RemoveAbandoned(const std::string& folder, const std::string& suffix);

    // Whether name is such a file's name with this suffix; pid gets the
    // process named in it.
    static bool Parse(const std::string& name, const std::string& suffix, long& pid);
};

#endif
