// What went wrong reading a program, its listing, a memory image or an
// instruction map, as data: the program that shows it (console or window,
// in the user's language) words the message itself. A note is not an
// error: the file was read, but something in it deserves a word.
#ifndef VESSA_LOADERROR_H
#define VESSA_LOADERROR_H

#include <string>

struct LoadError {
    enum class Kind {
        none,
        cannotOpen,        // the file could not be opened; sysError says why
        notRegularFile,    // a folder, a FIFO, a device: refused without waiting
        tooLarge,          // longer than limit bytes
        readFailed,        // reading stopped with sysError
        malformedLine,     // the line is not of the file's form
        addressOutOfRange, // address beyond the control store or memory
        valueOutOfRange,   // a word, an operation code or a constant too large
        listingMismatch,   // a listing line that the program does not have
    };

    Kind kind = Kind::none;
    std::string file;      // the path as given
    int line = 0;          // from 1; 0 when the fault is not one line's
    unsigned address = 0;  // the address the line names, when it names one
    int sysError = 0;      // errno for cannotOpen and readFailed
    unsigned long long limit = 0;  // the size bound for tooLarge
    unsigned fileType = 0;         // stat's S_IFMT bits for notRegularFile

    explicit operator bool() const { return kind != Kind::none; }
};

// Fills error with a fault of one line of fileName; false, for the loaders
// to return at once.
inline bool LineError(LoadError& error, const std::string& fileName, int line, LoadError::Kind kind,
                      unsigned address = 0)
{
    error = LoadError{};
    error.kind = kind;
    error.file = fileName;
    error.line = line;
    error.address = address;
    return false;
}

struct LoadNote {
    enum class Kind {
        addressReplaced,  // a later line gave an address again and replaced the earlier one
    };

    Kind kind = Kind::addressReplaced;
    std::string file;
    int line = 0;         // the replacing line
    unsigned address = 0;
    int earlierLine = 0;  // the line replaced
};

#endif
