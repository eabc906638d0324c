/*
 * Returns the first existing file of two candidates, or an invalid name.
 */
#include "runtime/languagefolder.h"

#include <wx/intl.h>

wxFileName FindInLanguageFolder(const wxString& folder, int language, const wxString& file)
{
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
    if (info == nullptr)
        return wxFileName();
    // "pt_BR" is tried first, then "pt"; a name without an underscore, such as "es", is tried
    // twice.
    for (const wxString& name : {info->CanonicalName, info->CanonicalName.BeforeFirst('_')}) {
        const wxFileName translated(folder + "/" + name, file);
        if (translated.FileExists())
            return translated;
    }
    return wxFileName();
}
