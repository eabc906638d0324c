// A note in a field of a frame's status bar that holds only until the next
// command that is not one of its own: a search's "not found" means nothing
// once the user has gone on to something else.
#ifndef KESTREL_STATUSNOTE_H
#define KESTREL_STATUSNOTE_H

#include <functional>

#include <wx/string.h>

class wxCommandEvent;
class wxFrame;

class StatusNote {
public:
    // ownCommand tells the commands after which the note still applies.
    StatusNote(wxFrame& frame, int field, std::function<bool(int id)> ownCommand);
    ~StatusNote();
    StatusNote(const StatusNote&) = delete;
    StatusNote& operator=(const StatusNote&) = delete;

    void Show(const wxString& text);

private:
    void OnCommand(wxCommandEvent& event);

    wxFrame& frame;
    int field;
    std::function<bool(int id)> ownCommand;
    // The note on show; what someone else wrote since is left alone.
    wxString shown;
};

#endif
