// Collects the messages logged while it lives instead of showing them in
// message boxes, so tests can check what the user would have been told.
#ifndef KESTREL_TESTS_LOGCAPTURE_H
#define KESTREL_TESTS_LOGCAPTURE_H

#include <vector>

#include <wx/log.h>

class LogCapture : public wxLog {
public:
    LogCapture() : previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(previous); }

    std::vector<wxString> errors;
    std::vector<wxString> warnings;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Error)
            errors.push_back(text);
        else if (level == wxLOG_Warning)
            warnings.push_back(text);
    }

private:
    wxLog* previous;
};

#endif
