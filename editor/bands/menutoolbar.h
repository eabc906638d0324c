// A row of drop-down menu titles that stands in for the frame's menu bar
// inside a band: menus open below their title by mouse or keyboard, the
// pointer and the arrow keys switch between open menus, and the frame hears
// about highlights, openings and commands as it would from a menu bar.
#ifndef KESTREL_MENUTOOLBAR_H
#define KESTREL_MENUTOOLBAR_H

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <wx/control.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class wxMenu;
class wxMenuBar;
class wxMenuItem;

class wxMenuToolbar : public wxControl {
public:
    wxMenuToolbar();
    wxMenuToolbar(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = 0);
    ~wxMenuToolbar() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0);

    // Takes ownership of the menu bar and shows one title per menu.
    void SetMenuBar(wxMenuBar* bar);
    wxMenuBar* GetMenuBar() const { return menuBar; }

    // Called with a menu just before it opens, so that its owner can fill
    // a menu whose entries cost time to find only when someone looks.
    void SetBeforeOpen(std::function<void(wxMenu&)> fill) { beforeOpen = std::move(fill); }

    // Size needed by all titles together.
    wxSize GetButtonsSize() const;

    // Called by the frame for Alt or F10 alone (key 0) and Alt+Space (' ');
    // true when the key was used here.
    bool HandleKeyMenu(int key);
    // Alt plus a letter: opens the menu whose title has that mnemonic.
    bool HandleMnemonic(int character);
    void SetFrameActive(bool active);
    void ReadSystemSettings();
    void ShowUnderlines(bool show);

    // Shows the menu of title hotIndex and returns when it has closed.
    void OpenMenu();
    // Enters keyboard mode on a title (index >= 0) or leaves it (-1).
    void SetKeyboardHotItem(int index);

    // State, as the user sees it.
    int GetHotItem() const { return hotItem; }
    // Index of the title whose menu is open, -1 when none is.
    int GetOpenMenuIndex() const;
    // A menu is open or about to open.
    bool IsMenuActive() const { return menuPending || GetOpenMenuIndex() >= 0; }
    bool AreUnderlinesShown() const { return underlinesShown; }
    // Index of the title drawn pressed, -1 when none is.
    int GetPressedItem() const { return pressedItem; }
    bool IsFrameActive() const { return frameActive; }
    // Rectangle of title index in client coordinates.
    wxRect GetButtonRect(int index) const;
    // Index of the title at pt (client coordinates), -1 when none.
    int HitTestButton(const wxPoint& pt) const;

    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void Init();
    wxFrame* FindFrame() const;
    wxMenu* GetMenu(int index) const;
    wxString GetMenuTitle(int index) const;
    void OpenHotMenu();
    // Opens the menu of hotIndex from the event loop.
    void PostOpenHotMenu();
    void MoveMenu(int delta);
    void CancelMenu();
    void SendToFrame(wxEvent& event);

    // Native menu hooks, active while a menu is open.
    void ConnectMenuSignals(wxMenu* menu);
    void DisconnectMenuSignals(wxMenu* menu);
    bool HandleMenuKey(void* menuWidget, unsigned keyval);
    bool HandleMenuPress();
    void SelectFirstItem(void* menuWidget);
    static int OnNativeMenuKey(void* widget, void* event, void* data);
    static int OnNativeMenuPress(void* widget, void* event, void* data);
    static void OnNativeMenuMap(void* widget, void* data);
    void OnPointerTimer(wxTimerEvent& event);

    void OnPaint(wxPaintEvent& event);
    // Every title's rectangle, measured with dc (which has the font): one
    // device context for all, as each one reads the theme's style anew.
    std::vector<wxRect> ButtonRects(wxDC& dc) const;
    void OnEraseBackground(wxEraseEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnMenuCommand(wxCommandEvent& event);

    bool keepUnderlines;
    bool switchingMenu;
    // Escape closed the menu: keyboard mode follows on its title.
    bool keyboardModeAfterClose;
    // An opening has been posted and has not run yet.
    bool menuPending;
    bool selectFirstItem;
    bool underlinesShown;
    bool frameActive;
    bool keyboardCuesAlways;
    // The system's colours for the titles, read with the other settings:
    // asking for them on every paint costs the start.
    wxColour textColour;
    wxColour inactiveTextColour;
    wxColour litFillColour;
    wxColour litBorderColour;
    wxColour litTextColour;
    int hotIndex;
    int buttonCount;
    wxMenuBar* menuBar;
    wxPoint lastPointer;
    wxWeakRef<wxWindow> previousFocus;
    // The window that had the focus when the current run of menus began.
    wxWeakRef<wxWindow> menuFocus;
    // The highlighted title (keyboard mode or pointer hover), -1 when none.
    int hotItem;
    // The title drawn pressed while its menu is open, -1 when none.
    int pressedItem;
    // Check and radio marks of the open menu as they were when it opened.
    std::vector<std::pair<wxMenuItem*, bool>> checkMarks;
    // The command chosen in the open menu; it runs once the menu is closed
    // and its title released, so that its dialogs find the titles at rest.
    std::unique_ptr<wxEvent> chosenCommand;
    std::function<void(wxMenu&)> beforeOpen;
    // Watches the pointer while a menu is open: GTK menus grab it.
    wxTimer pointerTimer;

    // The menu toolbar whose menu is open; only one menu is open at a time.
    static wxMenuToolbar* trackingToolbar;

    wxDECLARE_DYNAMIC_CLASS(wxMenuToolbar);
    wxDECLARE_EVENT_TABLE();
};

#endif
