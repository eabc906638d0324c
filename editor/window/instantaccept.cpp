#include "window/instantaccept.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>

namespace {

// Runs after the button's own handler, which has started holding it down
// until the key that chose it is released or its timer runs out: a release
// ends the hold at once, and the button is clicked as after any release.
void ReleaseAtOnce(GtkWidget* button, gpointer)
{
    GdkWindow* window = gtk_widget_get_window(button);
    if (window == nullptr)
        return;
    GdkEvent* release = gdk_event_new(GDK_KEY_RELEASE);
    release->key.window = GDK_WINDOW(g_object_ref(window));
    release->key.send_event = TRUE;
    release->key.time = GDK_CURRENT_TIME;
    release->key.keyval = GDK_KEY_Return;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    if (seat != nullptr && gdk_seat_get_keyboard(seat) != nullptr)
        gdk_event_set_device(release, gdk_seat_get_keyboard(seat));
    gtk_widget_event(button, release);
    gdk_event_free(release);
}

} // namespace

void InstantAccept::Apply(wxFileDialog& dialog)
{
    GtkWidget* widget = dialog.GetHandle();
    if (widget == nullptr || !GTK_IS_DIALOG(widget))
        return;
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
    if (button != nullptr && GTK_IS_BUTTON(button))
        g_signal_connect(button, "activate", G_CALLBACK(ReleaseAtOnce), nullptr);
}
