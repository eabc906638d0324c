// Replaces a file whole or not at all: the new content goes to a temporary
// file in the same folder, is synced, and is renamed over the old one. A
// symbolic link stays a link (its target is replaced), the file keeps its
// mode, its extended attributes and access control list and, where
// permitted, its owner and group. A FIFO, a device or any other file that
// is not a plain one is never replaced. A file with several hard links, or
// a writable file in a folder where no new file can be made, is written in
// place, with a copy of the old content kept until the write has ended.
#ifndef KESTREL_SAFEFILEWRITER_H
#define KESTREL_SAFEFILEWRITER_H

#include <string>

#include <sys/types.h>

#include <wx/string.h>

class SafeFileWriter {
public:
    // Returns false with the reason in error when the file could not be
    // replaced; the file on disk is then the old one. A new file gets
    // newFileMode, or the mode the umask leaves when it is negative.
    static bool Write(const wxString& path, const std::string& bytes, wxString& error,
                      int newFileMode = -1);

    // Removes what saves killed midway left in the folder of the file that
    // path names (the file itself stays, whole).
    static void RemoveAbandonedBeside(const wxString& path);

    // The file that path finally names after following symbolic links.
    static std::string ResolveLinks(const std::string& path);

private:
    static wxString NotRegular(mode_t mode);
    static bool WriteInPlace(const std::string& path, const std::string& bytes, wxString& error);
};

#endif
