// Where the running program lives: its data (help book, guide, catalogs) and
// tarnic are looked up relative to it, never relative to the working
// directory.
#ifndef KESTREL_PROGRAMPATH_H
#define KESTREL_PROGRAMPATH_H

#include <wx/string.h>

// Full path of the running executable, asked once and cached.
const wxString& GetProgramPath();

// Folder of the running executable, without a trailing separator.
wxString GetProgramDir();

// Folder of the program's data, without a trailing separator: the installed
// data folder (<prefix>/share/kestrel, reached from the program's folder by
// the relative path fixed at build time) when it exists, otherwise the
// program's own folder, as in the build tree.
wxString GetDataDir();

#endif
