// Writes a report file whole or not at all: the text goes to a temporary
// file in the same folder, is synced and renamed over the name, so that a
// failed or interrupted write leaves no partial report behind. Only a
// regular file is replaced (through a link, the file it points to), and it
// keeps its permissions.
#ifndef VESSA_RUN_ATOMICFILE_H
#define VESSA_RUN_ATOMICFILE_H

#include <string>

class AtomicFile {
public:
    // On failure answers false with the reason, in the user's language.
    static bool Write(const std::string& path, const std::string& text, std::string& error);
};

#endif
