// Shows the whole text of a list cell that its column cuts, as the tip of
// the list's rows while the pointer rests on the cell.
#ifndef KESTREL_LISTCELLTIPS_H
#define KESTREL_LISTCELLTIPS_H

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxListCtrl;

class ListCellTips {
public:
    // Keeps the tip of list's rows in step with the pointer.
    static void Attach(wxListCtrl& list);

    // The whole text of the cell at a point of the list's rows (in their
    // own window's coordinates) when the cell cuts it; else empty.
    static wxString CutTextAt(const wxListCtrl& list, const wxPoint& point);

    // The width a cell needs for text, with the room the list draws
    // around it.
    static int TextWidth(const wxListCtrl& list, const wxString& text);
};

#endif
