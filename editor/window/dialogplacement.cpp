#include "window/dialogplacement.h"

#include <gtk/gtk.h>

namespace {

// The window manager has the last word on where a new window goes and,
// under some, puts a dialog at the screen's corner whatever position it
// asks for; a move of a window already on the screen is honoured.
gboolean MoveToCentre(GtkWidget* widget, GdkEvent*, gpointer)
{
    GtkWindow* window = GTK_WINDOW(widget);
    GdkRectangle area;
    GtkWindow* parent = gtk_window_get_transient_for(window);
    if (parent && gtk_widget_get_mapped(GTK_WIDGET(parent))) {
        gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(parent)), &area);
    } else {
        GdkDisplay* display = gtk_widget_get_display(widget);
        GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(widget));
        gdk_monitor_get_workarea(monitor, &area);
    }
    GdkRectangle own;
    gdk_window_get_frame_extents(gtk_widget_get_window(widget), &own);
    gtk_window_move(window, area.x + (area.width - own.width) / 2,
                    area.y + (area.height - own.height) / 2);
    return FALSE;
}

// Runs before the window's own "show" handler.
gboolean WatchDialog(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    GObject* object = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (!GTK_IS_WINDOW(object) || g_object_get_data(object, "kestrel-centred"))
        return TRUE;
    GtkWindow* window = GTK_WINDOW(object);
    if (gtk_window_get_type_hint(window) != GDK_WINDOW_TYPE_HINT_DIALOG)
        return TRUE;
    g_object_set_data(object, "kestrel-centred", window);
    g_signal_connect(object, "map-event", G_CALLBACK(MoveToCentre), nullptr);
    return TRUE;
}

} // namespace

void DialogPlacement::Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, WatchDialog, nullptr,
                               nullptr);
}
