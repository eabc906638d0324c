#include "editing/tiplook.h"

#include <gtk/gtk.h>

#include <wx/settings.h>
#include <wx/stc/stc.h>
#include <wx/window.h>

void TipLook::Apply(wxStyledTextCtrl& stc)
{
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    stc.CallTipSetBackground(background);
    stc.CallTipSetForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // The operand at the caret stands out in blue, dark or light as the
    // background asks.
    stc.CallTipSetForegroundHighlight(background.GetLuminance() > 0.5 ? wxColour(0, 0, 160)
                                                                      : wxColour(140, 180, 255));
}

void TipLook::Apply(wxWindow& popup)
{
    popup.SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    popup.SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    for (wxWindow* child : popup.GetChildren())
        Apply(*child);
}

void TipLook::PassClicks(wxWindow& popup)
{
    GtkWidget* widget = popup.GetHandle();
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return;
    // An empty input shape: the X server hands the pointer's events to the
    // window below.
    cairo_region_t* nothing = cairo_region_create();
    gdk_window_input_shape_combine_region(window, nothing, 0, 0);
    cairo_region_destroy(nothing);
}
