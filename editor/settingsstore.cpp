#include "settingsstore.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace {

wxFileConfig* CreateFileStore(const wxString& localName, long style)
{
    wxFileConfig* store = new wxFileConfig(wxTheApp->GetAppName(), wxTheApp->GetVendorName(),
                                           localName, wxEmptyString, style);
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
    delete wxConfigBase::Set(CreateFileStore(wxEmptyString, wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE));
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
    return CreateFileStore(wxFileName(FolderPath(), name).GetFullPath(), wxCONFIG_USE_LOCAL_FILE);
}

void SettingsStore::Discard(wxConfigBase* store)
{
    wxLogNull quiet;
    delete store;
}
