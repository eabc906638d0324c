// Which interface languages have their translation catalogs installed in the
// folder "Lang" below the data folder (see GetDataDir).
#ifndef KESTREL_LANGUAGECATALOGS_H
#define KESTREL_LANGUAGECATALOGS_H

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// The Language menu has command identifiers for this many entries; the fixed
// "English" entry is one of them.
enum { kMaxLanguageEntries = 151 };

// The folder below dataDir that holds a folder per interface language, with
// its catalogs and its help book.
wxString LanguagesFolder(const wxString& dataDir);

// True when Lang/<canonicalName>/ below dataDir holds both catalogs,
// "messages.mo" and "wxstd.mo", as regular files.
bool HasLanguageCatalogs(const wxString& dataDir, const wxString& canonicalName);

// Appends the installed languages in the order of the toolkit's language
// identifiers, then "English", which is always offered and always last.
void EnumerateLanguages(const wxString& dataDir, wxArrayString& names,
                        std::vector<int>& ids);

#endif
