// The band area: movable bands in rows, each hosting one child window behind
// a drag gripper. Dragging a gripper moves its band within its row, into
// another row, or onto a row of its own above or below the others; moved
// sideways within its row, it widens or narrows the band on its left.
#ifndef KESTREL_REBAR_H
#define KESTREL_REBAR_H

#include <vector>

#include <wx/control.h>

class wxRebar : public wxControl {
public:
    wxRebar() = default;
    wxRebar(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0, const wxValidator& validator = wxDefaultValidator,
            const wxString& name = "wxRebar");

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "wxRebar");

    // Appends a band hosting child, which must already be a child of the
    // rebar; its current size is the band's minimum. A negative id leaves
    // the band without identifier. Returns false when the band was not added.
    virtual bool AddBand(wxWindow* child, int id, bool newRow, bool resizable);

    // Height of all rows of bands together.
    int GetBarHeight() const;

    int GetRowCount() const;
    // Row of the band with the given identifier, -1 when there is none.
    int GetBandRow(int id) const;
    // Band and gripper rectangles in client coordinates; empty when unknown.
    wxRect GetBandRect(int id) const;
    wxRect GetGripperRect(int id) const;

private:
    struct Band {
        wxWindow* child;
        int id;
        bool newRow;
        bool resizable;
        wxSize minSize;
        // Width the user gave the band by moving the next band's gripper;
        // 0 while the band keeps its smallest width.
        int width;
        wxRect rect;
    };
    typedef std::vector<std::vector<Band>> Rows;

    Rows SplitRows() const;
    void JoinRows(const Rows& rows);
    static int RowHeight(const std::vector<Band>& row);
    static int SmallestWidth(const Band& band);
    int FindBandIndex(int id) const;
    int HitGripper(const wxPoint& pt) const;

    void LayoutBands();
    void NotifyHeightChange();
    void DragBandTo(const wxPoint& pt);
    static bool ResizeLeftNeighbour(std::vector<Band>& row, size_t pos, int left);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    void DrawGripper(wxDC& dc, const wxRect& rect) const;

    std::vector<Band> bands;
    wxSize lastSize{0, 0};
    // Index of the band whose gripper is being dragged, -1 when none.
    int dragIndex = -1;
    // Distance from the dragged band's left edge to the pointer.
    int dragOffset = 0;

    wxDECLARE_DYNAMIC_CLASS(wxRebar);
    wxDECLARE_EVENT_TABLE();
};

#endif
