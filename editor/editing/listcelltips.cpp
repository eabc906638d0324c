/*
 * Each pointer move over the rows looks up the cell beneath it, and the rows' tooltip is set to
 * that cell's text if the column is too narrow for it, else removed.
 */
#include "editing/listcelltips.h"

#include <wx/listctrl.h>

namespace {
// Room around a cell's text, as the list draws it.
const int kCellMargin = 12;
}

int ListCellTips::TextWidth(const wxListCtrl& list, const wxString& text)
{
    return list.GetTextExtent(text).x + kCellMargin;
}

wxString ListCellTips::CutTextAt(const wxListCtrl& list, const wxPoint& point)
{
    int flags = 0;
    const long item = list.HitTest(point, flags);
    if (item < 0)
        return wxString();
    // Column widths count from the unscrolled left edge, so the horizontal scroll is added first.
    // With columns of 80 and 100, x = 130 leaves 50, inside the second.
    int x = list.CalcUnscrolledPosition(point).x;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const int width = list.GetColumnWidth(column);
        if (x < width) {
            const wxString text = list.GetItemText(item, column);
            return TextWidth(list, text) > width ? text : wxString();
        }
        x -= width;
    }
    return wxString();
}

void ListCellTips::Attach(wxListCtrl& list)
{
    // The rows are drawn by the window that the list scrolls.
    wxWindow* rows = list.GetTargetWindow();
    rows->Bind(wxEVT_MOTION, [&list, rows](wxMouseEvent& event) {
        event.Skip();
        const wxString text = CutTextAt(list, event.GetPosition());
        // Motion events come in quick succession; the tip is touched only when its text differs.
        if (text == rows->GetToolTipText())
            return;
        if (text.empty())
            rows->UnsetToolTip();
        else
            rows->SetToolTip(text);
    });
}
