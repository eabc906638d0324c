/*
 * Computes screen rectangles for popups and moves the windows there. The public entry points build
 * an anchor, a list of forbidden rectangles and an order of sides, all in screen coordinates, and
 * hand them to Place, which does the choosing without touching a window. A call tip is already
 * shown by the control and is only moved, while the program's own popups go through ShowAt, which
 * sizes and shows them too.
 */
#include "editing/popupplacement.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/stc/stc.h>

#include "editing/tiplook.h"

namespace {

using Side = PopupPlacement::Side;

// Pixels between a popup and what it is placed beside.
const int kGap = 2;

// start moved so that extent fits between low and high where it can, the
// start kept in view where it cannot.
int Clamp(int start, int extent, int low, int high)
{
    // The max comes last, so low wins when extent exceeds the room. Between 0 and 1000, a start of
    // 900 with extent 200 becomes 800; with extent 1200 it becomes 0, not -200.
    return std::max(low, std::min(start, high - extent));
}

wxRect Candidate(const wxSize& size, const wxRect& anchor, Side side, const wxRect& area)
{
    // Only the axis along the anchor's edge is clamped to area. On the other axis the rectangle
    // may stick out, which Place checks for. GetRight and GetBottom give the last pixel inside,
    // hence the + 1: an anchor at y 100, 20 high, has its bottom at 119 and a popup below it
    // starts at 120.
    wxRect rect(anchor.GetPosition(), size);
    switch (side) {
    case Side::Below:
        rect.y = anchor.GetBottom() + 1;
        rect.x = Clamp(anchor.x, size.x, area.x, area.GetRight() + 1);
        break;
    case Side::Above:
        rect.y = anchor.y - size.y;
        rect.x = Clamp(anchor.x, size.x, area.x, area.GetRight() + 1);
        break;
    case Side::Right:
        rect.x = anchor.GetRight() + 1 + kGap;
        rect.y = Clamp(anchor.y, size.y, area.y, area.GetBottom() + 1);
        break;
    case Side::Left:
        rect.x = anchor.x - kGap - size.x;
        rect.y = Clamp(anchor.y, size.y, area.y, area.GetBottom() + 1);
        break;
    }
    return rect;
}

bool Covers(const wxRect& rect, const std::vector<wxRect>& clear)
{
    // Rectangles that merely touch do not intersect, so a popup directly under a line counts as
    // clear of it.
    return std::any_of(clear.begin(), clear.end(), [&](const wxRect& r) { return r.Intersects(rect); });
}

long VisibleArea(const wxRect& rect, const wxRect& area)
{
    const wxRect visible = rect.Intersect(area);
    return visible.IsEmpty() ? 0 : static_cast<long>(visible.width) * visible.height;
}

// Puts popup at rect, on show.
void ShowAt(wxWindow& popup, const wxRect& rect)
{
    popup.SetSize(rect);
    if (!popup.IsShown()) {
        popup.Move(rect.GetPosition());
        popup.Show();
    }
    // A popup already on show skips the branch above and depends on this call to change place.
    PopupPlacement::Move(popup, rect.GetPosition());
}

} // namespace

// Untranslated: a window's name for the program itself, never shown.
const char* const PopupPlacement::kListName = "completion list";

// Neither sides nor areas may be empty, since the fallback reads sides.front() and areas.back().
// All sides are tried in one area before the next area is considered, so an earlier area outweighs
// a preferred side.
wxRect PopupPlacement::Place(const wxSize& size, const wxRect& anchor, const std::vector<Side>& sides,
                             const std::vector<wxRect>& clear, const std::vector<wxRect>& areas)
{
    for (const wxRect& area : areas)
        for (Side side : sides) {
            const wxRect rect = Candidate(size, anchor, side, area);
            if (area.Contains(rect) && !Covers(rect, clear))
                return rect;
        }
    const wxRect& area = areas.back();
    // The first side stands as the last resort, even if it covers something in clear, when every
    // side does. Starting bestArea at -1 lets a clear side with nothing visible still replace it,
    // and the strict comparison gives ties to the earlier side.
    wxRect best = Candidate(size, anchor, sides.front(), area);
    long bestArea = -1;
    for (Side side : sides) {
        const wxRect rect = Candidate(size, anchor, side, area);
        const long visible = VisibleArea(rect, area);
        if (!Covers(rect, clear) && visible > bestArea) {
            best = rect;
            bestArea = visible;
        }
    }
    return best;
}

wxRect PopupPlacement::ScreenOf(const wxWindow& window)
{
    // A window that lies on no display falls back to the first one.
    const int display = wxDisplay::GetFromWindow(&window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

wxRect PopupPlacement::LineOnScreen(wxStyledTextCtrl& stc, int pos)
{
    const wxPoint at = stc.PointFromPosition(pos);
    const int height = stc.TextHeight(stc.LineFromPosition(pos));
    return wxRect(stc.ClientToScreen(wxPoint(0, at.y)), wxSize(stc.GetClientSize().x, height));
}

wxRect PopupPlacement::WordOnScreen(wxStyledTextCtrl& stc, int pos)
{
    const wxRect line = LineOnScreen(stc, pos);
    return wxRect(stc.ClientToScreen(stc.PointFromPosition(pos)).x, line.y, 1, line.height);
}

wxWindow* PopupPlacement::CallTipWindow(wxStyledTextCtrl& stc)
{
    if (!stc.CallTipActive())
        return nullptr;
    // The call tip draws itself and holds no window.
    for (wxWindow* child : stc.GetChildren())
        if (child->IsShown() && wxDynamicCast(child, wxPopupWindow) && child->GetChildren().empty())
            return child;
    return nullptr;
}

wxWindow* PopupPlacement::OpenList(const wxStyledTextCtrl& stc)
{
    for (wxWindow* child : stc.GetChildren())
        if (child->IsShown() && child->GetName() == kListName)
            return child;
    return nullptr;
}

void PopupPlacement::Move(wxWindow& popup, const wxPoint& at)
{
    // The toolkit leaves a popup on show where it first appeared and only
    // notes the new position; the window system moves it.
    gtk_window_move(GTK_WINDOW(popup.GetHandle()), at.x, at.y);
}

void PopupPlacement::PlaceCallTip(wxStyledTextCtrl& stc, int pos)
{
    wxWindow* tip = CallTipWindow(stc);
    if (!tip)
        return;
    TipLook::PassClicks(*tip);
    const wxRect screen = ScreenOf(stc);
    // The call may begin on an earlier line than the one the caret is on, so both lines are kept
    // free. The control's on-screen part comes first among the areas; the tip leaves it only if
    // neither side fits there.
    const std::vector<wxRect> clear = {LineOnScreen(stc, pos), LineOnScreen(stc, stc.GetCurrentPos())};
    const wxRect rect = Place(tip->GetSize(), WordOnScreen(stc, pos), {Side::Below, Side::Above}, clear,
                              {stc.GetScreenRect().Intersect(screen), screen});
    Move(*tip, rect.GetPosition());
}

void PopupPlacement::ShowAtLine(wxStyledTextCtrl& stc, wxWindow& popup, int pos, int indent)
{
    // The control's place on the screen asked of the window system once:
    // each question is a round trip, and this runs as the user types.
    const wxPoint origin = stc.ClientToScreen(wxPoint(0, 0));
    const wxPoint at = stc.PointFromPosition(pos) + origin;
    const int height = stc.TextHeight(stc.LineFromPosition(pos));
    // The indent shifts the anchor, not the result: with pos at x 300 and indent 12 the popup
    // starts at 288, unless the screen's edge pushes it further.
    const wxRect anchor(at.x - indent, at.y, 1, height);
    const wxPoint caret = stc.PointFromPosition(stc.GetCurrentPos()) + origin;
    const std::vector<wxRect> clear = {
        wxRect(origin.x, caret.y, stc.GetClientSize().x, stc.TextHeight(stc.GetCurrentLine()))};
    const int display = wxDisplay::GetFromPoint(at);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    ShowAt(popup, Place(popup.GetSize(), anchor, {Side::Below, Side::Above}, clear, {screen}));
}

void PopupPlacement::ShowBesideList(wxStyledTextCtrl& stc, wxWindow& popup)
{
    std::vector<wxRect> clear = {LineOnScreen(stc, stc.GetCurrentPos())};
    wxRect anchor = WordOnScreen(stc, stc.GetCurrentPos());
    std::vector<Side> sides = {Side::Above, Side::Below};
    // An open list becomes both the anchor and a forbidden area, since the sides below and above
    // it could otherwise be shifted over the caret's line unnoticed.
    if (const wxWindow* list = OpenList(stc)) {
        anchor = list->GetScreenRect();
        clear.push_back(anchor);
        sides = {Side::Right, Side::Left, Side::Below, Side::Above};
    }
    ShowAt(popup, Place(popup.GetSize(), anchor, sides, clear, {ScreenOf(stc)}));
    // Has to follow ShowAt: PassClicks does nothing while the popup has no GDK window.
    TipLook::PassClicks(popup);
}
