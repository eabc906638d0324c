// A static text that behaves like a web link: link colours, hand cursor,
// the address as tooltip, opens a browser on a left click and offers "Copy"
// on a right click.
#ifndef KESTREL_HYPERLINK_H
#define KESTREL_HYPERLINK_H

#include <functional>

#include <wx/cursor.h>
#include <wx/hyperlink.h>
#include <wx/generic/stattextg.h>

// A click that the link leaves to its parent. It is the toolkit's link event
// plus the place of the click in the parent's client coordinates.
class wxHyperlinkClickEvent : public wxHyperlinkEvent {
public:
    wxHyperlinkClickEvent() = default;
    wxHyperlinkClickEvent(wxEventType type, wxObject* generator, wxWindowID id,
                          const wxString& url, const wxPoint& position);

    wxPoint GetPosition() const { return position; }
    wxEvent* Clone() const override { return new wxHyperlinkClickEvent(*this); }

private:
    wxPoint position;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxHyperlinkClickEvent);
};

wxDECLARE_EVENT(wxEVT_HYPERLINK_LEFT, wxHyperlinkClickEvent);
wxDECLARE_EVENT(wxEVT_HYPERLINK_MIDDLE, wxHyperlinkClickEvent);
wxDECLARE_EVENT(wxEVT_HYPERLINK_RIGHT, wxHyperlinkClickEvent);

// Hands an address to the desktop's default browser; true when it started.
using DesktopOpener = std::function<bool(const wxString& url)>;

// The desktop's own way to open an address (xdg-open and friends).
bool OpenWithDesktop(const wxString& url);

// Opens url: with browserCommand when given; otherwise first through the
// desktop when useShellOpen is set, then with the browser named by the
// BROWSER environment variable. True when a browser was started.
bool OpenUrl(const wxString& url, const wxString& browserCommand,
             bool reportErrors, bool useShellOpen,
             const DesktopOpener& openWithDesktop = OpenWithDesktop);

enum { ID_HYPERLINK_COPY = 1000 };

// Built on the toolkit's generic static text: unlike the native label it is a
// window of its own, so it gets entering and leaving and its own cursor.
class wxHyperlinksCtrl : public wxGenericStaticText {
public:
    wxHyperlinksCtrl(wxWindow* parent, wxWindowID id, const wxString& label,
                     const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0,
                     const wxString& name = wxStaticTextNameStr,
                     const wxString& url = wxEmptyString);

    void SetLinkUrl(const wxString& address) { url = address; }
    void SetLinkColours(const wxColour& normal, const wxColour& visitedLink,
                        const wxColour& hover);
    void SetLinkUnderlines(bool normal, bool visitedLink, bool hover);
    void SetHoverEnabled(bool on) { hoverEnabled = on; }
    void SetVisited(bool on) { visited = on; }
    void SetBold(bool on) { bold = on; }
    void SetPointerCursor(const wxCursor& cursor) { pointerCursor = cursor; }
    void SetErrorReports(bool on) { reportErrors = on; }
    void SetOpenOnClick(bool on) { openOnClick = on; }
    void SetContextMenuEnabled(bool on) { contextMenuEnabled = on; }
    void SetUseShellOpen(bool on) { useShellOpen = on; }
    // Replaces the desktop's default browser, e.g. to keep tests offline.
    void SetDesktopOpener(const DesktopOpener& opener) { desktopOpener = opener; }

    const wxString& GetLinkUrl() const { return url; }
    bool IsVisited() const { return visited; }

    // Applies the normal or visited look.
    void UpdateLinkStyle(bool eraseBackground);

private:
    void OnMouseEvent(wxMouseEvent& event);
    void OnCopyUrl(wxCommandEvent& event);
    void ShowHoverStyle();
    void ShowContextMenu(const wxPoint& where);
    void PostClick(wxEventType type, const wxPoint& where);

    wxString url;
    wxString browserCommand;
    wxColour linkColour;
    wxColour visitedColour;
    wxColour hoverColour;
    bool underlineLink = true;
    bool underlineHover = true;
    bool underlineVisited = true;
    bool hoverEnabled = false;
    bool visited = false;
    bool bold = false;
    wxCursor pointerCursor;
    bool reportErrors = true;
    bool openOnClick = true;
    bool contextMenuEnabled = true;
    bool useShellOpen = false;
    DesktopOpener desktopOpener = OpenWithDesktop;

    wxDECLARE_CLASS(wxHyperlinksCtrl);
    wxDECLARE_EVENT_TABLE();
};

#endif
