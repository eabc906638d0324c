/*
 * Filters the events of the whole application and turns key presses from the frame's own windows
 * into menu toolbar actions or menu commands. Pressing Alt sets altAlone, another key or a mouse
 * button clears it, and releasing Alt reads it to decide whether the menu bar is entered. The
 * shortcuts are collected from the menus when the toolbar is set, and RunAccelerator looks them up
 * before the focused control gets the key.
 */
#include "bands/rebarframe.h"

#include <memory>
#include <vector>

#include <wx/accel.h>
#include <wx/menu.h>

#include "bands/menutoolbar.h"

namespace {
// Descends into submenus depth first; an item that opens a submenu adds no entry of its own.
void CollectAccelerators(wxMenu* menu, std::vector<wxAcceleratorEntry>& entries)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            CollectAccelerators(item->GetSubMenu(), entries);
            continue;
        }
        // GetAccel returns a new object that the caller must delete, or null when the label has no
        // shortcut.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel)
            entries.emplace_back(accel->GetFlags(), accel->GetKeyCode(), item->GetId());
    }
}

// An exact match, so AltGr, which arrives as Ctrl+Alt, still types its character.
bool IsAltOnly(const wxKeyEvent& event)
{
    return event.GetModifiers() == wxMOD_ALT;
}
}

wxRebarFrame::wxRebarFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : menuToolbar(nullptr)
{
    Create(parent, id, title, pos, size, style, name);
    Bind(wxEVT_ACTIVATE, &wxRebarFrame::OnActivate, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &wxRebarFrame::OnSysColourChanged, this);
    // Key releases go only to the focused window; the frame must see Alt
    // wherever the focus is.
    wxEvtHandler::AddFilter(this);
}

wxRebarFrame::~wxRebarFrame()
{
    // The filter list keeps a plain pointer to the frame, which must not outlive it.
    wxEvtHandler::RemoveFilter(this);
}

wxMenuBar* wxRebarFrame::GetMenuBar() const
{
    return menuToolbar ? menuToolbar->GetMenuBar() : nullptr;
}

// Until this runs, FilterEvent lets everything pass and GetMenuBar returns null. Shortcuts are
// read here once; later changes to the menus need another call.
void wxRebarFrame::SetMenuToolbar(wxMenuToolbar* toolbar)
{
    menuToolbar = toolbar;
    RebuildAccelTable();
}

void wxRebarFrame::RebuildAccelTable()
{
    // The menu bar is never attached, so its shortcuts become the frame's.
    std::vector<wxAcceleratorEntry> entries;
    if (wxMenuBar* bar = GetMenuBar()) {
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            CollectAccelerators(bar->GetMenu(i), entries);
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void wxRebarFrame::OnInternalIdle()
{
    wxFrame::OnInternalIdle();
    if (wxUpdateUIEvent::CanUpdate(this))
        DoMenuUpdates();
}

int wxRebarFrame::FilterEvent(wxEvent& event)
{
    if (!menuToolbar)
        return Event_Skip;
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_UP && type != wxEVT_LEFT_DOWN &&
        type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN)
        return Event_Skip;
    wxWindow* win = wxDynamicCast(event.GetEventObject(), wxWindow);
    // A dialog is its own top-level window, so its keys stay with it even when the frame is its
    // parent.
    if (!win || wxGetTopLevelParent(win) != this)
        return Event_Skip;

    if (type == wxEVT_CHAR_HOOK)
        return HandleKeyDown(static_cast<wxKeyEvent&>(event)) ? Event_Processed : Event_Skip;
    if (type == wxEVT_KEY_UP)
        HandleKeyUp(static_cast<wxKeyEvent&>(event));
    else
        altAlone = false;
    return Event_Skip;
}

// True swallows the key. Alt itself is passed on, since only its release tells whether it was
// pressed alone.
bool wxRebarFrame::HandleKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ALT) {
        altAlone = true;
        menuToolbar->ShowUnderlines(true);
        return false;
    }
    altAlone = false;
    if (key == WXK_F10 && event.GetModifiers() == wxMOD_NONE)
        return menuToolbar->HandleKeyMenu(0);
    if (key == WXK_SPACE && IsAltOnly(event))
        return menuToolbar->HandleKeyMenu(' ');
    // The shortcuts of the menus come before the keys of the focused control.
    if (RunAccelerator(event))
        return true;
    // Codes from WXK_START up are special keys such as arrows and function keys, so Alt+F4 is left
    // to the system.
    if (IsAltOnly(event) && key > ' ' && key < WXK_START)
        return menuToolbar->HandleMnemonic(key);
    return false;
}

// For Alt+F, the F has already cleared altAlone, so the release at most hides the underlines; Alt
// alone acts like F10.
void wxRebarFrame::HandleKeyUp(const wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ALT)
        return;
    if (altAlone) {
        altAlone = false;
        menuToolbar->HandleKeyMenu(0);
    } else if (!menuToolbar->IsMenuActive()) {
        // Alt+letter: the underlines stay while its menu is open.
        menuToolbar->ShowUnderlines(false);
    }
}

// Returns true for any key found in the table, even if its command is disabled, so that the
// focused control does not act on it.
bool wxRebarFrame::RunAccelerator(const wxKeyEvent& event)
{
    const wxAcceleratorTable* table = GetAcceleratorTable();
    const int command = table ? table->GetCommand(event) : -1;
    if (command == -1)
        return false;
    // As with a menu bar, the shortcut of a disabled item does nothing.
    wxUpdateUIEvent update(command);
    update.SetEventObject(this);
    ProcessWindowEvent(update);
    if (update.GetSetEnabled() && !update.GetEnabled())
        return true;
    // The item's own state counts only when no update handler has set one.
    if (wxMenuBar* bar = GetMenuBar()) {
        wxMenuItem* item = bar->FindItem(command);
        if (item && !update.GetSetEnabled() && !item->IsEnabled())
            return true;
    }
    wxCommandEvent menuCommand(wxEVT_MENU, command);
    menuCommand.SetEventObject(this);
    ProcessWindowEvent(menuCommand);
    return true;
}

void wxRebarFrame::OnActivate(wxActivateEvent& event)
{
    // An open menu takes the focus from the frame, which stays the window
    // the user works in.
    if (menuToolbar && (event.GetActive() || !menuToolbar->IsMenuActive()))
        menuToolbar->SetFrameActive(event.GetActive());
    event.Skip();
}

void wxRebarFrame::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    if (menuToolbar)
        menuToolbar->ReadSystemSettings();
    event.Skip();
}
