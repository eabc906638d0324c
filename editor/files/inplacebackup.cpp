/*
 * Copies a file's old content under a header that names its path, and later writes it back or
 * deletes it. In a save Keep comes first, then Discard or PutBack; the descriptor held in between
 * carries the lock that marks the copy as in use. OfferRestore goes through the copies that nobody
 * has locked and lets the user decide on each. A copy is named .partial until it is whole on disk
 * and .backup afterwards, so only .backup files are offered.
 */
#include "files/inplacebackup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "files/durablewrite.h"
#include "files/temporaryname.h"

namespace {

const char kMagic[] = "KESTREL-COPY 1\n";
const char kPartial[] = ".partial";
const char kFinal[] = ".backup";
// ReadHeader looks no further than this, so the path and the newline after it must end within
// these bytes.
const std::size_t kHeaderLimit = 8192;

// Copies from `from`, starting at offset, to the start of `to`; answers the
// number of bytes copied, or -1.
long long CopyFrom(int from, off_t offset, int to)
{
    std::string buffer(1 << 20, '\0');
    long long copied = 0;
    for (;;) {
        // pread leaves the offset of from alone, but the writes go on at the current position of
        // to: Keep relies on this to put the content behind the header, and PutContent seeks to 0
        // first.
        const ssize_t n = pread(from, &buffer[0], buffer.size(), offset + copied);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            return copied;
        if (!DurableWrite::WriteAll(to, buffer.data(), static_cast<std::size_t>(n)))
            return -1;
        copied += n;
    }
}

// Reads the header of a copy: the original's path, and where the content
// starts.
bool ReadHeader(int fd, std::string& original, off_t& contentStart)
{
    std::string header(kHeaderLimit, '\0');
    const ssize_t n = pread(fd, &header[0], header.size(), 0);
    if (n <= 0)
        return false;
    header.resize(static_cast<std::size_t>(n));
    const std::size_t magic = sizeof kMagic - 1;
    if (header.compare(0, magic, kMagic) != 0)
        return false;
    const std::size_t newline = header.find('\n', magic);
    if (newline == std::string::npos)
        return false;
    const unsigned long length = strtoul(header.c_str() + magic, nullptr, 10);
    // The length ends the path, not a newline, since a file name may contain newlines itself. For
    // "/a/b" the magic takes 15 bytes, "4" is at 15, its newline at 16, the path at 17 to 20 and
    // the closing newline at 21, so the content starts at 22.
    if (length == 0 || newline + 1 + length + 1 > header.size() || header[newline + 1 + length] != '\n')
        return false;
    original = header.substr(newline + 1, length);
    contentStart = static_cast<off_t>(newline + 1 + length + 1);
    return true;
}

// Writes the content of the copy open at copyFd over the file open at fd.
bool PutContent(int copyFd, off_t contentStart, int fd)
{
    if (lseek(fd, 0, SEEK_SET) != 0)
        return false;
    const long long copied = CopyFrom(copyFd, contentStart, fd);
    // Cutting comes after writing, to drop the tail of a longer file: with 500 bytes put back over
    // 900, the last 400 go. The fsync has to succeed before a caller may delete the copy.
    return copied >= 0 && ftruncate(fd, static_cast<off_t>(copied)) == 0 && fsync(fd) == 0;
}

} // namespace

wxString InPlaceBackup::Folder()
{
    return wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Cache) + "/Kestrel";
}

InPlaceBackup::~InPlaceBackup()
{
    // Closing gives up the lock but leaves the file, so a copy neither discarded nor put back
    // turns up in FindLeftovers.
    if (lock >= 0)
        close(lock);
}

bool InPlaceBackup::Keep(int fd, const std::string& path, wxString& error)
{
    const wxString folder = Folder();
    {
        // A folder that cannot be made is not reported here; creating the copy in it then fails
        // and gives the error.
        wxLogNull quiet;
        if (!wxFileName::DirExists(folder))
            wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    }
    const std::string folderName(folder.fn_str());
    TemporaryName::RemoveAbandoned(folderName, kPartial);
    std::string partial;
    // Locked from the start, so that no other Kestrel ever sees it as left
    // over while this one is still writing.
    const int copy = TemporaryName::Create(folderName, "copy", kPartial, partial);
    if (copy < 0) {
        error = wxString::Format(_("cannot keep a copy of the old content in '%s' (%s)"), folder,
                                 wxSysErrorMsgStr(errno));
        return false;
    }
    const std::string header = kMagic + std::to_string(path.size()) + "\n" + path + "\n";
    bool ok = DurableWrite::WriteAll(copy, header.data(), header.size()) && CopyFrom(fd, 0, copy) >= 0 &&
              fsync(copy) == 0;
    const int reason = errno;
    // Swaps the suffix only; the rename below follows the fsync, so the final name never stands
    // for half a copy.
    const std::string final = partial.substr(0, partial.size() - (sizeof kPartial - 1)) + kFinal;
    if (ok && rename(partial.c_str(), final.c_str()) != 0)
        ok = false;
    if (!ok) {
        unlink(partial.c_str());
        close(copy);
        error = wxString::Format(_("cannot keep a copy of the old content in '%s' (%s)"), folder,
                                 wxSysErrorMsgStr(reason));
        return false;
    }
    DurableWrite::SyncFolder(folderName);
    copyPath = final;
    // The descriptor stays open across the rename: closing it would end the lock, and PutBack
    // reads the content through it.
    lock = copy;
    return true;
}

bool InPlaceBackup::PutBack(int fd)
{
    std::string original;
    off_t contentStart = 0;
    // On failure the lock and the path are kept, so the copy is still there for a later restore.
    if (lock < 0 || !ReadHeader(lock, original, contentStart) || !PutContent(lock, contentStart, fd))
        return false;
    Discard();
    return true;
}

void InPlaceBackup::Discard()
{
    if (lock < 0)
        return;
    // Removed while still locked, so that no other Kestrel can find it unlocked in between and
    // offer it.
    unlink(copyPath.c_str());
    close(lock);
    lock = -1;
    copyPath.clear();
}

wxString InPlaceBackup::CopyPath() const
{
    return wxString(copyPath.c_str(), wxConvFile);
}

void InPlaceBackup::RemoveAbandonedPartials()
{
    TemporaryName::RemoveAbandoned(std::string(Folder().fn_str()), kPartial);
}

std::vector<InPlaceBackup::Leftover> InPlaceBackup::FindLeftovers()
{
    std::vector<Leftover> found;
    const wxString folder = Folder();
    if (!wxFileName::DirExists(folder))
        return found;
    wxArrayString copies;
    {
        wxLogNull quiet;
        wxDir::GetAllFiles(folder, &copies, wxString("*") + kFinal, wxDIR_FILES | wxDIR_HIDDEN);
    }
    copies.Sort();
    for (const wxString& copy : copies) {
        // O_NONBLOCK keeps a FIFO that happens to bear a matching name from holding up the search.
        const int fd = open(copy.fn_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        std::string original;
        off_t contentStart = 0;
        // A copy still locked belongs to a save that is going on now.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && ReadHeader(fd, original, contentStart))
            found.push_back({copy, wxString(original.c_str(), wxConvFile)});
        close(fd);
    }
    return found;
}

bool InPlaceBackup::Restore(const Leftover& leftover, wxString& error)
{
    const int copy = open(leftover.copy.fn_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    std::string original;
    off_t contentStart = 0;
    if (copy < 0 || !ReadHeader(copy, original, contentStart)) {
        // A copy without its header names no file to put it back into.
        error = wxSysErrorMsgStr(copy < 0 ? errno : EINVAL);
        if (copy >= 0)
            close(copy);
        return false;
    }
    bool ok = false;
    // O_CREAT brings back a file that has since been deleted. There is no O_TRUNC: the present
    // content stays until PutContent writes over it and sets the length.
    const int fd = open(original.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
    } else if (fd >= 0) {
        ok = PutContent(copy, contentStart, fd);
    }
    // Saved now, because the close calls may change errno before the message is made.
    const int reason = errno;
    if (fd >= 0)
        close(fd);
    close(copy);
    if (!ok) {
        error = wxSysErrorMsgStr(reason);
        return false;
    }
    // Reached only once the content is synced; after a failure the copy remains and can be offered
    // again.
    wxRemoveFile(leftover.copy);
    return true;
}

void InPlaceBackup::OfferRestore(wxWindow* parent)
{
    // A copy cut short holds no whole content: nothing to offer.
    RemoveAbandonedPartials();
    for (const Leftover& leftover : FindLeftovers()) {
        wxMessageDialog question(
            parent,
            wxString::Format(_("Kestrel stopped while it was saving '%s', so the file may be "
                               "incomplete. A copy of its previous content was kept.\n\n"
                               "Do you want to put the previous content back?"),
                             leftover.original),
            "Kestrel", wxYES_NO | wxCANCEL | wxICON_WARNING);
        question.SetYesNoCancelLabels(_("&Restore"), _("&Discard the copy"), _("Ask &later"));
        const int answer = question.ShowModal();
        wxString error;
        // "Ask later" matches neither branch, so the copy stays, as it does when Restore fails.
        if (answer == wxID_YES && !Restore(leftover, error))
            wxLogError(_("Cannot restore '%s': %s"), leftover.original, error);
        else if (answer == wxID_NO)
            wxRemoveFile(leftover.copy);
    }
}
