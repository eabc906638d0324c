// A splitter whose second pane keeps a share of its size: growing the window
// grows both panes alike, and dragging the sash sets a new share.
#ifndef KESTREL_SHARESPLITTER_H
#define KESTREL_SHARESPLITTER_H

#include <wx/splitter.h>

class ShareSplitter : public wxSplitterWindow {
public:
    ShareSplitter(wxWindow* parent, wxWindowID id, const wxString& name);

    // The second pane's share of the size, from 0 to 1.
    double GetSecondShare() const { return share; }
    void SetSecondShare(double value);
    // The shares the user may drag the sash to (at first 0.05 to 0.95).
    void SetShareLimits(double minimum, double maximum);

    // Splits at the share, across (panes one above the other) or side by side.
    bool SplitAtShare(wxWindow* first, wxWindow* second, wxSplitMode mode);

    // A share that leaves both panes some room.
    static double Clamp(double value);

private:
    double Limit(double value) const;
    int Size() const { return SizeAcross(GetSplitMode()); }
    int SizeAcross(wxSplitMode mode) const;
    int PositionForShare(int size) const;
    void OnSize(wxSizeEvent& event);
    int OnSashPositionChanging(int newSashPosition) override;
    // Only in a paint: the toolkit's splitter also draws its sash straight
    // onto the screen at every change of size or position, the largest
    // part of laying out the window, and the paint that follows draws it
    // again anyway.
    void DrawSash(wxDC& dc) override;
    wxRect SashRect() const;

    double share = 0.4;
    double minShare;
    double maxShare;
};

#endif
