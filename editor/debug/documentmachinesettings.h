// The machine settings of the document in the window: those kept for its
// file come back when it is loaded, go with the text when it is saved under
// another name, and are chosen in the Machine Settings dialog, which stores
// them for the file at once.
#ifndef KESTREL_DOCUMENTMACHINESETTINGS_H
#define KESTREL_DOCUMENTMACHINESETTINGS_H

#include <functional>

#include <wx/string.h>

#include "debug/runsettings.h"

class wxWindow;

class DocumentMachineSettings {
public:
    // fileName gives the document's path, "" for one never saved.
    explicit DocumentMachineSettings(std::function<wxString()> fileName) : fileName(std::move(fileName)) {}

    // Another document: its file's settings, checked as they come back.
    // Returns what fell back to its default, worded for the status bar;
    // empty when nothing did.
    wxString Restore();
    // The settings the next start of the program uses.
    RunSettings& Current();
    // Shows the dialog; true when the settings changed.
    bool Choose(wxWindow* parent);

private:
    std::function<wxString()> fileName;
    RunSettings settings;
    // The file the settings belong to; another name means Save As.
    wxString path;
};

#endif
