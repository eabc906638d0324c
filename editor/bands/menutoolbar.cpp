/*
 * Draws a menu bar's titles as buttons and pops up their menus through GTK. hotIndex is the title
 * to open or already open, hotItem the one lit by pointer or keys. OpenMenu waits inside PopupMenu
 * while the GTK handlers, the pointer timer and OnMenuCommand record what is to happen next. Once
 * the menu is gone, OpenMenu sends the chosen command, or posts the next menu or keyboard mode to
 * the event loop. trackingToolbar is set only during that wait, and the handlers check it before
 * acting.
 */
#include "bands/menutoolbar.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>

namespace {
// Space around a title's text.
const int kMarginX = 8;
const int kMarginY = 4;
// How often the pointer is checked while a menu is open.
const int kPointerPollMs = 25;

// Passes null through, so callers can hand it GetMenu's result for an index that is out of range.
GtkWidget* NativeMenu(wxMenu* menu)
{
    return menu ? menu->m_menu : nullptr;
}

// Goes down into submenus too. The marks hold plain item pointers, so they are good only while the
// menu's items stay; OpenMenu clears them as soon as the menu has closed.
void SaveCheckMarks(wxMenu* menu, std::vector<std::pair<wxMenuItem*, bool>>& marks)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu())
            SaveCheckMarks(item->GetSubMenu(), marks);
        else if (item->IsCheckable())
            marks.emplace_back(item, item->IsChecked());
    }
}
}

// Shared by all toolbars: the one whose menu is open, or null.
wxMenuToolbar* wxMenuToolbar::trackingToolbar = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(wxMenuToolbar, wxControl);

// The second press of a quick pair arrives as a double click, so it goes to OnLeftDown as well and
// is not lost.
wxBEGIN_EVENT_TABLE(wxMenuToolbar, wxControl)
    EVT_PAINT(wxMenuToolbar::OnPaint)
    EVT_ERASE_BACKGROUND(wxMenuToolbar::OnEraseBackground)
    EVT_KILL_FOCUS(wxMenuToolbar::OnKillFocus)
    EVT_KEY_DOWN(wxMenuToolbar::OnKeyDown)
    EVT_LEFT_DOWN(wxMenuToolbar::OnLeftDown)
    EVT_LEFT_DCLICK(wxMenuToolbar::OnLeftDown)
    EVT_MOTION(wxMenuToolbar::OnMotion)
    EVT_LEAVE_WINDOW(wxMenuToolbar::OnLeave)
    EVT_MENU(wxID_ANY, wxMenuToolbar::OnMenuCommand)
wxEND_EVENT_TABLE()

wxMenuToolbar::wxMenuToolbar()
{
    Init();
}

wxMenuToolbar::wxMenuToolbar(wxWindow* parent, wxWindowID id, const wxString& label,
                             const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, label, pos, size, style);
}

void wxMenuToolbar::Init()
{
    keepUnderlines = false;
    switchingMenu = false;
    keyboardModeAfterClose = false;
    menuPending = false;
    selectFirstItem = false;
    underlinesShown = true;
    frameActive = true;
    keyboardCuesAlways = false;
    hotIndex = -1;
    buttonCount = 0;
    menuBar = nullptr;
    lastPointer = wxDefaultPosition;
    hotItem = -1;
    pressedItem = -1;
    // The timer's events come to this window, and binding by its id keeps other timers out of
    // OnPointerTimer.
    pointerTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &wxMenuToolbar::OnPointerTimer, this, pointerTimer.GetId());
}

bool wxMenuToolbar::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                           const wxPoint& pos, const wxSize& size, long style)
{
    ReadSystemSettings();
    // wxWANTS_CHARS lets Enter and the arrow keys reach OnKeyDown instead of being taken for
    // moving between controls.
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE | wxWANTS_CHARS,
                           wxDefaultValidator, "wxMenuToolbar"))
        return false;
    SetLabel(label);
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Keyboard mode gives it the focus, although Tab never does.
    SetCanFocus(true);
    return true;
}

wxMenuToolbar::~wxMenuToolbar()
{
    if (trackingToolbar == this)
        trackingToolbar = nullptr;
    delete menuBar;
}

// Takes ownership of bar: it is deleted with the toolbar or when another one replaces it. With
// null, no titles are left.
void wxMenuToolbar::SetMenuBar(wxMenuBar* bar)
{
    delete menuBar;
    menuBar = bar;
    // Counted once, so a menu added to the bar later gets no button until the bar is set again.
    buttonCount = bar ? static_cast<int>(bar->GetMenuCount()) : 0;
    for (int i = 0; i < buttonCount; ++i) {
        wxMenu* menu = bar->GetMenu(i);
        // The menus stay listed in the bar, so lookups, accelerators and menu
        // updates find them; but they pop up from here, and the toolkit only
        // pops up menus that no menu bar claims.
        menu->wxMenuBase::Detach();
        // Makes this window the one that gets the menu's events, which is how commands reach
        // OnMenuCommand.
        menu->SetInvokingWindow(this);
        menu->UpdateUI();
    }
    InvalidateBestSize();
    Refresh();
}

wxMenu* wxMenuToolbar::GetMenu(int index) const
{
    // hotIndex may be -1 or buttonCount between MoveMenu and OpenHotMenu, so an index out of range
    // is a normal case here.
    if (!menuBar || index < 0 || index >= buttonCount)
        return nullptr;
    return menuBar->GetMenu(index);
}

wxString wxMenuToolbar::GetMenuTitle(int index) const
{
    return menuBar ? menuBar->GetMenuLabel(index) : wxString();
}

// The caller must have set the control's font on dc, or the widths will not match what is drawn. A
// title 30 pixels wide gets a button of 30 + 2 * 8 = 46, and the next one starts at x 46. With a
// client height of 40 and a character height of 16, the buttons are 24 high and start at y 8.
std::vector<wxRect> wxMenuToolbar::ButtonRects(wxDC& dc) const
{
    const int height = dc.GetCharHeight() + 2 * kMarginY;
    const int y = std::max(0, (GetClientSize().y - height) / 2);
    std::vector<wxRect> rects;
    rects.reserve(static_cast<std::size_t>(buttonCount));
    int x = 0;
    for (int i = 0; i < buttonCount; ++i) {
        const int width = dc.GetTextExtent(wxStripMenuCodes(GetMenuTitle(i))).x + 2 * kMarginX;
        rects.emplace_back(x, y, width, height);
        x += width;
    }
    return rects;
}

wxRect wxMenuToolbar::GetButtonRect(int index) const
{
    if (index < 0 || index >= buttonCount)
        return wxRect();
    // wxClientDC wants a window that is not const, although measuring changes nothing.
    wxClientDC dc(const_cast<wxMenuToolbar*>(this));
    dc.SetFont(GetFont());
    return ButtonRects(dc)[static_cast<std::size_t>(index)];
}

int wxMenuToolbar::HitTestButton(const wxPoint& pt) const
{
    if (buttonCount == 0)
        return -1;
    wxClientDC dc(const_cast<wxMenuToolbar*>(this));
    dc.SetFont(GetFont());
    const std::vector<wxRect> rects = ButtonRects(dc);
    for (int i = 0; i < buttonCount; ++i) {
        if (rects[static_cast<std::size_t>(i)].Contains(pt))
            return i;
    }
    return -1;
}

wxSize wxMenuToolbar::GetButtonsSize() const
{
    if (buttonCount == 0)
        return wxSize(0, 0);
    const wxRect last = GetButtonRect(buttonCount - 1);
    // GetRight is the last pixel inside the button, hence the 1: a button at x 46 that is 50 wide
    // ends at 95, and the row is 96 wide.
    return wxSize(last.GetRight() + 1, last.height);
}

wxSize wxMenuToolbar::DoGetBestSize() const
{
    return GetButtonsSize();
}

int wxMenuToolbar::GetOpenMenuIndex() const
{
    return trackingToolbar == this ? hotIndex : -1;
}

wxFrame* wxMenuToolbar::FindFrame() const
{
    for (wxWindow* win = GetParent(); win; win = win->GetParent()) {
        if (wxFrame* frame = wxDynamicCast(win, wxFrame))
            return frame;
    }
    return nullptr;
}

void wxMenuToolbar::SendToFrame(wxEvent& event)
{
    // Without a frame above the toolbar the event is dropped.
    if (wxFrame* frame = FindFrame())
        frame->GetEventHandler()->ProcessEvent(event);
}

// --- Opening menus ---------------------------------------------------------

void wxMenuToolbar::OpenMenu()
{
    // An index without a menu leaves everything as it was.
    wxMenu* menu = GetMenu(hotIndex);
    if (!menu)
        return;
    // In keyboard mode the toolbar itself has the focus; it goes back first, so that the menu
    // opens over the window the user was working in.
    if (HasFocus() && previousFocus) {
        // The focus loss hides the underlines; keep them as they were.
        const bool shown = underlinesShown;
        previousFocus->SetFocus();
        ShowUnderlines(shown);
    }
    previousFocus = nullptr;
    // GTK takes the focus away while a menu is open, also while switching
    // menus; keyboard mode after Escape must still know where to return.
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && focus != this)
        menuFocus = focus;
    // Cleared before the popup, because handlers running inside PopupMenu set these and the code
    // after it reads them.
    keepUnderlines = false;
    switchingMenu = false;
    keyboardModeAfterClose = false;
    hotItem = -1;
    pressedItem = hotIndex;
    Refresh();
    Update();

    // The frame keeps its status text aside while a menu is open. The toolkit
    // itself tells the frame about the menu's opening, highlights and closing.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, wxID_NONE, menu);
    highlight.SetEventObject(menuBar);
    SendToFrame(highlight);

    const wxRect rect = GetButtonRect(hotIndex);
    // Must be set before the popup: the key, press and timer handlers do nothing while it is not
    // this toolbar.
    trackingToolbar = this;
    // Starting from the present place means a pointer that merely rests on another title does not
    // switch the menu.
    lastPointer = ScreenToClient(wxGetMousePosition());
    // Runs before the signals are connected and the marks saved, so submenus and items it adds are
    // covered by both.
    if (beforeOpen)
        beforeOpen(*menu);
    ConnectMenuSignals(menu);
    pointerTimer.Start(kPointerPollMs);
    menu->UpdateUI();
    // Saved after UpdateUI, which may itself set marks; these are the ones the user sees on
    // opening.
    SaveCheckMarks(menu, checkMarks);
    // Returns only when the menu has closed.
    PopupMenu(menu, rect.GetBottomLeft());
    checkMarks.clear();
    pointerTimer.Stop();
    // Uses the local menu, because MoveMenu may have moved hotIndex to another title by now.
    DisconnectMenuSignals(menu);
    trackingToolbar = nullptr;
    pressedItem = -1;
    Refresh();

    // Escape, switching menus and a press on the open title set the flag; after a chosen item or a
    // click elsewhere the underlines go.
    if (!keepUnderlines)
        ShowUnderlines(false);
    if (chosenCommand) {
        // The title is drawn released before the command's dialog comes up.
        Update();
        // Moved out first, so chosenCommand is empty again if the command's handler opens another
        // menu from here.
        std::unique_ptr<wxEvent> command = std::move(chosenCommand);
        ProcessWindowEvent(*command);
        return;
    }
    // What comes next runs from the event loop, and only now: a menu loop
    // that is still unwinding must not see it.
    if (switchingMenu)
        PostOpenHotMenu();
    else if (keyboardModeAfterClose)
        CallAfter([this] {
            // Set beforehand because SetKeyboardHotItem replaces it only when some other window
            // has the focus at that moment, and after a menu there may be none.
            previousFocus = menuFocus;
            SetKeyboardHotItem(hotIndex);
        });
}

void wxMenuToolbar::PostOpenHotMenu()
{
    // Stays true from the request until OpenHotMenu starts.
    menuPending = true;
    CallAfter(&wxMenuToolbar::OpenHotMenu);
}

void wxMenuToolbar::OpenHotMenu()
{
    menuPending = false;
    if (buttonCount == 0)
        return;
    // Wraps what MoveMenu left out of range: with 5 titles, Left from 0 gives -1 and opens 4,
    // Right from 4 gives 5 and opens 0.
    if (hotIndex < 0)
        hotIndex = buttonCount - 1;
    else if (hotIndex >= buttonCount)
        hotIndex = 0;
    OpenMenu();
}

void wxMenuToolbar::CancelMenu()
{
    // The pointer no longer switches a menu that is going away.
    pointerTimer.Stop();
    // Only takes the menu down; the cleanup follows in OpenMenu once PopupMenu returns. hotIndex
    // must still be the open menu's.
    if (GtkWidget* native = NativeMenu(GetMenu(hotIndex)))
        gtk_menu_popdown(GTK_MENU(native));
}

// Closes the open menu and leaves the next one to OpenMenu, which sees switchingMenu and posts it.
// Opening it here would nest one menu loop in another.
void wxMenuToolbar::MoveMenu(int delta)
{
    pressedItem = -1;
    Refresh();
    keepUnderlines = true;
    switchingMenu = true;
    // Before hotIndex changes, since CancelMenu finds the open menu by it.
    CancelMenu();
    hotIndex += delta;
    // Right for the keys; OnPointerTimer clears it again after its call.
    selectFirstItem = true;
}

// --- Native menu hooks -----------------------------------------------------

void wxMenuToolbar::ConnectMenuSignals(wxMenu* menu)
{
    GtkWidget* native = NativeMenu(menu);
    // The toolbar goes along as the handlers' data, both to get back to the object and for
    // DisconnectMenuSignals to find them by.
    g_signal_connect(native, "key-press-event", G_CALLBACK(OnNativeMenuKey), this);
    g_signal_connect(native, "button-press-event", G_CALLBACK(OnNativeMenuPress), this);
    // Only on the menu itself, not its submenus, which have no first item to select on opening.
    // Connected after GTK's own handler, so the menu is already mapped when the item is selected.
    if (menu == GetMenu(hotIndex))
        g_signal_connect_after(native, "map", G_CALLBACK(OnNativeMenuMap), this);
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu())
            ConnectMenuSignals(item->GetSubMenu());
    }
}

void wxMenuToolbar::DisconnectMenuSignals(wxMenu* menu)
{
    // Matches on the data alone, so one call removes all handlers connected with this toolbar.
    // Left in place, they would pile up with each opening and act on a key several times.
    g_signal_handlers_disconnect_matched(NativeMenu(menu), G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                         nullptr, this);
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu())
            DisconnectMenuSignals(item->GetSubMenu());
    }
}

int wxMenuToolbar::OnNativeMenuKey(void* widget, void* event, void* data)
{
    wxMenuToolbar* self = static_cast<wxMenuToolbar*>(data);
    // True tells GTK that the key is used up; false leaves it to the menu's own handling.
    return self->HandleMenuKey(widget, reinterpret_cast<GdkEventKey*>(event)->keyval);
}

int wxMenuToolbar::OnNativeMenuPress(void*, void*, void* data)
{
    return static_cast<wxMenuToolbar*>(data)->HandleMenuPress();
}

void wxMenuToolbar::OnNativeMenuMap(void* widget, void* data)
{
    static_cast<wxMenuToolbar*>(data)->SelectFirstItem(widget);
}

void wxMenuToolbar::SelectFirstItem(void* menuWidget)
{
    if (!selectFirstItem)
        return;
    // Good for one opening only, so a later one by mouse does not inherit it.
    selectFirstItem = false;
    // TRUE makes GTK pass over a disabled first item and take the next that can be selected.
    gtk_menu_shell_select_first(GTK_MENU_SHELL(menuWidget), TRUE);
}

bool wxMenuToolbar::HandleMenuKey(void* menuWidget, unsigned keyval)
{
    if (trackingToolbar != this)
        return false;
    // The widget is the menu that got the key, which may be a submenu of the open one.
    const bool topLevel = menuWidget == NativeMenu(GetMenu(hotIndex));
    GtkWidget* selected = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menuWidget));
    const bool itemOpensSubmenu =
        selected && GTK_IS_MENU_ITEM(selected) && gtk_menu_item_get_submenu(GTK_MENU_ITEM(selected));
    switch (keyval) {
    case GDK_KEY_Escape:
        // In a submenu, Escape is left to GTK, which closes that level only.
        if (!topLevel)
            return false;
        // Back to keyboard mode on the same title.
        keepUnderlines = true;
        keyboardModeAfterClose = true;
        CancelMenu();
        return true;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        // In a submenu, Left goes back to the parent menu, again by GTK.
        if (!topLevel)
            return false;
        MoveMenu(-1);
        return true;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        // A submenu that popped up by itself while its item was highlighted
        // takes the keys before any of its items is selected: Right enters it.
        if (itemOpensSubmenu || (!topLevel && selected == nullptr))
            return false;
        // Reached from a plain item at any depth, so Right inside a submenu also goes on to the
        // next title.
        MoveMenu(+1);
        return true;
    default:
        return false;
    }
}

bool wxMenuToolbar::HandleMenuPress()
{
    if (trackingToolbar != this)
        return false;
    // Taken from the screen, since the press is reported to the menu and not in this window's
    // coordinates.
    const int hit = HitTestButton(ScreenToClient(wxGetMousePosition()));
    if (hit < 0 || hit != hotIndex)
        return false;
    // A press on the open menu's title closes it, and nothing else happens.
    keepUnderlines = true;
    // Neither switchingMenu nor keyboardModeAfterClose is set, so OpenMenu just ends afterwards.
    // Returning true keeps GTK from handling the same press.
    CancelMenu();
    return true;
}

void wxMenuToolbar::OnPointerTimer(wxTimerEvent&)
{
    if (trackingToolbar != this)
        return;
    // An open GTK menu grabs the pointer, so the titles are watched by polling rather than through
    // OnMotion.
    const wxPoint pt = ScreenToClient(wxGetMousePosition());
    // Keeps the keys in charge while the mouse lies still: with the pointer resting on title 0,
    // Right opens title 1 and it stays open.
    if (pt == lastPointer)
        return;
    lastPointer = pt;
    const int hit = HitTestButton(pt);
    if (hit < 0 || hit >= buttonCount || hit == hotIndex)
        return;
    // The step may be longer than one: from title 1 to title 3 it is 2, and hotIndex becomes 3.
    MoveMenu(hit - hotIndex);
    // After MoveMenu, which sets it: a menu reached with the pointer opens with no item selected.
    selectFirstItem = false;
}

// --- Keyboard mode ---------------------------------------------------------

void wxMenuToolbar::SetKeyboardHotItem(int index)
{
    // An index from 0 enters keyboard mode or moves within it; a negative one leaves it and
    // returns the focus.
    hotItem = index;
    if (index < 0) {
        if (previousFocus)
            previousFocus->SetFocus();
        previousFocus = nullptr;
    } else if (!HasFocus()) {
        // Asked before SetFocus, which would make the toolbar the answer.
        wxWindow* focus = wxWindow::FindFocus();
        SetFocus();
        if (focus && focus != this)
            previousFocus = focus;
    }
    Refresh();
}

bool wxMenuToolbar::HandleKeyMenu(int key)
{
    // A space ends keyboard mode or hides the underlines, and false lets the caller go on with the
    // key.
    if (key == ' ') {
        if (HasFocus())
            SetKeyboardHotItem(-1);
        else
            ShowUnderlines(false);
        return false;
    }
    // Key 0 is the one that switches keyboard mode on and off; other keys are not handled here.
    if (key != 0)
        return false;
    if (HasFocus()) {
        SetKeyboardHotItem(-1);
    } else {
        ShowUnderlines(true);
        SetKeyboardHotItem(0);
    }
    return true;
}

// Compares without regard to case with the character after the first "&", and the first title that
// fits wins: 'f' finds "&File". The menu opens later, from the event loop, but true is returned at
// once.
bool wxMenuToolbar::HandleMnemonic(int character)
{
    const wxString wanted = wxString(wxUniChar(character)).Upper();
    for (int i = 0; i < buttonCount; ++i) {
        const wxString title = GetMenuTitle(i);
        const int amp = title.Find('&');
        if (amp == wxNOT_FOUND || amp + 1 >= static_cast<int>(title.length()))
            continue;
        if (wxString(title[amp + 1]).Upper() == wanted) {
            hotIndex = i;
            selectFirstItem = true;
            PostOpenHotMenu();
            ShowUnderlines(true);
            return true;
        }
    }
    return false;
}

void wxMenuToolbar::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    switch (key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
        // Without a lit title these keys do nothing, yet they are still used up.
        if (hotItem >= 0) {
            hotIndex = hotItem;
            selectFirstItem = true;
            // From the event loop: a menu tracked inside the key's own
            // handling would not close on a click outside it.
            PostOpenHotMenu();
        }
        return;
    case WXK_ESCAPE:
        SetKeyboardHotItem(-1);
        ShowUnderlines(false);
        return;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (buttonCount > 0) {
            const int step = (key == WXK_LEFT || key == WXK_NUMPAD_LEFT) ? -1 : 1;
            // Adding buttonCount keeps the sum from going negative: with 5 titles, Left from 0
            // gives (0 - 1 + 5) % 5 = 4. With no lit title the step counts from 0.
            hotItem = ((hotItem < 0 ? 0 : hotItem) + step + buttonCount) % buttonCount;
            Refresh();
        }
        return;
    default:
        // Codes from WXK_START on are special keys, not characters, so they are never tried as
        // mnemonics.
        if (!(key < WXK_START && HandleMnemonic(key)))
            event.Skip();
    }
}

void wxMenuToolbar::OnKillFocus(wxFocusEvent& event)
{
    // Also runs when OpenMenu hands the focus back, which is why that method restores the
    // underlines itself.
    hotItem = -1;
    ShowUnderlines(false);
    Refresh();
    event.Skip();
}

// --- Mouse -------------------------------------------------------------------

void wxMenuToolbar::OnLeftDown(wxMouseEvent& event)
{
    const int hit = HitTestButton(event.GetPosition());
    if (hit < 0) {
        event.Skip();
        return;
    }
    hotIndex = hit;
    // A menu opened by mouse starts with nothing selected, even if a flag was left from the
    // keyboard.
    selectFirstItem = false;
    OpenMenu();
}

void wxMenuToolbar::OnMotion(wxMouseEvent& event)
{
    const int hit = HitTestButton(event.GetPosition());
    // While the toolbar has the focus, hotItem belongs to the arrow keys and the pointer must not
    // move it.
    if (!HasFocus() && hit != hotItem) {
        hotItem = hit;
        Refresh();
    }
    event.Skip();
}

void wxMenuToolbar::OnLeave(wxMouseEvent& event)
{
    if (!HasFocus() && hotItem >= 0) {
        hotItem = -1;
        Refresh();
    }
    event.Skip();
}

// --- Notifications to the frame ------------------------------------------------

void wxMenuToolbar::OnMenuCommand(wxCommandEvent& event)
{
    // GTK flips the mark of a chosen item; choosing only sends the command,
    // and the frame's handlers set the marks they mean.
    for (const auto& mark : checkMarks) {
        wxMenuItem* item = mark.first;
        // A radio group gets its mark back by checking the item that had it.
        if (item->IsChecked() != mark.second && (mark.second || !item->IsRadio()))
            item->Check(mark.second);
    }
    // GTK delivers the command while the menu is still being tracked.
    if (trackingToolbar == this) {
        // A copy, because the event lives only as long as this call, while OpenMenu sends it after
        // the menu has closed.
        chosenCommand.reset(event.Clone());
        return;
    }
    // The command that OpenMenu sends again ends up here: the marks are cleared and no menu is
    // tracked, so it passes on towards the frame.
    event.Skip();
}

// --- Appearance ------------------------------------------------------------------

void wxMenuToolbar::ShowUnderlines(bool show)
{
    // A request to hide has no effect when the system always shows mnemonics; repeated requests
    // cost no redraw.
    if (show == underlinesShown || (!show && keyboardCuesAlways))
        return;
    underlinesShown = show;
    Refresh();
}

void wxMenuToolbar::SetFrameActive(bool active)
{
    if (active == frameActive)
        return;
    // Hidden on both gaining and losing activity, so a frame that comes back does not show
    // underlines left from before.
    ShowUnderlines(false);
    frameActive = active;
    Refresh();
}

void wxMenuToolbar::ReadSystemSettings()
{
    // GTK hides mnemonics until the keyboard is used unless told otherwise.
    gboolean autoMnemonics = TRUE;
    g_object_get(gtk_settings_get_default(), "gtk-auto-mnemonics", &autoMnemonics, nullptr);
    keyboardCuesAlways = !autoMnemonics;
    // Underlines show only while the keyboard is used, unless always wanted.
    underlinesShown = keyboardCuesAlways;
    // The colours are kept for OnPaint, so a changed theme shows only after this has run again.
    textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT);
    inactiveTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    litFillColour = wxSystemSettings::GetColour(wxSYS_COLOUR_MENUHILIGHT);
    litBorderColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    litTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    // GTK menus are always flat.
    Refresh();
}

void wxMenuToolbar::OnEraseBackground(wxEraseEvent& event)
{
    event.Skip();
}

void wxMenuToolbar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    // Must come before ButtonRects measures, with the same font as HitTestButton uses, so that
    // clicks land on the buttons as drawn.
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxColour& text = frameActive ? textColour : inactiveTextColour;
    const std::vector<wxRect> rects = ButtonRects(dc);
    for (int i = 0; i < buttonCount; ++i) {
        const wxRect& rect = rects[static_cast<std::size_t>(i)];
        // An inactive frame lights no title, even when hotItem or pressedItem is set.
        const bool lit = frameActive && (i == hotItem || i == pressedItem);
        if (lit) {
            dc.SetBrush(wxBrush(litFillColour));
            dc.SetPen(wxPen(litBorderColour));
            dc.DrawRectangle(rect);
        }
        dc.SetTextForeground(lit ? litTextColour : text);
        wxString label;
        // Strips the "&" and gives the place of the letter after it: "&File" becomes "File" with
        // 0. An index of -1 draws no underline.
        const int accel = wxControl::FindAccelIndex(GetMenuTitle(i), &label);
        dc.DrawLabel(label, rect, wxALIGN_CENTER, underlinesShown ? accel : -1);
    }
}
