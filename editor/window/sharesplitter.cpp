#include "window/sharesplitter.h"

#include <algorithm>
#include <cmath>

namespace {
// Neither pane may be dragged away altogether.
const double kMinShare = 0.05;
const double kMaxShare = 0.95;
}

ShareSplitter::ShareSplitter(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE, name)
{
    Bind(wxEVT_SIZE, &ShareSplitter::OnSize, this);
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, &ShareSplitter::OnChanging, this);
}

double ShareSplitter::Clamp(double value)
{
    if (!std::isfinite(value))
        return kMinShare;
    return std::min(kMaxShare, std::max(kMinShare, value));
}

void ShareSplitter::SetSecondShare(double value)
{
    share = Clamp(value);
    if (IsSplit() && Size() > 0)
        SetSashPosition(PositionForShare(Size()));
}

bool ShareSplitter::SplitAtShare(wxWindow* first, wxWindow* second, wxSplitMode mode)
{
    const int position = PositionForShare(Size());
    return mode == wxSPLIT_VERTICAL ? SplitVertically(first, second, position)
                                    : SplitHorizontally(first, second, position);
}

int ShareSplitter::Size() const
{
    const wxSize size = GetClientSize();
    return GetSplitMode() == wxSPLIT_VERTICAL ? size.x : size.y;
}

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
    event.Skip();
}

void ShareSplitter::OnChanging(wxSplitterEvent& event)
{
    // Only the user's dragging asks before changing; resizes do not. The
    // event also comes up from splitters inside the panes.
    event.Skip();
    if (event.GetEventObject() != this)
        return;
    const int size = Size() - GetSashSize();
    if (event.GetSashPosition() >= 0 && size > 0)
        share = Clamp(1.0 - static_cast<double>(event.GetSashPosition()) / size);
}
