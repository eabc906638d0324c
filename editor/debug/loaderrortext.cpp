/*
 * Builds the message from the inside out: Kind() words a file type for Reason(), and Describe()
 * puts the file's name and line before the reason.
 */
#include "debug/loaderrortext.h"

#include <sys/stat.h>

#include <cstring>

#include <wx/filename.h>
#include <wx/intl.h>

namespace {
// type must hold the file type bits alone: a folder's full mode, 040755, would match no case and
// fall to the default.
wxString Kind(unsigned type)
{
    switch (type) {
    case S_IFIFO: return _("a FIFO");
    case S_IFDIR: return _("a folder");
    case S_IFCHR:
    case S_IFBLK: return _("a device");
    case S_IFSOCK: return _("a socket");
    default: return _("not a file");
    }
}

wxString Reason(const LoadError& error)
{
    switch (error.kind) {
    case LoadError::Kind::none: break;
    case LoadError::Kind::cannotOpen:
        return wxString::Format(_("cannot be opened: %s"), wxString(std::strerror(error.sysError)));
    case LoadError::Kind::notRegularFile:
        return wxString::Format(_("not a regular file but %s"), Kind(error.fileType));
    case LoadError::Kind::tooLarge:
        return wxString::Format(_("larger than %llu bytes"), error.limit);
    case LoadError::Kind::readFailed:
        return wxString::Format(_("reading failed: %s"), wxString(std::strerror(error.sysError)));
    case LoadError::Kind::malformedLine: return _("malformed line");
    case LoadError::Kind::addressOutOfRange: return wxString::Format(_("address %X out of range"), error.address);
    case LoadError::Kind::valueOutOfRange: return _("value out of range");
    case LoadError::Kind::listingMismatch: break;
    }
    return wxString();
}
}

wxString LoadErrorText::Describe(const LoadError& error)
{
    const wxString name = wxFileName(wxString(error.file)).GetFullName();
    if (error.line > 0)
        return wxString::Format(_("%s, line %d: %s"), name, error.line, Reason(error));
    return name + ": " + Reason(error);
}
