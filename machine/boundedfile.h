// Reads a whole text file when it is a regular file of bounded size, and
// never waits on the way: a FIFO, a device or a folder is refused before
// it is opened for reading, and a file that grows past the bound while it
// is read is refused too.
#ifndef VESSA_BOUNDEDFILE_H
#define VESSA_BOUNDEDFILE_H

#include <string>

#include "loaderror.h"

class BoundedFile {
public:
    static bool Read(const std::string& path, unsigned long long maxBytes, std::string& text,
                     LoadError& error);
};

#endif
