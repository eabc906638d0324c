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

#include "files/regularfile.h"

namespace {

// The settings files that could not be taken, for ReportSetAside.
struct SetAside {
    wxString from;
    wxString to; // empty when it could not be renamed
    bool tooLarge = false;
    mode_t mode = 0;
};
std::vector<SetAside> setAside;

// Renames a file too large to be settings, or one that is not a plain file
// (a FIFO would stop the start until somebody writes to it), out of the
// way. Answers whether the file may be read now.
bool SetAsideUnreadable(const wxString& file)
{
    struct stat info;
    // A folder in its place cannot be read or written, and costs nothing.
    if (stat(file.fn_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return true;
    const bool tooLarge =
        S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > SettingsStore::kMaxBytes;
    if (S_ISREG(info.st_mode) && !tooLarge)
        return true;
    SetAside entry;
    entry.from = file;
    entry.tooLarge = tooLarge;
    entry.mode = info.st_mode;
    const wxString to = file + (tooLarge ? ".too-large" : ".not-a-file");
    if (rename(file.fn_str(), to.fn_str()) == 0)
        entry.to = to;
    setAside.push_back(entry);
    return !entry.to.empty();
}

wxFileConfig* CreateFileStore(const wxString& file, const wxString& localName, long style)
{
    wxFileConfig* store = nullptr;
    if (SetAsideUnreadable(file)) {
        store = new wxFileConfig(wxTheApp->GetAppName(), wxTheApp->GetVendorName(), localName,
                                 wxEmptyString, style);
    } else {
        // It is still there and must not be read: defaults, kept in memory.
        wxMemoryInputStream nothing("", 0);
        store = new wxFileConfig(nothing);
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
    delete wxConfigBase::Set(
        CreateFileStore(FilePath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE));
}

wxString SettingsStore::FilePath()
{
    return wxFileConfig::GetLocalFileName(wxTheApp->GetAppName(), wxCONFIG_USE_LOCAL_FILE);
}

void SettingsStore::ReportSetAside()
{
    for (const SetAside& entry : setAside) {
        wxString message = entry.tooLarge
            ? wxString::Format(_("The settings file '%s' is larger than %s and was not read."), entry.from,
                               wxFileName::GetHumanReadableSize(wxULongLong(kMaxBytes), "", 0))
            : wxString::Format(_("The settings file '%s' is %s, not a regular file, and was not read."),
                               entry.from, RegularFile::KindOf(entry.mode));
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
    if (RegularFile::Read(FilePath(), kMaxBytes, bytes, error) != RegularFile::Result::Read)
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
    delete wxConfigBase::Set(nullptr);
    // Nothing may create a fresh default store behind our back now.
    wxConfigBase::DontCreateOnDemand();
}

wxConfigBase* SettingsStore::OpenSideStore(const wxString& name)
{
    wxLogNull quiet;
    const wxString file = wxFileName(FolderPath(), name).GetFullPath();
    return CreateFileStore(file, file, wxCONFIG_USE_LOCAL_FILE);
}

void SettingsStore::Discard(wxConfigBase* store)
{
    wxLogNull quiet;
    delete store;
}
