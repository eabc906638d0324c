// Loading the window's first fonts while the toolkit starts.
#ifndef KESTREL_FONTWARMUP_H
#define KESTREL_FONTWARMUP_H

#include <memory>
#include <string>

#include <cairo.h>
#include <pango/pango.h>

class FontWarmup {
public:
    // The editor's text (the size and face MainFrame gives its control).
    static const char* const kEditorFont;

    // How the toolkit will measure and draw the window's texts: read from
    // the display's settings, as the toolkit itself reads them later.
    struct TextSetup {
        using Options = std::unique_ptr<cairo_font_options_t, void (*)(cairo_font_options_t*)>;
        std::string interfaceFont;
        double resolution;  // dots per inch; below zero, the text library's default
        PangoLanguage* language;
        Options widgetOptions;  // the widgets' own texts
        Options windowOptions;  // texts drawn in a window
    };
    static TextSetup ToolkitTextSetup();

    // Starts loading, on another thread and into a font map of its own,
    // the fonts the window measures first, set up as the toolkit will set
    // them up. Once, when nothing will change the environment or the
    // locale any more: the thread looks at both.
    static void Start();
    // Makes that font map the one the window's texts use, waiting for the
    // thread if it has not finished. Before any text is measured; nothing
    // when Start was not called.
    static void Adopt();
};

#endif
