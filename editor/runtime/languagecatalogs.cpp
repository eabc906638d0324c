#include "runtime/languagecatalogs.h"

#include <set>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace {

bool CatalogExists(const wxString& dataDir, const wxString& canonicalName,
                   const wxString& catalog)
{
    return wxFileName(LanguagesFolder(dataDir) + "/" + canonicalName + "/" + catalog).FileExists();
}

// The folders below Lang/: one look at the folder instead of two file
// checks for each of the toolkit's hundreds of languages, while the main
// window is being built.
std::set<wxString> LanguageFolders(const wxString& dataDir)
{
    std::set<wxString> names;
    const wxString path = LanguagesFolder(dataDir);
    if (!wxFileName::DirExists(path))
        return names;
    wxDir dir(path);
    wxString name;
    for (bool found = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); found;
         found = dir.GetNext(&name))
        names.insert(name);
    return names;
}

} // namespace

wxString LanguagesFolder(const wxString& dataDir)
{
    return dataDir + "/Lang";
}

bool HasLanguageCatalogs(const wxString& dataDir, const wxString& canonicalName)
{
    return CatalogExists(dataDir, canonicalName, "messages.mo")
        && CatalogExists(dataDir, canonicalName, "wxstd.mo");
}

void EnumerateLanguages(const wxString& dataDir, wxArrayString& names,
                        std::vector<int>& ids)
{
    const std::set<wxString> folders = LanguageFolders(dataDir);
    int offered = 0;
    // The whole database: the toolkit numbers its languages up to the first
    // identifier reserved for user-defined ones.
    for (int id = wxLANGUAGE_UNKNOWN + 1; id < wxLANGUAGE_USER_DEFINED; ++id) {
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(id);
        if (!info || folders.count(info->CanonicalName) == 0
            || !HasLanguageCatalogs(dataDir, info->CanonicalName))
            continue;
        // Plain English is the built-in language, offered below.
        if (info->CanonicalName == "en")
            continue;
        // Entries beyond the menu's identifier range would reach no handler.
        if (offered == kMaxLanguageEntries - 1)
            break;
        ++offered;
        names.push_back(info->Description);
        ids.push_back(id);
    }
    names.push_back("English");
    ids.push_back(wxLANGUAGE_ENGLISH);
}
