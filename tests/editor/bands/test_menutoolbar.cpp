// The menu toolbar driven with real pointer and keyboard input in a main
// window: menus by click, by pointer and arrow switching, by Alt and F10,
// the underlines, the notifications to the frame, the radio marks and the
// check items.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <functional>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "check/addressmargin.h"
#include "guitest.h"
#include "check/microinstructionpanel.h"
#include "spanishlocale.h"
#include "window/mainframe.h"
#include "bands/menutoolbar.h"
#include "editing/stc.h"

namespace {
// These are the positions of the menus in the menu bar, which the toolbar's title buttons share. A
// menu added or moved there needs the same change here, or the tests open the wrong one.
enum { FILE_MENU, EDIT_MENU, ASSEMBLER_MENU, RUN_MENU, LANGUAGE_MENU, HELP_MENU };

class MenuToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are reset before the window opens, so that what an earlier test stored
        // cannot change its first state, the check items among it.
        ResetConfig();
        frame = OpenMainFrame();
        bar = frame->GetMenuToolbar();
        editor = frame->GetEditor();
        // The pointer rests over the editor, away from the titles.
        sim.MouseMove(ScreenCentre(editor, editor->GetClientRect()));
        PumpEvents(50);
        // Counts the openings of top menus only, since submenus send the same event. Tests compare
        // the count to notice a menu that opened twice or one that opened on the way. Skip passes
        // the event on to the other handlers.
        frame->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            if (IsTopMenu(event.GetMenu()))
                ++opened;
            event.Skip();
        });
    }

    void TearDown() override { CloseMainFrame(frame); }

    bool IsTopMenu(wxMenu* menu) const
    {
        for (size_t i = 0; i < bar->GetMenuBar()->GetMenuCount(); ++i) {
            if (bar->GetMenuBar()->GetMenu(i) == menu)
                return true;
        }
        return false;
    }

    wxPoint Title(int index) const { return ScreenCentre(bar, bar->GetButtonRect(index)); }
    int OpenMenu() const { return bar->GetOpenMenuIndex(); }
    // The toolbar's index alone is not enough: the menu must also be mapped, so that the input
    // sent next finds it on the screen. With no menu open the index is -1 and matches none of the
    // titles.
    bool IsOpen(int index) const { return OpenMenu() == index && GtkMenu(index) != nullptr &&
                                          gtk_widget_get_mapped(GtkMenu(index)); }
    GtkWidget* GtkMenu(int index) const { return bar->GetMenuBar()->GetMenu(index)->m_menu; }

    // Whether the open menu shows its first enabled item selected.
    bool FirstItemSelected() const
    {
        // Needs an open menu, as OpenMenu gives the index to look up. The loop decides at the
        // first item that is enabled and no separator, so disabled items at the top are passed
        // over as the keyboard does. Menus opened by keys select that item; those opened by the
        // pointer select nothing.
        wxMenu* menu = bar->GetMenuBar()->GetMenu(OpenMenu());
        GtkWidget* selected = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu->m_menu));
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsEnabled() && !item->IsSeparator())
                return selected && selected == item->GetMenuItem();
        }
        return false;
    }

    bool NothingSelected() const
    {
        return !gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(GtkMenu(OpenMenu())));
    }

    void Key(int key, int modifiers = wxMOD_NONE) { sim.Char(key, modifiers); }
    void AltAlone()
    {
        // Alt enters keyboard mode only when it is pressed and let go with no other key in
        // between; with a letter it is a mnemonic instead.
        sim.KeyDown(WXK_ALT);
        sim.KeyUp(WXK_ALT);
    }

    // Chooses a check item through the menu toolbar, by mouse or by keys;
    // returns the mark it showed when its menu opened.
    bool ChooseMenuCheckItem(int menu, wxMenuItem* item, bool byKeyboard);

    MainFrame* frame = nullptr;
    wxMenuToolbar* bar = nullptr;
    Stc* editor = nullptr;
    int opened = 0;
    wxUIActionSimulator sim;
};
}

TEST_F(MenuToolbarTest, ClickOpensAMenuAndClickOnItsTitleClosesIt)
{
    // The second click is on the title of the menu already open, which has to close it. The pause
    // at the end leaves time for a wrong second opening, and the count of 1 then rules it out.
    // Waiting for the GTK grab to end makes sure that the menu has let go of the input.
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { sim.MouseMove(Title(FILE_MENU)); sim.MouseClick(); }},
        {"File open", [&] { return IsOpen(FILE_MENU); }, [&] {
             EXPECT_TRUE(NothingSelected());
             sim.MouseClick();
         }},
        {"File closed", [&] { return OpenMenu() == -1 && !gtk_grab_get_current(); }, nullptr},
        {"pause", After(200), nullptr},
    });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(OpenMenu(), -1);
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuToolbarTest, PointerSwitchesMenusOnlyWhenItReachesAnotherTitle)
{
    // The pointer enters the Edit title near its left edge and then moves close to its right edge,
    // two points within one button. Only the first of the two moves may open a menu.
    const wxRect edit = bar->GetButtonRect(EDIT_MENU);
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { sim.MouseMove(Title(FILE_MENU)); sim.MouseClick(); }},
        {"File open", [&] { return IsOpen(FILE_MENU); },
         [&] { sim.MouseMove(bar->ClientToScreen(wxPoint(edit.x + 3, edit.y + 3))); }},
        {"Edit open", [&] { return IsOpen(EDIT_MENU); }, [&] {
             EXPECT_TRUE(NothingSelected());
             // Moving within the same title keeps that menu.
             sim.MouseMove(bar->ClientToScreen(wxPoint(edit.GetRight() - 3, edit.y + 5)));
         }},
        {"pause", After(150), [&] {
             // File and Edit make two. A menu opened again by the move inside the title would make
             // it three before Help is reached.
             EXPECT_EQ(opened, 2);
             sim.MouseMove(Title(HELP_MENU));
         }},
        {"Help open", [&] { return IsOpen(HELP_MENU); }, [&] { Key(WXK_ESCAPE); }},
        {"keyboard mode", [&] { return OpenMenu() == -1; }, [&] { Key(WXK_ESCAPE); }},
    });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(opened, 3);
}

TEST_F(MenuToolbarTest, ArrowsSwitchToTheNeighbouringMenuAndWrapAround)
{
    // Left from File, index 0, wraps to Help, the last, and Right wraps back before going on to
    // Edit. Each step waits for the first item to be selected, so that the next arrow goes to the
    // new menu and not to the one closing. The first Escape closes the menu and leaves its title
    // hot; the second returns the focus.
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { Key('F', wxMOD_ALT); }},
        {"File open", [&] { return IsOpen(FILE_MENU) && FirstItemSelected(); },
         [&] { Key(WXK_LEFT); }},
        {"wrapped to Help", [&] { return IsOpen(HELP_MENU) && FirstItemSelected(); },
         [&] { Key(WXK_RIGHT); }},
        {"wrapped to File", [&] { return IsOpen(FILE_MENU) && FirstItemSelected(); },
         [&] { Key(WXK_RIGHT); }},
        {"Edit open", [&] { return IsOpen(EDIT_MENU) && FirstItemSelected(); },
         [&] { Key(WXK_ESCAPE); }},
        {"keyboard mode on Edit", [&] { return OpenMenu() == -1 && bar->GetHotItem() == EDIT_MENU; },
         [&] { Key(WXK_ESCAPE); }},
        {"editor focused", [&] { return editor->HasFocus(); }, nullptr},
    });
    EXPECT_EQ(failed, "");
}

TEST_F(MenuToolbarTest, RightOnAnItemWithSubmenuOpensTheSubmenuInstead)
{
    wxMenu* fileMenu = bar->GetMenuBar()->GetMenu(FILE_MENU);
    GtkWidget* recentItem = nullptr;
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { Key('F', wxMOD_ALT); }},
        {"File open", [&] { return IsOpen(FILE_MENU); }, [&] {
             // The item is selected through GTK itself, so the test does not depend on how many
             // items stand above it. The widget is fetched once the menu is open.
             recentItem = fileMenu->FindItem(ID_RECENT_FILES)->GetMenuItem();
             gtk_menu_shell_select_item(GTK_MENU_SHELL(GtkMenu(FILE_MENU)), recentItem);
         }},
        {"Recent Files selected", [&] {
             return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(GtkMenu(FILE_MENU))) ==
                    recentItem;
         }, [&] { Key(WXK_RIGHT); }},
        {"pause", After(200), nullptr},
        {"still File", [&] { return IsOpen(FILE_MENU); },
         [&] { Key(WXK_ESCAPE); }},
    });
    EXPECT_EQ(failed, "");
    // Only top menus are counted, so the submenu does not add to this. A switch to Edit would have
    // made it 2.
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuToolbarTest, RightEntersASubmenuThatAlreadyPoppedUp)
{
    // GTK shows the submenu of a highlighted item after a moment and then
    // hands it the keys, before any of its items is selected. The item is
    // highlighted by the pointer, as a user does: GTK hands the input that
    // highlighted it on to the submenu's delayed opening.
    wxMenu* fileMenu = bar->GetMenuBar()->GetMenu(FILE_MENU);
    wxMenu* recentMenu = fileMenu->FindItem(ID_RECENT_FILES)->GetSubMenu();
    // An empty list of recent files would leave Right nothing to select, so an entry is put in.
    if (recentMenu->GetMenuItemCount() == 0)
        recentMenu->Append(wxID_FILE9, "entry");
    GtkWidget* recentItem = nullptr;
    GtkWidget* submenu = nullptr;
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { Key('F', wxMOD_ALT); }},
        {"File open", [&] { return IsOpen(FILE_MENU); }, [&] {
             recentItem = fileMenu->FindItem(ID_RECENT_FILES)->GetMenuItem();
             submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(recentItem));
             GtkAllocation item;
             // The allocation is relative to the widget's GDK window, so that window's origin on
             // the screen is added to reach the item's centre.
             gtk_widget_get_allocation(recentItem, &item);
             int x = 0;
             int y = 0;
             gdk_window_get_origin(gtk_widget_get_window(recentItem), &x, &y);
             sim.MouseMove(x + item.x + item.width / 2, y + item.y + item.height / 2);
         }},
        {"item highlighted", [&] {
             return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(GtkMenu(FILE_MENU))) == recentItem;
         }, nullptr},
        {"submenu shown", [&] { return gtk_widget_get_mapped(submenu); }, [&] { Key(WXK_RIGHT); }},
        {"pause", After(200), nullptr},
        {"entry selected", [&] {
             return IsOpen(FILE_MENU) && gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(submenu)) != nullptr;
         }, [&] { Key(WXK_ESCAPE); }},
        {"submenu closed", [&] { return !gtk_widget_get_mapped(submenu); }, [&] { Key(WXK_ESCAPE); }},
    });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuToolbarTest, AltAloneEntersKeyboardModeAndDownOpensTheFirstMenu)
{
    ASSERT_TRUE(editor->HasFocus());
    EXPECT_FALSE(bar->AreUnderlinesShown());
    // The first title becomes hot and the toolbar takes the focus, but no menu opens until Down is
    // pressed.
    AltAlone();
    ASSERT_TRUE(WaitFor([&] { return bar->GetHotItem() == FILE_MENU && bar->HasFocus(); }));
    EXPECT_TRUE(bar->AreUnderlinesShown());

    const std::string failed = RunSteps({
        {"start", nullptr, [&] { Key(WXK_DOWN); }},
        {"File open", [&] { return IsOpen(FILE_MENU) && FirstItemSelected(); }, [&] {
             // A click outside closes the menu and ends keyboard mode in one go, so the focus is
             // back in the editor and the underlines are gone without any Escape.
             sim.MouseMove(ScreenCentre(editor, editor->GetClientRect()));
             sim.MouseClick();
         }},
        {"closed", [&] { return OpenMenu() == -1; }, nullptr},
    });
    EXPECT_EQ(failed, "");
    EXPECT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    EXPECT_FALSE(bar->AreUnderlinesShown());
}

TEST_F(MenuToolbarTest, EscapeLeavesKeyboardModeAndReturnsTheFocusToTheEditor)
{
    AltAlone();
    ASSERT_TRUE(WaitFor([&] { return bar->HasFocus(); }));
    // In keyboard mode the arrows move the hot title without opening its menu. Escape then has to
    // clear three things: the focus, the hot title, which becomes -1, and the underlines.
    Key(WXK_RIGHT);
    EXPECT_TRUE(WaitFor([&] { return bar->GetHotItem() == EDIT_MENU; }));
    Key(WXK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    EXPECT_EQ(bar->GetHotItem(), -1);
    EXPECT_FALSE(bar->AreUnderlinesShown());
}

TEST_F(MenuToolbarTest, AltOrF10AgainLeavesKeyboardMode)
{
    for (const bool useF10 : {false, true}) {
        SCOPED_TRACE(useF10 ? "F10" : "Alt");
        // The same key is used to enter and to leave. The F10 pass starts from the state that the
        // Alt pass leaves behind, so both waits must succeed before going on.
        auto toggle = [&] { if (useF10) Key(WXK_F10); else AltAlone(); };
        toggle();
        ASSERT_TRUE(WaitFor([&] { return bar->HasFocus() && bar->GetHotItem() == FILE_MENU; }));
        toggle();
        EXPECT_TRUE(WaitFor([&] { return editor->HasFocus() && bar->GetHotItem() == -1; }));
    }
}

TEST_F(MenuToolbarTest, AltWithAMnemonicOpensThatMenuAndOtherLettersDoNothing)
{
    // No title has Z as its mnemonic. The pause comes before the checks, as a menu opening late
    // would otherwise go unnoticed.
    Key('Z', wxMOD_ALT);
    PumpEvents(200);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(editor->HasFocus());

    const std::string failed = RunSteps({
        {"start", nullptr, [&] { Key('h', wxMOD_ALT); }},
        {"Help open", [&] { return IsOpen(HELP_MENU) && FirstItemSelected(); }, nullptr},
        {"settled", After(200), [&] {
             // The titles look as in an active window, underlined.
             EXPECT_TRUE(bar->AreUnderlinesShown());
             EXPECT_TRUE(bar->IsFrameActive());
             Key(WXK_ESCAPE);
         }},
        {"keyboard mode", [&] { return OpenMenu() == -1; }, [&] { Key(WXK_ESCAPE); }},
    });
    EXPECT_EQ(failed, "");
}

TEST_F(MenuToolbarTest, HighlightedItemShowsItsHelpInTheStatusBar)
{
    wxStatusBar* status = frame->GetStatusBar();
    // A text that no menu item has as its help, so that its return after the menu closes shows
    // that the earlier text was kept and put back.
    status->SetStatusText("before");
    wxString shown;
    // The menu is opened by Alt+F because that selects New at once, and Down then moves to Open.
    // The help may appear a moment after the selection, hence the separate waits for each text.
    const std::string failed = RunSteps({
        {"start", nullptr, [&] { Key('F', wxMOD_ALT); }},
        {"New selected", [&] { return IsOpen(FILE_MENU) && FirstItemSelected(); }, nullptr},
        {"help shown", [&] { return status->GetStatusText() == "Create a new source file"; },
         [&] { Key(WXK_DOWN); }},
        {"next help", [&] { return status->GetStatusText() == "Open a saved file"; },
         [&] { sim.MouseMove(ScreenCentre(editor, editor->GetClientRect())); sim.MouseClick(); }},
        {"closed", [&] { return OpenMenu() == -1; }, nullptr},
    });
    EXPECT_EQ(failed, "");
    // The text from before the menu comes back when it closes.
    EXPECT_TRUE(WaitFor([&] { return status->GetStatusText() == "before"; }));
}

TEST_F(MenuToolbarTest, ItemsAreUpdatedBeforeTheMenuOpens)
{
    bool saveEnabled = true;
    // This handler decides the state of Save for the test. It does not skip the event, so its
    // answer is the one that stands.
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) { event.Enable(saveEnabled); },
                wxID_SAVE);
    wxMenuBar* menus = frame->GetMenuBar();
    // Both values are tried in turn, so at least one pass needs the item to change from its
    // previous state. The state is read once the menu is on the screen, by when the update has to
    // be done.
    for (const bool enabled : {false, true}) {
        saveEnabled = enabled;
        const std::string failed = RunSteps({
            {"start", nullptr, [&] { sim.MouseMove(Title(FILE_MENU)); sim.MouseClick(); }},
            {"File open", [&] { return IsOpen(FILE_MENU); }, [&] {
                 EXPECT_EQ(menus->IsEnabled(wxID_SAVE), enabled);
                 Key(WXK_ESCAPE);
             }},
            {"keyboard mode", [&] { return OpenMenu() == -1; }, [&] { Key(WXK_ESCAPE); }},
        });
        EXPECT_EQ(failed, "");
    }
}

TEST_F(MenuToolbarTest, ChosenItemReachesTheFrameAndRadioMarksStay)
{
    ASSERT_EQ("", LookAtMenu(frame, LANGUAGE_MENU));
    wxMenu* languages = frame->GetMenuBar()->GetMenu(LANGUAGE_MENU);
    // At least two entries, whatever catalogs are installed.
    while (languages->GetMenuItemCount() < 2)
        languages->AppendRadioItem(ID_LANGUAGE_FIRST + languages->GetMenuItemCount(), "Other");
    wxMenuItem* first = languages->FindItemByPosition(0);
    wxMenuItem* last = languages->FindItemByPosition(languages->GetMenuItemCount() - 1);
    // The mark is put on the first entry so that the last, which is the one chosen, is not ticked
    // already. Choosing it sends its id but has to leave the mark where it was, although a GTK
    // radio item ticks itself when activated.
    first->Check(true);
    int chosen = 0;
    // The event is not skipped, so it ends in this handler, which just notes the id.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { chosen = event.GetId(); },
                ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST);

    const std::string failed = RunSteps({
        {"start", nullptr, [&] { sim.MouseMove(Title(LANGUAGE_MENU)); sim.MouseClick(); }},
        {"Language open", [&] { return IsOpen(LANGUAGE_MENU); }, [&] { Key(WXK_UP); }},
        {"last selected", [&] {
             return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(GtkMenu(LANGUAGE_MENU))) ==
                    last->GetMenuItem();
         }, [&] { Key(WXK_RETURN); }},
        {"chosen", [&] { return chosen != 0; }, nullptr},
    });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(chosen, last->GetId());
    EXPECT_TRUE(first->IsChecked());
    EXPECT_FALSE(last->IsChecked());
}

TEST_F(MenuToolbarTest, TitlesTurnGreyWhileAnotherWindowIsActive)
{
    AltAlone();
    ASSERT_TRUE(WaitFor([&] { return bar->AreUnderlinesShown() && bar->HasFocus(); }));
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    // The window manager decides when a window becomes active, so this wait and the one after
    // Raise are given more time than the others.
    EXPECT_TRUE(WaitFor([&] { return !bar->IsFrameActive(); }, 5000));
    EXPECT_FALSE(bar->AreUnderlinesShown());
    // A top-level window is closed with Destroy rather than delete, as events for it may still be
    // waiting.
    other->Destroy();
    frame->Raise();
    EXPECT_TRUE(WaitFor([&] { return bar->IsFrameActive(); }, 5000));
}

TEST_F(MenuToolbarTest, UnderlinesStayWhenTheDesktopAlwaysShowsThem)
{
    GtkSettings* settings = gtk_settings_get_default();
    // With this GTK setting off, mnemonics are to be shown all the time. It belongs to the whole
    // process and not to one window, so it is put back at the end for the tests that follow.
    g_object_set(settings, "gtk-auto-mnemonics", FALSE, nullptr);
    wxSysColourChangedEvent changed;
    // The event is sent by hand to make the toolbar read the setting again. Leaving keyboard mode
    // afterwards must not take the underlines away, as it does with the setting on.
    frame->GetEventHandler()->ProcessEvent(changed);
    EXPECT_TRUE(bar->AreUnderlinesShown());
    AltAlone();
    ASSERT_TRUE(WaitFor([&] { return bar->HasFocus(); }));
    Key(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    EXPECT_TRUE(bar->AreUnderlinesShown());

    g_object_set(settings, "gtk-auto-mnemonics", TRUE, nullptr);
    frame->GetEventHandler()->ProcessEvent(changed);
    EXPECT_FALSE(bar->AreUnderlinesShown());
}

namespace {
// Lets every dialog show for real and remembers the last one.
class ShownDialogs : public wxModalDialogHook {
public:
    ShownDialogs() { Register(); }
    ~ShownDialogs() override { Unregister(); }
    wxDialog* last = nullptr;

protected:
    int Enter(wxDialog* dialog) override
    {
        last = dialog;
        // This value lets ShowModal go on as usual. Any other would become its result and the
        // dialog would not be shown.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// Screen centre of a menu item while its menu is open.
wxPoint ItemCentre(wxMenuItem* item)
{
    // The allocation counts from the widget's GDK window, so the window's origin is added to get
    // screen coordinates. That window has a place on the screen only while the menu is shown.
    GtkWidget* widget = item->GetMenuItem();
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return wxPoint(x + allocation.x + allocation.width / 2, y + allocation.y + allocation.height / 2);
}
}

TEST_F(MenuToolbarTest, TitlesRestWhileTheChosenCommandShowsItsDialog)
{
    ASSERT_EQ("", LookAtMenu(frame, LANGUAGE_MENU));
    wxMenuBar* menus = frame->GetMenuBar();
    wxMenu* languages = menus->GetMenu(LANGUAGE_MENU);
    wxMenuItem* language = languages->FindItemByPosition(languages->GetMenuItemCount() - 1);
    // Choosing the ticked entry sends nothing.
    ASSERT_GE(languages->GetMenuItemCount(), 2u);
    languages->FindItemByPosition(0)->Check(true);
    // A case without chosen and confirm is complete after choose, and the step for them then has
    // neither a condition nor an action. The language case needs both, because Return may be sent
    // only when GTK has moved the selection to the last entry.
    struct Case {
        const char* what;
        int menu;
        std::function<void()> choose;
        // For a choice in two keys: the state between them, and the second.
        std::function<bool()> chosen = nullptr;
        std::function<void()> confirm = nullptr;
    };
    const Case cases[] = {
        {"Language > last entry", LANGUAGE_MENU,
         [&] { Key(WXK_UP); },
         [&] {
             return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(GtkMenu(LANGUAGE_MENU))) ==
                    language->GetMenuItem();
         },
         [&] { Key(WXK_RETURN); }},
        {"Help > About by mouse", HELP_MENU,
         [&] {
             sim.MouseMove(ItemCentre(menus->FindItem(wxID_ABOUT)));
             sim.MouseClick();
         }},
        {"Help > About by keyboard", HELP_MENU, [&] { Key('a'); }},
        {"File > Open with changes", FILE_MENU, [&] { Key('o'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->SetFocus();
        // Makes the document changed in each round, which the Open case needs for its question
        // about unsaved text.
        editor->AddText("x");
        ShownDialogs dialogs;
        // The way in is read from the case's name, so renaming a case can change how its menu is
        // opened. The Language menu is also opened by mouse, so that nothing is selected before Up
        // is pressed.
        const bool byMouse = std::string(c.what).find("mouse") != std::string::npos ||
                             c.menu == LANGUAGE_MENU;
        const std::string failed = RunSteps({
            {"start", nullptr, [&] {
                 if (byMouse) {
                     sim.MouseMove(Title(c.menu));
                     sim.MouseClick();
                 } else {
                     const wxString title = menus->GetMenuLabel(c.menu);
                     // Takes the letter after the "&" in the menu's label, so "&File" gives Alt+f.
                     // The label has to contain a mnemonic.
                     Key(wxTolower(title[title.Find('&') + 1]), wxMOD_ALT);
                 }
             }},
            {"menu open", [&] { return IsOpen(c.menu); }, c.choose},
            {"item chosen", c.chosen, c.confirm},
            {"dialog up, frame inactive",
             [&] { return dialogs.last != nullptr && !bar->IsFrameActive(); },
             [&] {
                 // These are read while the dialog still holds up the command. The title must be
                 // released before the command runs, not only when it returns.
                 EXPECT_EQ(-1, bar->GetPressedItem()) << "the title is released";
                 EXPECT_EQ(-1, bar->GetOpenMenuIndex());
                 Key(WXK_ESCAPE);
             }},
            {"frame active again", [&] { return bar->IsFrameActive(); }, nullptr},
        });
        EXPECT_EQ(failed, "");
        // Marks the text as unchanged again, and the pointer leaves the titles so that the next
        // case starts with a real move onto one.
        editor->SetSavePoint();
        sim.MouseMove(ScreenCentre(editor, editor->GetClientRect()));
        PumpEvents(100);
    }
    // Keeps whatever the language choice stored from reaching the tests that run later.
    ResetConfig();
}

namespace {
// Whether the frame's state behind a check item is on, by what the user sees.
bool CheckItemStateOn(MainFrame* frame, int id)
{
    // The state is read from the panel and the margin and not from the menu's mark, so that the
    // two can be compared. A new check item needs a case here, or the default fails the test.
    MicroinstructionPanel* panel = frame->GetMicroinstructionPanel();
    switch (id) {
    case ID_CHECK_WHILE_TYPING: return panel->GetState() != MicroinstructionPanel::State::Off;
    case ID_MICROINSTRUCTION: return panel->IsShownOnScreen();
    case ID_ADDRESSES: return frame->GetEditor()->GetMarginWidth(AddressMargin::MARGIN) > 0;
    default: ADD_FAILURE() << "no state known for check item " << id; return false;
    }
}
}

bool MenuToolbarTest::ChooseMenuCheckItem(int menu, wxMenuItem* item, bool byKeyboard)
{
    bool shown = false;
    // The selection at which Down was last pressed. The condition below is polled many times, and
    // GTK may take several polls to move on. With A, B and C as items and C wanted, Down is sent
    // once at A and once at B however often each is seen, then Return at C.
    GtkWidget* pressedOn = nullptr;
    const std::string failed = RunSteps({
        {"start", nullptr, [&] {
             if (!byKeyboard) {
                 sim.MouseMove(Title(menu));
                 sim.MouseClick();
                 return;
             }
             const wxString title = bar->GetMenuBar()->GetMenuLabel(menu);
             Key(wxTolower(title[title.Find('&') + 1]), wxMOD_ALT);
         }},
        {"menu open", [&] { return IsOpen(menu); }, [&] {
             // The mark shows the frame's state, native and ours alike.
             shown = item->IsChecked();
             EXPECT_EQ(shown, CheckItemStateOn(frame, item->GetId()));
             EXPECT_EQ(shown, bool(gtk_check_menu_item_get_active(
                                  GTK_CHECK_MENU_ITEM(item->GetMenuItem()))));
             if (!byKeyboard) {
                 sim.MouseMove(ItemCentre(item));
                 sim.MouseClick();
             }
         }},
        {"item chosen", [&] {
             // By mouse the click has already been made, and a closed menu has no selection to
             // read, so in both cases there is nothing left to press.
             if (!byKeyboard || OpenMenu() != menu)
                 return true;
             // Down, one step at a time, until the item is selected.
             GtkWidget* selected =
                 gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(GtkMenu(menu)));
             if (selected == item->GetMenuItem()) {
                 Key(WXK_RETURN);
                 return true;
             }
             if (selected != pressedOn) {
                 pressedOn = selected;
                 Key(WXK_DOWN);
             }
             return false;
         }, nullptr},
        {"menu closed", [&] { return OpenMenu() == -1 && !gtk_grab_get_current(); }, nullptr},
    });
    EXPECT_EQ(failed, "");
    // Gives the chosen command time to take effect, as callers look at the frame's new state right
    // after this. The value returned is still the mark from before the choice.
    PumpEvents(50);
    return shown;
}

TEST_F(MenuToolbarTest, EveryCheckItemTogglesByMouseAndByKeyboardInBothLanguages)
{
    // Finds the check items by walking through all the top menus, and reads bar at each call, so
    // it works again on a window opened later. It and its helper must use just frame and bar, as
    // editor is not set again for the Spanish window.
    auto toggleEveryCheckItem = [&] {
        wxMenuBar* menus = bar->GetMenuBar();
        int found = 0;
        for (size_t menu = 0; menu < menus->GetMenuCount(); ++menu) {
            for (wxMenuItem* item : menus->GetMenu(menu)->GetMenuItems()) {
                if (item->GetKind() != wxITEM_CHECK)
                    continue;
                ++found;
                for (const bool byKeyboard : {false, true}) {
                    SCOPED_TRACE(item->GetItemLabelText() + (byKeyboard ? " by keys" : " mouse"));
                    // Off, on, off by mouse; on, off, on by keyboard.
                    for (int round = 0; round < 3; ++round) {
                        // Each choice must turn the state to the opposite of the mark shown. Three
                        // rounds are an odd number, so the keyboard rounds start from the other
                        // state than the mouse rounds, and after all six the item is back where it
                        // began.
                        const bool shown = ChooseMenuCheckItem(int(menu), item, byKeyboard);
                        EXPECT_EQ(CheckItemStateOn(frame, item->GetId()), !shown)
                            << "round " << round;
                    }
                }
            }
        }
        // Matches the three ids that CheckItemStateOn knows. It also catches a walk that finds no
        // check items and would otherwise pass without checking anything.
        EXPECT_EQ(found, 3);
    };

    toggleEveryCheckItem();
    // The menus get their texts when the window opens, so the Spanish round needs a new window.
    // That one is closed within the block, before the locale goes out of scope.
    CloseMainFrame(frame);
    {
        SpanishLocale spanish;
        ASSERT_TRUE(spanish.loaded);
        frame = OpenMainFrame();
        bar = frame->GetMenuToolbar();
        EXPECT_EQ(bar->GetMenuBar()->GetMenuLabelText(ASSEMBLER_MENU), "Ensamblador");
        toggleEveryCheckItem();
        CloseMainFrame(frame);
    }
    // TearDown closes whatever frame points to, so the test has to leave an open window behind,
    // with the other two pointers taken from it.
    frame = OpenMainFrame();
    bar = frame->GetMenuToolbar();
    editor = frame->GetEditor();
}
