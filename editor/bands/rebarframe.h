// The frame base class that carries a band area with a menu toolbar instead
// of a menu bar: it owns the keyboard side of the menus (Alt, F10, Alt plus a
// mnemonic, the accelerators written in the menu labels), reports the menu
// toolbar's menu bar as its own and keeps the menu items updated.
#ifndef KESTREL_REBARFRAME_H
#define KESTREL_REBARFRAME_H

#include <wx/eventfilter.h>
#include <wx/frame.h>

class wxMenuToolbar;

class wxRebarFrame : public wxFrame, private wxEventFilter {
public:
    wxRebarFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);
    ~wxRebarFrame() override;

    void OnInternalIdle() override;
    wxMenuBar* GetMenuBar() const override;

    // Called once the menu toolbar has its menu bar.
    void SetMenuToolbar(wxMenuToolbar* toolbar);
    wxMenuToolbar* GetMenuToolbar() const { return menuToolbar; }

private:
    int FilterEvent(wxEvent& event) override;
    bool HandleKeyDown(wxKeyEvent& event);
    void HandleKeyUp(const wxKeyEvent& event);
    bool RunAccelerator(const wxKeyEvent& event);
    void RebuildAccelTable();

    void OnActivate(wxActivateEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);

    wxMenuToolbar* menuToolbar;
    // Alt is down and no other key or button came with it yet.
    bool altAlone = false;
};

#endif
