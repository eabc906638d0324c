/*
 * Holds the split as a fraction instead of a pixel position. Resizing turns the share into a sash
 * position, while dragging turns the position back into a share, so rounding to pixels during
 * resizes never alters the share. Both directions leave the sash's own thickness out of the size.
 */
#include "window/sharesplitter.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>

namespace {
// Neither pane may be dragged away altogether.
const double kMinShare = 0.05;
const double kMaxShare = 0.95;
}

ShareSplitter::ShareSplitter(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE, name),
      minShare(kMinShare),
      maxShare(kMaxShare)
{
    Bind(wxEVT_SIZE, &ShareSplitter::OnSize, this);
}

double ShareSplitter::Clamp(double value)
{
    // Infinity also ends up at 0.05, not at the upper bound.
    if (!std::isfinite(value))
        return kMinShare;
    return std::min(kMaxShare, std::max(kMinShare, value));
}

double ShareSplitter::Limit(double value) const
{
    return std::min(maxShare, std::max(minShare, Clamp(value)));
}

void ShareSplitter::SetShareLimits(double minimum, double maximum)
{
    minShare = Clamp(minimum);
    // Reversed limits collapse to the minimum: 0.7 and 0.3 give 0.7 for both.
    maxShare = std::max(minShare, Clamp(maximum));
    SetSecondShare(share);
}

void ShareSplitter::SetSecondShare(double value)
{
    share = Limit(value);
    // Without a split or a size only the share is kept; SplitAtShare or OnSize applies it later.
    if (IsSplit() && Size() > 0)
        SetSashPosition(PositionForShare(Size()));
}

bool ShareSplitter::SplitAtShare(wxWindow* first, wxWindow* second, wxSplitMode mode)
{
    // The mode is passed in because the splitter's own may still differ before the split.
    const int position = PositionForShare(SizeAcross(mode));
    return mode == wxSPLIT_VERTICAL ? SplitVertically(first, second, position)
                                    : SplitHorizontally(first, second, position);
}

int ShareSplitter::SizeAcross(wxSplitMode mode) const
{
    const wxSize size = GetClientSize();
    return mode == wxSPLIT_VERTICAL ? size.x : size.y;
}

// With size 405, a sash of 5 and share 0.4, the sash goes to 240 and the second pane gets 160.
int ShareSplitter::PositionForShare(int size) const
{
    // The sash belongs to the first pane's side.
    return static_cast<int>(std::lround((size - GetSashSize()) * (1.0 - share)));
}

void ShareSplitter::OnSize(wxSizeEvent& event)
{
    // Placed before the splitter lays out its panes, which it then does
    // at this position.
    if (IsSplit() && Size() > 0)
        SetSashPosition(PositionForShare(Size()), false);
    // Lets the base class handle the event too and lay out the panes.
    event.Skip();
}

int ShareSplitter::OnSashPositionChanging(int newSashPosition)
{
    // Only the user's dragging asks before changing; resizes do not.
    const int position = wxSplitterWindow::OnSashPositionChanging(newSashPosition);
    const int size = Size() - GetSashSize();
    // A negative position is the base class's refusal, passed on with the share unchanged.
    if (position < 0 || size <= 0)
        return position;
    // Inverts PositionForShare: position 100 of 400 gives 0.75, before the limits.
    share = Limit(1.0 - static_cast<double>(position) / size);
    // Held within the limits while it is dragged, too.
    return PositionForShare(Size());
}

void ShareSplitter::DrawSash(wxDC& dc)
{
    if (wxDynamicCast(&dc, wxPaintDC) == nullptr) {
        if (IsSplit())
            RefreshRect(SashRect(), false);
        return;
    }
    wxSplitterWindow::DrawSash(dc);
}

wxRect ShareSplitter::SashRect() const
{
    const wxSize size = GetClientSize();
    if (GetSplitMode() == wxSPLIT_VERTICAL)
        return wxRect(GetSashPosition(), 0, GetSashSize(), size.y);
    return wxRect(0, GetSashPosition(), size.x, GetSashSize());
}
