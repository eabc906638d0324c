// How the editor's tips look and take input: in the interface's own text
// colours, and passing every click to the text under them.
#ifndef KESTREL_TIPLOOK_H
#define KESTREL_TIPLOOK_H

class wxStyledTextCtrl;
class wxWindow;

class TipLook {
public:
    // The control's call tips in the system's window text colours.
    static void Apply(wxStyledTextCtrl& stc);
    // A popup of one's own, and the windows it holds, in the same colours.
    static void Apply(wxWindow& popup);
    // The pointer's presses, moves and wheel go to whatever lies under the
    // popup, as if it were not there. Once it is on show.
    static void PassClicks(wxWindow& popup);
};

#endif
