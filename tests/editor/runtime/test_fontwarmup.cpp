// The fonts loaded on another thread while the toolkit builds the window:
// they are only of use when loaded as the toolkit will ask for them.
#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <wx/filename.h>
#include <wx/statusbr.h>

#include "runtime/fontwarmup.h"
#include "guitest.h"
#include "kestrelprocess.h"
#include "window/mainframe.h"
#include "editing/stc.h"

namespace {

cairo_font_options_t* WindowOptions(GtkWidget* widget)
{
    cairo_surface_t* surface = gdk_window_create_similar_surface(
        gtk_widget_get_window(widget), CAIRO_CONTENT_COLOR_ALPHA, 1, 1);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(surface, options);
    cairo_surface_destroy(surface);
    return options;
}

} // namespace

// Read before the toolkit reads its own settings; compared here with what it
// made of them for a window on show.
TEST(FontWarmupTest, TextSetupIsTheOneTheToolkitUses)
{
    MainFrame* frame = OpenMainFrame();
    GtkWidget* statusBar = static_cast<GtkWidget*>(frame->GetStatusBar()->GetHandle());
    GdkScreen* screen = gdk_screen_get_default();
    const FontWarmup::TextSetup setup = FontWarmup::ToolkitTextSetup();

    gchar* fontName = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &fontName, nullptr);
    EXPECT_EQ(fontName, setup.interfaceFont);
    g_free(fontName);
    EXPECT_DOUBLE_EQ(gdk_screen_get_resolution(screen), setup.resolution);
    EXPECT_TRUE(cairo_font_options_equal(gdk_screen_get_font_options(screen),
                                         setup.widgetOptions.get()));
    EXPECT_EQ(pango_context_get_language(gtk_widget_get_pango_context(statusBar)),
              setup.language);
    cairo_font_options_t* windowOptions = WindowOptions(static_cast<GtkWidget*>(frame->GetHandle()));
    EXPECT_TRUE(cairo_font_options_equal(windowOptions, setup.windowOptions.get()));
    cairo_font_options_destroy(windowOptions);

    Stc* editor = frame->GetEditor();
    EXPECT_EQ(wxString::Format("%s %d", editor->StyleGetFaceName(wxSTC_STYLE_DEFAULT),
                               editor->StyleGetSize(wxSTC_STYLE_DEFAULT)),
              FontWarmup::kEditorFont);
    CloseMainFrame(frame);
}

// Every font the window uses at start-up (its interface in Spanish, a
// source in the editor, the panel and its headers) is found among those
// loaded ahead: the main thread looks none up itself, while it builds the
// window nor while it draws it.
TEST(FontWarmupProcess, TheWindowLooksUpNoFontItself)
{
    const wxString home = MakeTempFolder("kestrel-fonts");
    ASSERT_TRUE(wxDirExists(home));
    WriteBytes(home + "/Kestrel.conf", "lang=735\n");
    const std::string errors = (home + "/stderr.txt").ToStdString();
    KestrelProcess kestrel(home.ToStdString(), {TEST_SOURCE_DIR "/examples/multiply.src"},
                           {"LD_PRELOAD=" FONT_LOOKUP_WATCH_PATH}, errors);
    const unsigned long window = kestrel.WaitForMainWindow();
    ASSERT_NE(0u, window);
    PumpEvents(1000);
    EXPECT_TRUE(WIFEXITED(kestrel.Quit(window)));

    EXPECT_EQ("font lookups on the main thread: 0\n", ReadBytes(errors));
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}
