/*
 * Clamps a window rectangle to a work area, one axis at a time, and picks the display whose work
 * area applies. A caller with a stored rectangle passes it to WorkAreaFor first and hands the
 * result to Fit.
 */
#include "window/framegeometry.h"

#include <algorithm>

#include <wx/display.h>

namespace {

// One coordinate: the extent first, then the start so the extent fits.
void FitSpan(int& start, int& extent, int areaStart, int areaExtent, int minimum)
{
    // With a minimum of 400 and an area of 1920, 3000 becomes 1920 and 100 becomes 400; in an area
    // of 320 both become 320.
    if (extent != -1)
        extent = std::max(std::min(extent, areaExtent), std::min(minimum, areaExtent));
    if (start != -1) {
        // An unknown extent is counted as the minimum, so at least that much fits. With an area
        // from 0 to 1920 and an extent of 1000, a start of 1800 moves back to 920.
        const int shown = extent != -1 ? extent : std::min(minimum, areaExtent);
        start = std::max(areaStart, std::min(start, areaStart + areaExtent - shown));
    }
}

} // namespace

wxSize FrameGeometry::MinimumSize()
{
    return wxSize(400, 300);
}

wxSize FrameGeometry::DefaultSize()
{
    return Fit(wxRect(-1, -1, 1000, 860), WorkAreaFor(wxRect(-1, -1, -1, -1))).GetSize();
}

bool FrameGeometry::IsUsableSize(const wxSize& size)
{
    const wxSize minimum = MinimumSize();
    return size.x >= minimum.x && size.y >= minimum.y;
}

wxRect FrameGeometry::Fit(const wxRect& stored, const wxRect& workArea)
{
    wxRect fitted = stored;
    const wxSize minimum = MinimumSize();
    FitSpan(fitted.x, fitted.width, workArea.x, workArea.width, minimum.x);
    FitSpan(fitted.y, fitted.height, workArea.y, workArea.height, minimum.y);
    return fitted;
}

wxRect FrameGeometry::WorkAreaFor(const wxRect& rect)
{
    int best = -1;
    if (rect.x != -1 && rect.y != -1) {
        // Where only the position is known, the title bar's corner decides.
        const wxRect probe(rect.GetPosition(), wxSize(std::max(rect.width, 1), std::max(rect.height, 1)));
        long bestArea = 0;
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
            const wxRect common = wxDisplay(i).GetGeometry().Intersect(probe);
            const long area = common.IsEmpty() ? 0 : long(common.width) * common.height;
            // On a tie the earlier display stays; with no overlap best remains -1 and the primary
            // display is used.
            if (area > bestArea) {
                bestArea = area;
                best = static_cast<int>(i);
            }
        }
    }
    if (best < 0)
        return wxDisplay().GetClientArea();
    return wxDisplay(static_cast<unsigned>(best)).GetClientArea();
}
