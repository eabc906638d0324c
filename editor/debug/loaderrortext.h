// A fault in a memory image or an instruction map worded for the window, in
// the user's language: the file's name, the line where there is one, and
// what is wrong.
#ifndef KESTREL_LOADERRORTEXT_H
#define KESTREL_LOADERRORTEXT_H

#include <wx/string.h>

#include "loaderror.h"

class LoadErrorText {
public:
    static wxString Describe(const LoadError& error);
};

#endif
