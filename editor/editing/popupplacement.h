// Where the editor's popups go: beside what they belong to (a word, the
// completion list), wholly on the screen, and clear of what they must not
// hide: the line being typed, another popup.
#ifndef KESTREL_POPUPPLACEMENT_H
#define KESTREL_POPUPPLACEMENT_H

#include <vector>

#include <wx/gdicmn.h>

class wxStyledTextCtrl;
class wxWindow;

class PopupPlacement {
public:
    enum class Side { Below, Above, Right, Left };

    // The rectangle for a popup of size next to anchor: the first side, in
    // order, where it lies wholly in an area and covers nothing of clear,
    // the areas tried in order. Where it fits nowhere, the side that shows
    // most of it in the last area without covering clear.
    static wxRect Place(const wxSize& size, const wxRect& anchor, const std::vector<Side>& sides,
                        const std::vector<wxRect>& clear, const std::vector<wxRect>& areas);

    // The client area of the display that shows window.
    static wxRect ScreenOf(const wxWindow& window);
    // The text line of pos across the control's whole width, on the screen.
    static wxRect LineOnScreen(wxStyledTextCtrl& stc, int pos);
    // The line of pos from the column of pos on, as wide as one character.
    static wxRect WordOnScreen(wxStyledTextCtrl& stc, int pos);

    // The name the completion list's popup goes by among the control's
    // children, so that other popups keep clear of it.
    static const char* const kListName;

    // The control's call tip window while one is on show, else nullptr.
    static wxWindow* CallTipWindow(wxStyledTextCtrl& stc);
    // The control's completion list while it is open, else nullptr.
    static wxWindow* OpenList(const wxStyledTextCtrl& stc);
    // Puts a popup on show at a point of the screen.
    static void Move(wxWindow& popup, const wxPoint& at);
    // Places the call tip on show beside pos's line, clear of it and of the
    // line with the caret, within the control where it fits there.
    static void PlaceCallTip(wxStyledTextCtrl& stc, int pos);
    // Shows popup below the line of pos where it has room, else above it,
    // starting indent pixels left of pos; never over the line being typed,
    // always on the screen. Moved again when on show already.
    static void ShowAtLine(wxStyledTextCtrl& stc, wxWindow& popup, int pos, int indent);
    // Shows popup beside the control's completion list, or above or below
    // the caret where no list is open; never over the list or the line
    // being typed.
    static void ShowBesideList(wxStyledTextCtrl& stc, wxWindow& popup);
};

#endif
