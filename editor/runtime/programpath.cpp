#include "runtime/programpath.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#ifndef KESTREL_DATA_FROM_PROGRAM
#define KESTREL_DATA_FROM_PROGRAM "../share/kestrel"
#endif

const wxString& GetProgramPath()
{
    static const wxString path = wxStandardPaths::Get().GetExecutablePath();
    return path;
}

wxString GetProgramDir()
{
    return wxFileName(GetProgramPath()).GetPath(wxPATH_GET_VOLUME);
}

wxString GetDataDir()
{
    // The executable path is already free of links, so ".." leads out of
    // the real bin folder, not out of a folder that merely links to it.
    wxFileName installed = wxFileName::DirName(GetProgramDir() + "/" KESTREL_DATA_FROM_PROGRAM);
    installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (installed.DirExists())
        return installed.GetPath(wxPATH_GET_VOLUME);
    return GetProgramDir();
}
