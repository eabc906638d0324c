/*
 * Asks wxStandardPaths once for the executable's path and derives the program's folder from it.
 */
#include "programpath.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

const wxString& GetProgramPath()
{
    static const wxString path = wxStandardPaths::Get().GetExecutablePath();
    return path;
}

wxString GetProgramDir()
{
    return wxFileName(GetProgramPath()).GetPath(wxPATH_GET_VOLUME);
}
