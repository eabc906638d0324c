/*
 * Shows rows of a word and its image in a popup window, without taking the focus from the text
 * control. Show takes new rows, creates the windows if needed, sizes and places the popup and
 * draws it at once; the first paint after an opening then leads to onDrawn. CompletionRows draws
 * from the rows, images and row height held by its CompletionList and passes clicks back through
 * onSelect and onChoose. Keys arrive from outside, through MoveSelection.
 */
#include "assist/completionlist.h"

#include <algorithm>
#include <cstring>

#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/stc/stc.h>
#include <wx/vlbox.h>

#include <gtk/gtk.h>

#include "editing/popupplacement.h"

wxDEFINE_EVENT(wxEVT_COMPLETION_CLOSED, wxCommandEvent);

namespace {

// The most rows in sight; a longer list scrolls.
const int kMostVisible = 10;
// Pixels around a row's image and its word.
const int kMargin = 3;
// Images are drawn unscaled, so registered bitmaps should have this size, as those made in
// completion.cpp do.
const int kImageSize = 12;
// Only the longest words are measured for the list's width: in any font the
// widest word is among them.
const std::size_t kMeasured = 12;

} // namespace

// The rows, drawn one by one as they come in sight.
class CompletionRows : public wxVListBox {
public:
    CompletionRows(wxWindow* parent, CompletionList& owner)
        : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), owner(owner)
    {
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
        SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
        Bind(wxEVT_LEFT_DOWN, &CompletionRows::OnLeftDown, this);
        Bind(wxEVT_LEFT_DCLICK, &CompletionRows::OnDoubleClick, this);
    }

    // The rows in sight drawn straight onto the window, outside a paint.
    void DrawNow(wxDC& dc) const
    {
        const wxSize size = GetClientSize();
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(wxPoint(0, 0), size);
        dc.SetFont(GetFont());
        const size_t first = GetVisibleRowsBegin();
        // One row more than fits whole, for a row cut off at the bottom: a height of 200 with rows
        // of 20 gives up to 11 rows from the first in sight, fewer when the items end before.
        const size_t end = std::min(GetItemCount(), first + size.y / owner.rowHeight + 1);
        for (size_t n = first; n < end; ++n) {
            const wxRect rect(0, static_cast<int>(n - first) * owner.rowHeight, size.x, owner.rowHeight);
            OnDrawBackground(dc, rect, n);
            OnDrawItem(dc, rect, n);
        }
    }

    // A click selects without taking the focus from the text.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    // Equal heights let DrawNow compute each row's position by multiplication.
    wxCoord OnMeasureItem(size_t) const override { return owner.rowHeight; }

    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        if (!IsSelected(n))
            return;
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        // Show replaces the rows before it sets the item count, so for a moment the two can
        // differ.
        if (n >= owner.rows.size())
            return;
        const CompletionList::Row& row = owner.rows[n];
        const auto image = owner.images.find(row.image);
        if (image != owner.images.end())
            dc.DrawBitmap(image->second, rect.x + kMargin, rect.y + (rect.height - kImageSize) / 2, true);
        dc.SetTextForeground(wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                       : wxSYS_COLOUR_LISTBOXTEXT));
        dc.DrawText(wxString::FromUTF8(row.word), rect.x + 2 * kMargin + kImageSize, rect.y + 1);
    }

private:
    // The event is not skipped, so the list box's own click handling does not run. A click on the
    // row already selected changes nothing.
    void OnLeftDown(wxMouseEvent& event)
    {
        const int row = VirtualHitTest(event.GetY());
        if (row != wxNOT_FOUND && row != GetSelection()) {
            SetSelection(row);
            if (owner.onSelect)
                owner.onSelect();
        }
    }

    void OnDoubleClick(wxMouseEvent& event)
    {
        const int row = VirtualHitTest(event.GetY());
        if (row != wxNOT_FOUND && owner.onChoose) {
            // Selected first, because the handler of onChoose asks GetSelection which word to
            // insert.
            SetSelection(row);
            owner.onChoose();
        }
    }

    CompletionList& owner;
};

CompletionList::CompletionList(wxStyledTextCtrl& stc) : stc(stc) {}

CompletionList::~CompletionList()
{
    // The rows are a child of the popup and go with it.
    if (popup)
        popup->Destroy();
}

void CompletionList::RegisterImage(int image, const wxBitmap& bitmap)
{
    images[image] = bitmap;
}

void CompletionList::Create()
{
    // Later calls change nothing, so Create may run ahead of Show to make the first opening
    // quicker.
    if (popup)
        return;
    popup = new wxPopupWindow(&stc, wxBORDER_SIMPLE);
    popup->SetName(PopupPlacement::kListName);
    list = new CompletionRows(popup, *this);
    list->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        if (!drawnDue)
            return;
        // Cleared before the call is queued, so each opening reports once however often the list
        // is painted.
        drawnDue = false;
        // Put off until this paint is over; the list may have been closed by then, hence the
        // second look at IsShown.
        list->CallAfter([this] {
            if (onDrawn && IsShown())
                onDrawn();
        });
    });
    list->SetFont(stc.StyleGetFont(wxSTC_STYLE_DEFAULT));
    // One pixel above the text and one below; OnDrawItem starts the text at 1.
    rowHeight = list->GetCharHeight() + 2;
    // The window system's window made now, not at the first showing.
    gtk_widget_realize(popup->GetHandle());
}

// Measures a word once and keeps the result, which stays right because the list's font is set only
// in Create. Create must have run.
int CompletionList::WordWidth(const char* word)
{
    const auto known = widths.find(word);
    if (known != widths.end())
        return known->second;
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    const int width = dc.GetTextExtent(wxString::FromUTF8(word)).x;
    widths.emplace(word, width);
    return width;
}

int CompletionList::WidestWord()
{
    std::vector<const char*> longest;
    for (const Row& row : rows)
        longest.push_back(row.word);
    const auto longer = [](const char* a, const char* b) { return std::strlen(a) > std::strlen(b); };
    const std::size_t measured = std::min(kMeasured, longest.size());
    // Only the front of the vector needs order: of 500 words, the 12 longest by bytes are sorted
    // out and measured.
    std::partial_sort(longest.begin(), longest.begin() + measured, longest.end(), longer);
    int widest = 0;
    for (std::size_t i = 0; i < measured; ++i)
        widest = std::max(widest, WordWidth(longest[i]));
    return widest;
}

void CompletionList::Show(std::vector<Row> shown, int pos)
{
    Create();
    rows = std::move(shown);
    const int count = static_cast<int>(rows.size());
    const int visible = std::min(count, kMostVisible);
    // The word starts 18 pixels in (two margins and the image), which leaves 9 to its right.
    int width = 3 * kMargin + kImageSize + WidestWord() + 2 * kMargin;
    if (count > visible)
        width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    const wxSize client(width, visible * rowHeight);
    // Read before Place brings the popup in sight. New rows in a list already open do not lead to
    // onDrawn, so the caller updates its description itself.
    drawnDue = !IsShown();
    list->SetItemCount(rows.size());
    list->SetSelection(count > 0 ? 0 : wxNOT_FOUND);
    list->ScrollToRow(0);
    popup->SetClientSize(client);
    list->SetSize(client);
    Place(pos);
    // Drawn at once, straight onto the window just mapped, rather than
    // after the text's own repainting and the window system's report that
    // the list is in sight; the toolkit draws it again then.
    list->Refresh();
    wxClientDC dc(list);
    list->DrawNow(dc);
}

// Returns true only when the list was moved, so that the caller knows to move what stands beside
// it.
bool CompletionList::Follow(int pos)
{
    if (!IsShown() || stc.PointFromPosition(pos) == at)
        return false;
    Place(pos);
    return true;
}

void CompletionList::Place(int pos)
{
    // The words stand in line with the typed text, their images before it.
    PopupPlacement::ShowAtLine(stc, *popup, pos, 2 * kMargin + kImageSize + 1);
    // Kept for Follow, which compares it with the position's new point to tell whether the text
    // has scrolled.
    at = stc.PointFromPosition(pos);
}

// Closing a list that is not open sends no event, so callers may close freely. The windows are
// kept for the next Show.
void CompletionList::Hide()
{
    if (!IsShown())
        return;
    popup->Hide();
    wxCommandEvent closed(wxEVT_COMPLETION_CLOSED, stc.GetId());
    closed.SetEventObject(&stc);
    // Handled before Hide returns, with the popup already hidden, so a handler finds IsShown
    // false.
    stc.GetEventHandler()->ProcessEvent(closed);
}

bool CompletionList::IsShown() const
{
    // Also false before Create, so methods that test it first can use both windows.
    return popup && popup->IsShown();
}

int CompletionList::GetSelection() const
{
    return IsShown() ? list->GetSelection() : -1;
}

void CompletionList::MoveSelection(int delta)
{
    if (!IsShown() || rows.empty())
        return;
    const int last = static_cast<int>(rows.size()) - 1;
    // No selection counts as row 0, and the result stays within the rows: from 495 of 500, a step
    // of 10 ends at 499. onSelect is not called; the caller refreshes the description.
    const int to = std::max(0, std::min(last, std::max(0, list->GetSelection()) + delta));
    list->SetSelection(to);
}

int CompletionList::VisibleRows() const
{
    // Serves as the step for a page: 3 for 3 rows, 10 for 40.
    return std::min(static_cast<int>(rows.size()), kMostVisible);
}

const wxWindow* CompletionList::Window() const
{
    return IsShown() ? popup : nullptr;
}
