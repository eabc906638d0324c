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

    // Splits at the share, across (panes one above the other) or side by side.
    bool SplitAtShare(wxWindow* first, wxWindow* second, wxSplitMode mode);

    // A share that leaves both panes some room.
    static double Clamp(double value);

private:
    int Size() const;
    int PositionForShare(int size) const;
    void OnSize(wxSizeEvent& event);
    void OnChanging(wxSplitterEvent& event);

    double share = 0.4;
};

#endif
