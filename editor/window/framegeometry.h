// Fits a window geometry restored from the settings to the displays that
// exist now: a usable size no larger than the work area, and the whole
// window, title bar included, on the screen.
#ifndef KESTREL_FRAMEGEOMETRY_H
#define KESTREL_FRAMEGEOMETRY_H

#include <wx/gdicmn.h>

class FrameGeometry {
public:
    // The smallest outer size in which the window can still be used.
    static wxSize MinimumSize();

    // The outer size on first start: room for the text and, below it, every
    // row of the microinstruction panel; no larger than the primary
    // display's work area.
    static wxSize DefaultSize();

    // Whether a window of this outer size could have been used at all.
    static bool IsUsableSize(const wxSize& size);

    // Fits stored into workArea. A component of -1 means "not stored" and
    // stays -1; the others are clamped so that the size is at least the
    // minimum (or the work area, if that is smaller) and at most the work
    // area, and the window lies inside the work area.
    static wxRect Fit(const wxRect& stored, const wxRect& workArea);

    // The work area of the display that shows most of rect; the primary
    // display's when rect is on none of them or has no position.
    static wxRect WorkAreaFor(const wxRect& rect);
};

#endif
