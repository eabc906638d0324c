// The panel that hosts the band area inside the frame and relays its height
// changes to the frame.
#ifndef KESTREL_REBARCONTAINER_H
#define KESTREL_REBARCONTAINER_H

#include <wx/panel.h>

class wxRebarHeightEvent;

class RebarContainer : public wxPanel {
public:
    explicit RebarContainer(wxWindow* parent);

    bool Layout() override;

private:
    void OnRebarHeight(wxRebarHeightEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
