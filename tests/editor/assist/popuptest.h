// The editor's popups as the screen has them: a main window put against a
// corner of the screen at a given size, the caret on the last line in view
// at a given column, and the rectangles of the line being typed and of the
// popups on show.
#ifndef KESTREL_TESTS_POPUPTEST_H
#define KESTREL_TESTS_POPUPTEST_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/popupwin.h>

#include "window/framegeometry.h"
#include "guitest.h"
#include "window/mainframe.h"
#include "editing/popupplacement.h"
#include "editing/stc.h"

// Where a popup must fit: the default window size and the smallest one a
// student is likely to use, each against the screen's bottom right corner,
// where a popup runs out of room below and to the right first.
struct PopupSetting {
    const char* name;
    wxSize size;
};

inline std::vector<PopupSetting> PopupSettings()
{
    return {{"default size", FrameGeometry::DefaultSize()}, {"640x480", wxSize(640, 480)}};
}

inline ::testing::AssertionResult PutInCorner(MainFrame* frame, const wxSize& size)
{
    const wxRect screen = PopupPlacement::ScreenOf(*frame);
    const wxRect wanted(screen.GetRight() + 1 - size.x, screen.GetBottom() + 1 - size.y, size.x, size.y);
    frame->SetSize(wanted);
    if (!WaitFor([&] { return frame->GetRect() == wanted; }, 5000))
        return ::testing::AssertionFailure() << "the window is at " << frame->GetRect().x << ","
                                             << frame->GetRect().y;
    PumpEvents(100);
    return ::testing::AssertionSuccess();
}

// Lines down to the last one in view, the caret at its end after column
// blanks; a student writing a program top to bottom types there.
inline void CaretAtBottom(Stc* editor, int column)
{
    std::string text;
    for (int i = 1; i < editor->LinesOnScreen(); ++i)
        text += "nop;\n";
    editor->SetText(text + std::string(column, ' '));
    editor->DocumentEnd();
    PumpEvents(50);
}

inline wxRect CaretLine(Stc* editor)
{
    return PopupPlacement::LineOnScreen(*editor, editor->GetCurrentPos());
}

// The editor's popups on show, as the window system has them: the list,
// the description and the call tip.
inline std::vector<wxWindow*> ShownPopups(wxWindow* editor)
{
    std::vector<wxWindow*> popups;
    for (wxWindow* child : editor->GetChildren())
        if (child->IsShown() && wxDynamicCast(child, wxPopupWindow))
            popups.push_back(child);
    return popups;
}

// Waits until the window system has every popup of the editor wholly on
// the screen, clear of the line being typed and of one another; the
// failure names the first one that is not.
inline ::testing::AssertionResult PopupsPlaced(Stc* editor, std::size_t expected)
{
    std::string fault;
    const wxRect screen = PopupPlacement::ScreenOf(*editor);
    const bool placed = WaitFor([&] {
        const std::vector<wxWindow*> popups = ShownPopups(editor);
        if (popups.size() != expected) {
            fault = std::to_string(popups.size()) + " popups on show";
            return false;
        }
        const wxRect line = CaretLine(editor);
        for (std::size_t i = 0; i < popups.size(); ++i) {
            const wxRect rect = popups[i]->GetScreenRect();
            const std::string where = " (popup at " + std::to_string(rect.x) + "," + std::to_string(rect.y)
                                      + ", " + std::to_string(rect.width) + "x" + std::to_string(rect.height)
                                      + ")";
            if (!screen.Contains(rect)) {
                fault = "runs off the screen" + where;
                return false;
            }
            if (rect.Intersects(line)) {
                fault = "covers the line being typed, at y " + std::to_string(line.y) + where;
                return false;
            }
            for (std::size_t j = 0; j < i; ++j)
                if (rect.Intersects(popups[j]->GetScreenRect())) {
                    fault = "covers another popup" + where;
                    return false;
                }
        }
        return true;
    }, 2000);
    return placed ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << fault;
}

// A popup's pixels inside its border, as its window shows them.
inline std::map<unsigned long, int> ColoursInside(wxWindow* popup)
{
    const wxSize size = popup->GetSize();
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gtk_widget_get_window(popup->GetHandle()), 3, 3,
                                                   size.x - 6, size.y - 6);
    std::map<unsigned long, int> counts;
    if (!pixels)
        return counts;
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const guchar* data = gdk_pixbuf_read_pixels(pixels);
    for (int y = 0; y < gdk_pixbuf_get_height(pixels); ++y)
        for (int x = 0; x < gdk_pixbuf_get_width(pixels); ++x) {
            const guchar* p = data + y * stride + x * channels;
            ++counts[wxColour(p[0], p[1], p[2]).GetRGB()];
        }
    g_object_unref(pixels);
    return counts;
}

#endif
