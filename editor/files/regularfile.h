// Reads a file only when it is a plain file of bounded size, and never
// waits on the way: FIFOs, devices, sockets and folders are named for what
// they are instead of being opened, and a file too large is refused before
// a byte of it is read.
#ifndef KESTREL_REGULARFILE_H
#define KESTREL_REGULARFILE_H

#include <cstddef>
#include <string>

#include <sys/types.h>

#include <wx/string.h>

class RegularFile {
public:
    enum class Result { Read, Missing, NotRegular, TooLarge, Failed };

    // Reads the whole of path into bytes when it is a regular file (or a
    // link to one) of at most maxBytes. Otherwise bytes is left empty and
    // error tells the user why, naming the file.
    static Result Read(const wxString& path, std::size_t maxBytes, std::string& bytes, wxString& error);

    // What a file of this mode is, for messages: "a FIFO (named pipe)",
    // "a folder", ...
    static wxString KindOf(mode_t mode);

    // The message for a path that is not a regular file.
    static wxString NotRegularMessage(const wxString& path, mode_t mode);

private:
    static Result ReadOpen(int fd, const wxString& path, std::size_t maxBytes, std::string& bytes,
                           wxString& error);
    static wxString TooLargeMessage(const wxString& path, std::size_t maxBytes);
};

#endif
