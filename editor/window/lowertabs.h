// The tabs below the text: the error list and the machine's state, one at
// a time. The tabs sit in a pane of their own that sizes them only to a
// size they fit into: while the window is mapped it is given a few pixels
// for a moment, and tabs squeezed below their own size make the toolkit
// complain.
#ifndef KESTREL_LOWERTABS_H
#define KESTREL_LOWERTABS_H

#include <wx/panel.h>

class wxNotebook;

class LowerTabs : public wxPanel {
public:
    LowerTabs(wxWindow* parent, wxWindowID id);

    // Where the pages are created.
    wxNotebook* GetBook() const { return book; }

private:
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);

    wxNotebook* book = nullptr;
};

#endif
