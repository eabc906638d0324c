// Where the running program lives: help book, catalogs and tarnic are looked
// up relative to it, never relative to the working directory.
#ifndef KESTREL_PROGRAMPATH_H
#define KESTREL_PROGRAMPATH_H

#include <wx/string.h>

// Full path of the running executable, asked once and cached.
const wxString& GetProgramPath();

// Folder of the running executable, without a trailing separator.
wxString GetProgramDir();

#endif
