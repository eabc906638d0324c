// Files translated into an interface language lie in a folder per language,
// named by the language's canonical name ("es", "pt_BR"), below a common
// folder: the help book in Lang/<name>/, the guide's pages in guide/<name>/.
#ifndef KESTREL_LANGUAGEFOLDER_H
#define KESTREL_LANGUAGEFOLDER_H

#include <wx/filename.h>
#include <wx/string.h>

// folder/<canonical name>/file for the language (a wxLanguage) when that
// file exists; else folder/<language without region>/file, so that a
// regional variant reads its language's translation; else an invalid name.
wxFileName FindInLanguageFolder(const wxString& folder, int language, const wxString& file);

#endif
