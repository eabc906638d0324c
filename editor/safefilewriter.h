// Replaces a file whole or not at all: the new content goes to a temporary
// file in the same folder, is synced, and is renamed over the old one. A
// symbolic link stays a link (its target is replaced), the file keeps its
// mode and, where permitted, its owner and group. Only a writable file in
// a folder where no new file can be made is written in place.
#ifndef KESTREL_SAFEFILEWRITER_H
#define KESTREL_SAFEFILEWRITER_H

#include <string>

#include <wx/string.h>

class SafeFileWriter {
public:
    // Returns false with the reason in error when the file could not be
    // replaced; the file on disk is then the old one.
    static bool Write(const wxString& path, const std::string& bytes, wxString& error);

    // The file that path finally names after following symbolic links.
    static std::string ResolveLinks(const std::string& path);

private:
    static bool WriteInPlace(const std::string& path, const std::string& bytes, wxString& error);
};

#endif
