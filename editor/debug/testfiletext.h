// What is wrong with a test file, worded for the window in the user's
// language: the file's name, the line, and what the line lacks.
#ifndef KESTREL_TESTFILETEXT_H
#define KESTREL_TESTFILETEXT_H

#include <wx/string.h>

#include "testfileerror.h"

class TestFileText {
public:
    // name: the file as the user knows it (its name without the folder).
    static wxString Describe(const TestFileError& error, const wxString& name);

private:
    static wxString LineText(const TestFileError& error);
    static wxString FileText(const LoadError& error, const wxString& name);
};

#endif
