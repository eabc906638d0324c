/*
 * Lays out child windows as bands in rows, each with a gripper for dragging it to another place or
 * row. The bands are kept in one flat list in display order, where a flag marks the start of each
 * row; code that works on rows splits the list into copies and joins them back afterwards. Adding
 * a band, resizing the bar and dragging all end in LayoutBands, which places the children, fits
 * the bar's height to its rows and has the parent told when that height changes. Painting and hit
 * tests use the rectangles stored by the last layout.
 */
#include "bands/rebar.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "bands/rebarheightevent.h"

namespace {
// Room for the gripper at a band's left edge.
const int kGripperWidth = 10;
// Space around a child inside its band.
const int kPadding = 2;
// Two-pixel etched line between rows and between bands of a row.
const int kBorder = 2;
}

wxIMPLEMENT_DYNAMIC_CLASS(wxRebar, wxControl);

wxBEGIN_EVENT_TABLE(wxRebar, wxControl)
    EVT_PAINT(wxRebar::OnPaint)
    EVT_SIZE(wxRebar::OnSize)
    EVT_LEFT_DOWN(wxRebar::OnLeftDown)
    EVT_LEFT_UP(wxRebar::OnLeftUp)
    EVT_MOTION(wxRebar::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(wxRebar::OnCaptureLost)
wxEND_EVENT_TABLE()

wxRebar::wxRebar(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                 const wxSize& size, long style, const wxValidator& validator,
                 const wxString& name)
{
    Create(parent, id, label, pos, size, style, validator, name);
}

bool wxRebar::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                     const wxSize& size, long style, const wxValidator& validator,
                     const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE | wxCLIP_CHILDREN,
                           validator, name))
        return false;
    // Set separately because wxControl::Create takes no label.
    SetLabel(label);
    // wxAutoBufferedPaintDC in OnPaint needs this style; OnPaint then has to fill the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

// The child must already have this bar as its parent, otherwise nothing is added. Its size at this
// moment becomes the band's minimum, so size the child before the call.
bool wxRebar::AddBand(wxWindow* child, int id, bool newRow, bool resizable)
{
    if (!child || child->GetParent() != this)
        return false;
    // Every negative id is stored as wxID_ANY. The width of 0 means that no drag has widened the
    // band, so layout starts from its smallest width.
    bands.push_back(Band{child, id < 0 ? wxID_ANY : id, newRow, resizable, child->GetSize(), 0,
                         wxRect()});
    LayoutBands();
    return true;
}

wxRebar::Rows wxRebar::SplitRows() const
{
    Rows rows;
    for (const Band& band : bands) {
        // The first band opens a row even when its flag is false, so no band is left without a
        // row.
        if (rows.empty() || band.newRow)
            rows.emplace_back();
        rows.back().push_back(band);
    }
    return rows;
}

// Rewrites the flat list and derives the row flags anew from the positions, so callers may move
// bands between rows without caring for the flags. An empty row simply vanishes.
void wxRebar::JoinRows(const Rows& rows)
{
    bands.clear();
    for (const std::vector<Band>& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            bands.push_back(row[i]);
            bands.back().newRow = (i == 0);
        }
    }
}

// The tallest child decides: with children 22 and 18 high the row is 22 + 4 + 2 = 28 pixels,
// border included.
int wxRebar::RowHeight(const std::vector<Band>& row)
{
    int height = 0;
    for (const Band& band : row)
        height = std::max(height, band.minSize.y);
    return height + 2 * kPadding + kBorder;
}

// A child 100 wide needs 10 + 100 + 2 + 2 = 114 pixels. LayoutBands subtracts the same parts again
// to get the child's width.
int wxRebar::SmallestWidth(const Band& band)
{
    return kGripperWidth + band.minSize.x + kPadding + kBorder;
}

int wxRebar::GetBarHeight() const
{
    int height = 0;
    for (const std::vector<Band>& row : SplitRows())
        height += RowHeight(row);
    return height;
}

int wxRebar::GetRowCount() const
{
    return static_cast<int>(SplitRows().size());
}

// Returns the first match, so bands that share an id, such as wxID_ANY, can't be told apart here.
int wxRebar::FindBandIndex(int id) const
{
    for (size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

int wxRebar::GetBandRow(int id) const
{
    const int index = FindBandIndex(id);
    if (index < 0)
        return -1;
    int row = 0;
    // Starts at 1 because band 0 is in row 0 whatever its flag says. With flags true, false, true,
    // the band at index 2 is in row 1.
    for (int i = 1; i <= index; ++i) {
        if (bands[i].newRow)
            ++row;
    }
    return row;
}

wxRect wxRebar::GetBandRect(int id) const
{
    const int index = FindBandIndex(id);
    return index < 0 ? wxRect() : bands[index].rect;
}

wxRect wxRebar::GetGripperRect(int id) const
{
    const wxRect band = GetBandRect(id);
    if (band.IsEmpty())
        return band;
    return wxRect(band.x, band.y, kGripperWidth, band.height - kBorder);
}

int wxRebar::HitGripper(const wxPoint& pt) const
{
    for (size_t i = 0; i < bands.size(); ++i) {
        const wxRect& r = bands[i].rect;
        if (wxRect(r.x, r.y, kGripperWidth, r.height - kBorder).Contains(pt))
            return static_cast<int>(i);
    }
    return -1;
}

// Works on copies of the bands, so sizes and rectangles count only once JoinRows has stored them.
// Bands are never made narrower than their smallest width; in a bar too narrow for them they run
// past its right edge.
void wxRebar::LayoutBands()
{
    const int width = GetClientSize().x;
    int y = 0;
    Rows rows = SplitRows();
    for (std::vector<Band>& row : rows) {
        const int height = RowHeight(row);
        int x = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            Band& band = row[i];
            int bandWidth = SmallestWidth(band);
            if (i + 1 == row.size()) {
                // The last band of a row takes the rest of the row, as far as it may grow.
                if (band.resizable)
                    bandWidth = std::max(bandWidth, width - x);
            } else if (band.resizable && band.width > bandWidth) {
                // A widened band leaves the bands after it at least their smallest width.
                int rest = 0;
                // With 600 pixels left and two following bands of at least 114 each, a wanted
                // width of 500 is cut to 600 - 228 = 372.
                for (size_t j = i + 1; j < row.size(); ++j)
                    rest += SmallestWidth(row[j]);
                bandWidth = std::max(bandWidth, std::min(band.width, width - x - rest));
            }
            band.rect = wxRect(x, y, bandWidth, height);
            const int childWidth = bandWidth - kGripperWidth - kPadding - kBorder;
            const int childHeight = band.minSize.y;
            const int childY = y + (height - kBorder - childHeight) / 2;
            band.child->SetSize(x + kGripperWidth, childY, childWidth, childHeight);
            x += bandWidth;
        }
        y += height;
    }
    // Must come before SetSize, which can lead through OnSize into this method again; that nested
    // run reads the stored bands. It finds the height already right, so the recursion ends there.
    JoinRows(rows);
    if (GetSize().y != y)
        SetSize(GetSize().x, y);
    NotifyHeightChange();
    Refresh();
}

void wxRebar::NotifyHeightChange()
{
    // Layout runs on every resize; only a change of height concerns the frame.
    const wxSize size = GetSize();
    if (size.y == lastSize.y)
        return;
    // Stored before posting, so that a further layout with the same height posts nothing.
    lastSize = size;
    wxRebarHeightEvent event(GetId(), size.y);
    event.SetEventObject(this);
    // Posted: the frame lays out from the event loop, after this change is done.
    wxPostEvent(GetParent(), event);
}

// Moves the band at dragIndex, which must be a valid index, to where the pointer is. Runs on every
// motion of a drag, so the bands rearrange live, and each step starts from the rectangles of the
// previous one.
void wxRebar::DragBandTo(const wxPoint& pt)
{
    Rows rows = SplitRows();
    // Locate the dragged band's row and position.
    size_t fromRow = 0, fromPos = 0;
    {
        int index = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t p = 0; p < rows[r].size(); ++p, ++index) {
                if (index == dragIndex) {
                    fromRow = r;
                    fromPos = p;
                }
            }
        }
    }
    const Band dragged = rows[fromRow][fromPos];
    const bool alone = rows[fromRow].size() == 1;

    // Which row the pointer is in; above or below all rows makes a row of its own.
    int targetRow = -1;
    bool ownRow = false;
    int top = 0;
    if (pt.y < 0) {
        targetRow = 0;
        ownRow = true;
    } else {
        for (size_t r = 0; r < rows.size(); ++r) {
            const int height = RowHeight(rows[r]);
            if (pt.y < top + height) {
                targetRow = static_cast<int>(r);
                break;
            }
            top += height;
        }
        if (targetRow < 0) {
            targetRow = static_cast<int>(rows.size());
            ownRow = true;
        }
    }
    // A band already alone in the first row can't go higher, nor one alone in the last row lower.
    if (ownRow && alone && (targetRow == 0 ? fromRow == 0 : fromRow + 1 == rows.size()))
        return;

    // Within its own row the drag first tries to resize; only when that is refused does the band
    // change its position.
    if (!ownRow && static_cast<size_t>(targetRow) == fromRow &&
        ResizeLeftNeighbour(rows[fromRow], fromPos, pt.x - dragOffset)) {
        JoinRows(rows);
        LayoutBands();
        return;
    }

    // An emptied row stays in the list until the band is inserted, because targetRow was counted
    // with it. If A, B and C each have a row and A moves to row 1, removing row 0 early would make
    // index 1 mean C.
    rows[fromRow].erase(rows[fromRow].begin() + fromPos);
    if (ownRow) {
        rows.insert(rows.begin() + targetRow, std::vector<Band>{dragged});
    } else {
        std::vector<Band>& row = rows[targetRow];
        size_t pos = 0;
        // Skips the bands whose middle lies left of the pointer. With bands at 0 to 100 and 100 to
        // 200, a pointer at 120 passes 50 but not 150, so the band goes between them.
        while (pos < row.size() && pt.x > row[pos].rect.GetLeft() + row[pos].rect.width / 2)
            ++pos;
        row.insert(row.begin() + pos, dragged);
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const std::vector<Band>& row) { return row.empty(); }),
               rows.end());

    // Follow the dragged band to its new place.
    int index = 0;
    for (const std::vector<Band>& row : rows) {
        for (const Band& band : row) {
            // The band is recognised by its child, since ids may repeat. Without the new index the
            // next motion would drag whichever band took the old place.
            if (band.child == dragged.child)
                dragIndex = index;
            ++index;
        }
    }
    JoinRows(rows);
    LayoutBands();
}

// Here left is where the dragged band's left edge would be, not the pointer itself. Returns false
// when the caller should reorder instead.
bool wxRebar::ResizeLeftNeighbour(std::vector<Band>& row, size_t pos, int left)
{
    // Moving a band sideways within its row resizes the band on its left,
    // until the pointer passes the middle of that band: then they swap.
    if (pos == 0)
        return false;
    Band& neighbour = row[pos - 1];
    if (left < neighbour.rect.x + neighbour.rect.width / 2)
        return false;
    if (pos + 1 < row.size() && left > row[pos + 1].rect.x + row[pos + 1].rect.width / 2)
        return false;
    // For a neighbour at 0 that is 200 wide, a left edge of 150 stores 150, while 90 is short of
    // the middle and was refused above. LayoutBands raises values that are too small and ignores
    // the width of a band that isn't resizable.
    neighbour.width = left - neighbour.rect.x;
    return true;
}

void wxRebar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    const wxPen light(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    for (const Band& band : bands) {
        const wxRect& r = band.rect;
        DrawGripper(dc, wxRect(r.x, r.y, kGripperWidth, r.height - kBorder));
        // Etched lines below the row and at the band's right end.
        dc.SetPen(shadow);
        // DrawLine leaves out its end point, hence the + 1. The dark line and the light one below
        // it fill the two border pixels that RowHeight reserves.
        dc.DrawLine(r.GetLeft(), r.GetBottom() - 1, r.GetRight() + 1, r.GetBottom() - 1);
        dc.DrawLine(r.GetRight() - 1, r.GetTop(), r.GetRight() - 1, r.GetBottom() - 1);
        dc.SetPen(light);
        dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight() + 1, r.GetBottom());
        dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom() - 1);
    }
}

void wxRebar::DrawGripper(wxDC& dc, const wxRect& rect) const
{
    // Two columns of raised dots, the usual look of a drag handle.
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // For a gripper 26 pixels high starting at 0, y runs from 3 to 21 in steps of 3, giving seven
    // pairs of dots clear of both ends.
    for (int y = rect.y + 3; y + 2 <= rect.GetBottom() - 1; y += 3) {
        for (int x = rect.x + 3; x <= rect.x + 6; x += 3) {
            dc.SetBrush(wxBrush(light));
            dc.DrawRectangle(x + 1, y + 1, 1, 1);
            dc.SetBrush(wxBrush(shadow));
            dc.DrawRectangle(x, y, 1, 1);
        }
    }
}

void wxRebar::OnSize(wxSizeEvent& event)
{
    LayoutBands();
    event.Skip();
}

void wxRebar::OnLeftDown(wxMouseEvent& event)
{
    dragIndex = HitGripper(event.GetPosition());
    if (dragIndex >= 0) {
        // Distance from the band's left edge to the pointer, subtracted during the drag so that
        // the band doesn't jump to the pointer.
        dragOffset = event.GetPosition().x - bands[dragIndex].rect.x;
        // With the capture, motion outside the bar still arrives, which DragBandTo needs to make
        // new rows above or below.
        CaptureMouse();
    } else {
        event.Skip();
    }
}

void wxRebar::OnLeftUp(wxMouseEvent& event)
{
    if (dragIndex >= 0) {
        dragIndex = -1;
        // The capture may already be gone, and releasing one that isn't held is an error in
        // wxWidgets.
        if (HasCapture())
            ReleaseMouse();
    }
    event.Skip();
}

void wxRebar::OnMotion(wxMouseEvent& event)
{
    if (dragIndex >= 0 && event.LeftIsDown()) {
        DragBandTo(event.GetPosition());
        return;
    }
    SetCursor(HitGripper(event.GetPosition()) >= 0 ? wxCursor(wxCURSOR_SIZING) : wxNullCursor);
    event.Skip();
}

void wxRebar::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Ends the drag where it stands; the bands keep the places they had reached. The capture is
    // already lost, so there is nothing to release.
    dragIndex = -1;
}
