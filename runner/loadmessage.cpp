/*
 * Words load errors and notes as one line of text each. Both forms of Describe start from Where,
 * which gives the file and line, and add a translated reason; system error numbers go through
 * strerror, and file types through FileKind.
 */
#include "loadmessage.h"

#include <sys/stat.h>

#include <cstring>

#include "translation.h"

namespace {

// What a file that is not a regular one is, as stat tells it.
const char* FileKind(unsigned type)
{
    // Compares with whole S_IF values, so type must hold the file type bits of st_mode alone; with
    // permission bits left in, a FIFO would come out as "not a file".
    switch (type) {
    case S_IFIFO: return _("a FIFO");
    case S_IFDIR: return _("a folder");
    case S_IFCHR:
    case S_IFBLK: return _("a device");
    case S_IFSOCK: return _("a socket");
    default: return _("not a file");
    }
}

// "file:line: " or "file: ".
std::string Where(const std::string& file, int line)
{
    return line > 0 ? Format("%s:%d: ", file.c_str(), line) : file + ": ";
}

}  // namespace

std::string LoadMessage::Describe(const LoadError& error)
{
    const std::string where = Where(error.file, error.line);
    switch (error.kind) {
    case LoadError::Kind::none:
        // No error gives just the place, through the return below the switch.
        break;
    case LoadError::Kind::cannotOpen:
        return where + Format(_("cannot be opened: %s"), std::strerror(error.sysError));
    case LoadError::Kind::notRegularFile:
        return where + Format(_("not a regular file but %s: not read"), FileKind(error.fileType));
    case LoadError::Kind::tooLarge:
        return where + Format(_("larger than %llu bytes"), error.limit);
    case LoadError::Kind::readFailed:
        return where + Format(_("reading failed: %s"), std::strerror(error.sysError));
    case LoadError::Kind::malformedLine:
        return where + _("malformed line");
    case LoadError::Kind::addressOutOfRange:
        return where + Format(_("address %X out of range"), error.address);
    case LoadError::Kind::valueOutOfRange:
        return where + _("value out of range");
    case LoadError::Kind::listingMismatch:
        return where + Format(_("the listing does not match the program at address %04X"), error.address);
    }
    // Reached for Kind::none and for a value outside the enumeration.
    return where;
}

std::string LoadMessage::Describe(const LoadNote& note)
{
    return Where(note.file, note.line) +
           Format(_("note: address %04X given again, replacing line %d"), note.address, note.earlierLine);
}
