/*
 * Serves the rows of a virtual list from a copy of the error lines. ShowErrors stores the copy and
 * sets the row count; the control then asks OnGetItemText for each cell, which splits the line
 * anew every time. The message column is refitted on each size event.
 */
#include "assemble/errorlist.h"

#include <algorithm>

#include <wx/intl.h>

#include "assemble/assemblerrunner.h"
#include "editing/listcelltips.h"

ErrorList::ErrorList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL,
                 wxDefaultValidator, "listCtrl")
{
    InsertColumn(0, _("Line"), wxLIST_FORMAT_LEFT,
                 std::max(50, ListCellTips::TextWidth(*this, _("Line"))));
    InsertColumn(1, _("Error"), wxLIST_FORMAT_LEFT, 500);
    ListCellTips::Attach(*this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Lets the control's own size handling run as well.
        event.Skip();
        FitMessageColumn();
    });
}

// A client width of 600 beside a 50 wide number column gives 550, but the result is never narrower
// than the heading.
void ErrorList::FitMessageColumn()
{
    // The client width is the rows', scroll bar excluded.
    const int width = std::max(ListCellTips::TextWidth(*this, _("Error")),
                               GetClientSize().x - GetColumnWidth(0));
    if (GetColumnWidth(1) != width)
        SetColumnWidth(1, width);
}

void ErrorList::ShowErrors(const wxArrayString& errorLines, std::size_t moreCount)
{
    lines = errorLines;
    more = moreCount;
    // Rows left selected by an earlier list would point at other errors.
    DeleteAllItems();
    // Three lines with 20 more make 4 rows, the last one for the count.
    SetItemCount(static_cast<long>(lines.size() + (more ? 1 : 0)));
    Refresh();
}

// Reads the number back through the cell text. A closing count row has an empty first column and
// so gives 0.
int ErrorList::FirstErrorLine() const
{
    return GetItemCount() > 0 ? AssemblerRunner::LineNumber(GetItemText(0, 0)) : 0;
}

wxString ErrorList::OnGetItemText(long item, long column) const
{
    // Must come before the cast, which would turn a negative row into a huge index.
    if (item < 0)
        return wxString();
    const std::size_t index = static_cast<std::size_t>(item);
    if (index >= lines.size())
        return index == lines.size() && more && column == 1 ? MoreText() : wxString();
    wxString number;
    wxString message;
    AssemblerRunner::SplitErrorLine(lines[index], number, message);
    return column == 0 ? number : message;
}

wxString ErrorList::MoreText() const
{
    return wxString::Format(wxPLURAL("... and %lu more error, not listed",
                                     "... and %lu more errors, not listed",
                                     static_cast<unsigned>(more)),
                            static_cast<unsigned long>(more));
}
