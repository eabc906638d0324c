#include "files/instantaccept.h"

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

// The dialog greys its Open or Save button while the name field holds no
// file, and lights it again only a moment after typing stops: Return
// right after a typed name would find it grey and be lost. The button
// follows the text at once instead; the dialog still decides on its own
// what the name means (a folder to go into, a file to replace).
gboolean LightOnReturn(GtkWidget* dialog, GdkEventKey* event, gpointer)
{
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter)
        return FALSE;
    if (!GTK_IS_ENTRY(gtk_window_get_focus(GTK_WINDOW(dialog))))
        return FALSE;
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    if (button == nullptr || gtk_widget_get_sensitive(button))
        return FALSE;
    GSList* names = gtk_file_chooser_get_uris(GTK_FILE_CHOOSER(dialog));
    if (names != nullptr)
        gtk_widget_set_sensitive(button, TRUE);
    g_slist_free_full(names, g_free);
    return FALSE;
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
    if (GTK_IS_FILE_CHOOSER(widget))
        g_signal_connect(widget, "key-press-event", G_CALLBACK(LightOnReturn), nullptr);
}
