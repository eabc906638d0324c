#include "runtime/settingsstore.h"

#include <cstdio>
#include <vector>

#include <sys/stat.h>

#include <wx/app.h>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/textbuf.h>

#include "files/regularfile.h"
#include "files/safefilewriter.h"

namespace {

// The settings files that could not be taken, for ReportSetAside.
struct SetAside {
    enum class Why { TooLarge, NotAFile, Damaged };
    wxString from;
    wxString to; // empty when it could not be renamed
    Why why = Why::NotAFile;
    mode_t mode = 0;
};
std::vector<SetAside> setAside;

// The key of a line as the toolkit's parser takes it: up to the "=", each
// backslash taking the next character literally, trailing blanks trimmed.
wxString KeyOf(const wxString& line, std::size_t start, bool& hasEquals)
{
    std::size_t end = start;
    while (end < line.size() && line[end] != '=') {
        if (line[end] == '\\' && ++end == line.size())
            break;
        ++end;
    }
    hasEquals = end < line.size();
    wxString raw = line.substr(start, end - start);
    raw.Trim();
    wxString key;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && ++i == raw.size())
            break;
        key += raw[i];
    }
    return key;
}

// What the toolkit's parser cannot take without failing one of its own
// checks (a modal box before the window exists): a text that does not
// decode, or a key with no name, such as "=x". Lines it merely skips with
// a complaint are left to it.
bool IsDamaged(const std::string& bytes)
{
    if (bytes.empty())
        return false;
    const wxString text(bytes.data(), wxConvAuto(), bytes.size());
    if (text.empty())
        return true;
    const wxArrayString lines =
        wxSplit(wxTextBuffer::Translate(text, wxTextFileType_Unix), '\n', '\0');
    for (wxString line : lines) {
        // The parser reads a line as a C string: up to its first NUL.
        line = line.substr(0, line.find('\0'));
        std::size_t start = 0;
        while (start < line.size() && wxIsspace(line[start]))
            ++start;
        if (start == line.size() || line[start] == ';' || line[start] == '#' || line[start] == '[')
            continue;
        bool hasEquals = false;
        const wxString key = KeyOf(line, start, hasEquals);
        if (hasEquals && key.empty())
            return true;
    }
    return false;
}

// Renames a file too large to be settings, one that is not a plain file (a
// FIFO would stop the start until somebody writes to it, a folder can be
// neither read nor replaced) and one the toolkit cannot parse out of the
// way. Answers whether the file may be read now.
bool SetAsideUnreadable(const wxString& file)
{
    struct stat info;
    if (stat(file.fn_str(), &info) != 0)
        return true;
    SetAside entry;
    entry.from = file;
    entry.mode = info.st_mode;
    if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > SettingsStore::kMaxBytes) {
        entry.why = SetAside::Why::TooLarge;
    } else if (S_ISREG(info.st_mode)) {
        std::string bytes;
        wxString error;
        const RegularFile::Result read = RegularFile::Read(file, SettingsStore::kMaxBytes, bytes, error);
        if (read != RegularFile::Result::Read || !IsDamaged(bytes))
            return true;
        entry.why = SetAside::Why::Damaged;
    }
    static const char* const kSuffixes[] = {".too-large", ".not-a-file", ".damaged"};
    const wxString to = file + kSuffixes[static_cast<int>(entry.why)];
    if (rename(file.fn_str(), to.fn_str()) == 0)
        entry.to = to;
    setAside.push_back(entry);
    return !entry.to.empty();
}

// The toolkit's store, written by this program alone: the whole text goes
// to a temporary file that is synced and then renamed over the old one in
// one step. The toolkit's own way removes the old file first and leaves its
// temporary file behind when the rename fails.
class FileStore : public wxFileConfig {
public:
    // An empty file keeps the store in memory.
    FileStore(const wxString& file, long style)
        : wxFileConfig(wxTheApp->GetAppName(), wxTheApp->GetVendorName(), file, wxEmptyString, style),
          file(file)
    {
        DisableAutoSave();
        std::string bytes;
        wxString error;
        if (!file.empty() && RegularFile::Read(file, SettingsStore::kMaxBytes, bytes, error)
                                 == RegularFile::Result::Read)
            onDisk = bytes;
    }
    explicit FileStore(wxInputStream& nothing) : wxFileConfig(nothing) { DisableAutoSave(); }
    ~FileStore() override { Flush(); }

    bool Flush(bool = false) override
    {
        if (file.empty())
            return true;
        wxMemoryOutputStream text;
        if (!Save(text))
            return false;
        const std::size_t size = text.GetLength();
        std::string bytes(size, '\0');
        text.CopyTo(&bytes[0], size);
        // Nothing changed: another Kestrel's settings stay as it stored them.
        if (bytes == onDisk)
            return true;
        wxString error;
        if (!SafeFileWriter::Write(file, bytes, error, 0600))
            return false;
        onDisk = bytes;
        return true;
    }

private:
    wxString file;
    std::string onDisk;
};

wxConfigBase* CreateFileStore(const wxString& file, long style)
{
    FileStore* store = nullptr;
    if (SetAsideUnreadable(file)) {
        // The system-wide defaults are the administrator's; a damaged one is
        // only left unread.
        std::string global;
        wxString error;
        if ((style & wxCONFIG_USE_GLOBAL_FILE)
            && RegularFile::Read(wxFileConfig::GetGlobalFileName(wxTheApp->GetAppName()),
                                 SettingsStore::kMaxBytes, global, error) == RegularFile::Result::Read
            && IsDamaged(global))
            style &= ~wxCONFIG_USE_GLOBAL_FILE;
        store = new FileStore(file, style);
    } else {
        // It is still there and must not be read: defaults, kept in memory.
        wxMemoryInputStream nothing("", 0);
        store = new FileStore(nothing);
    }
    // A path such as "/home/ana/$HOME.src" is a file name, not a variable.
    store->SetExpandEnvVars(false);
    return store;
}

} // namespace

wxString SettingsStore::FolderPath()
{
    return wxStandardPaths::Get().GetUserConfigDir();
}

void SettingsStore::Open()
{
    // Settings belong under the user's XDG config folder, not in a dot file.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxLogNull quiet;
    // The store writes its file there but does not create the folder, and a
    // new account may not have one yet: the settings would be lost.
    const wxString folder = FolderPath();
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    delete wxConfigBase::Set(CreateFileStore(FilePath(), wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE));
}

wxString SettingsStore::FilePath()
{
    return wxFileConfig::GetLocalFileName(wxTheApp->GetAppName(), wxCONFIG_USE_LOCAL_FILE);
}

void SettingsStore::ReportSetAside()
{
    for (const SetAside& entry : setAside) {
        wxString message;
        switch (entry.why) {
        case SetAside::Why::TooLarge:
            message = wxString::Format(_("The settings file '%s' is larger than %s and was not read."),
                                       entry.from,
                                       wxFileName::GetHumanReadableSize(wxULongLong(kMaxBytes), "", 0));
            break;
        case SetAside::Why::NotAFile:
            message = wxString::Format(_("The settings file '%s' is %s, not a regular file, and was not read."),
                                       entry.from, RegularFile::KindOf(entry.mode));
            break;
        case SetAside::Why::Damaged:
            message = wxString::Format(_("The settings file '%s' is damaged and was not read."), entry.from);
            break;
        }
        message += "\n\n";
        if (!entry.to.empty())
            message += wxString::Format(_("It was set aside as '%s'. Kestrel starts with its default settings."),
                                        entry.to);
        else
            message += _("Kestrel starts with its default settings and cannot store them this time.");
        wxLogWarning("%s", message);
    }
    setAside.clear();
}

void SettingsStore::SaveRecentFiles(const wxFileHistory& history)
{
    wxArrayString files;
    for (size_t i = 0; i < history.GetCount(); ++i)
        files.Add(history.GetHistoryFile(i));
    for (const wxString& stored : StoredRecentFiles()) {
        if (files.size() < static_cast<size_t>(history.GetMaxFiles()) && files.Index(stored) == wxNOT_FOUND)
            files.Add(stored);
    }
    wxConfigBase* store = wxConfigBase::Get();
    // Every slot is written, an empty text marking an empty one.
    for (int i = 0; i < history.GetMaxFiles(); ++i)
        store->Write(wxString::Format("file%d", i + 1),
                     i < static_cast<int>(files.size()) ? files[i] : wxString());
}

wxArrayString SettingsStore::StoredRecentFiles()
{
    wxArrayString files;
    std::string bytes;
    wxString error;
    // Damaged meanwhile by another program: nothing of it is taken.
    if (RegularFile::Read(FilePath(), kMaxBytes, bytes, error) != RegularFile::Result::Read
        || IsDamaged(bytes))
        return files;
    wxLogNull quiet;
    wxMemoryInputStream input(bytes.data(), bytes.size());
    wxFileConfig stored(input);
    stored.SetExpandEnvVars(false);
    for (int i = 1;; ++i) {
        wxString file;
        if (!stored.Read(wxString::Format("file%d", i), &file) || file.empty())
            break;
        files.Add(file);
    }
    return files;
}

void SettingsStore::Commit()
{
    wxLogNull quiet;
    if (wxConfigBase* store = wxConfigBase::Get(false))
        store->Flush();
}

void SettingsStore::Close()
{
    wxLogNull quiet;
    // Written on the way out (see FileStore).
    delete wxConfigBase::Set(nullptr);
    // Nothing may create a fresh default store behind our back now.
    wxConfigBase::DontCreateOnDemand();
}

wxConfigBase* SettingsStore::OpenSideStore(const wxString& name)
{
    wxLogNull quiet;
    const wxString file = wxFileName(FolderPath(), name).GetFullPath();
    return CreateFileStore(file, wxCONFIG_USE_LOCAL_FILE);
}

void SettingsStore::Discard(wxConfigBase* store)
{
    wxLogNull quiet;
    delete store;
}
