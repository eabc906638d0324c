#include "runtime/fontwarmup.h"

#include <initializer_list>
#include <thread>

#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>

const char* const FontWarmup::kEditorFont = "Monospace 10";

namespace {
// What the toolkit uses when the display says nothing.
const char* const kToolkitDefaultFont = "Sans 10";
const double kDpiUnits = 1024.0;

std::thread warming;
PangoFontMap* warmedMap = nullptr;

// One display setting; false when the display does not give it.
bool DisplaySetting(const char* name, GValue* value)
{
    return gdk_screen_get_setting(gdk_screen_get_default(), name, value);
}

int IntSetting(const char* name, int fallback)
{
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_INT);
    const int result = DisplaySetting(name, &value) ? g_value_get_int(&value) : fallback;
    g_value_unset(&value);
    return result;
}

std::string StringSetting(const char* name)
{
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_STRING);
    std::string result;
    if (DisplaySetting(name, &value) && g_value_get_string(&value))
        result = g_value_get_string(&value);
    g_value_unset(&value);
    return result;
}

cairo_hint_style_t HintStyle(int hinting, const std::string& style)
{
    if (hinting == 0)
        return CAIRO_HINT_STYLE_NONE;
    if (hinting != 1)
        return CAIRO_HINT_STYLE_DEFAULT;
    const struct {
        const char* name;
        cairo_hint_style_t style;
    } styles[] = {{"hintnone", CAIRO_HINT_STYLE_NONE},
                  {"hintslight", CAIRO_HINT_STYLE_SLIGHT},
                  {"hintmedium", CAIRO_HINT_STYLE_MEDIUM},
                  {"hintfull", CAIRO_HINT_STYLE_FULL}};
    for (const auto& entry : styles)
        if (style == entry.name)
            return entry.style;
    return CAIRO_HINT_STYLE_DEFAULT;
}

cairo_subpixel_order_t SubpixelOrder(const std::string& rgba)
{
    const struct {
        const char* name;
        cairo_subpixel_order_t order;
    } orders[] = {{"rgb", CAIRO_SUBPIXEL_ORDER_RGB},
                  {"bgr", CAIRO_SUBPIXEL_ORDER_BGR},
                  {"vrgb", CAIRO_SUBPIXEL_ORDER_VRGB},
                  {"vbgr", CAIRO_SUBPIXEL_ORDER_VBGR}};
    for (const auto& entry : orders)
        if (rgba == entry.name)
            return entry.order;
    return CAIRO_SUBPIXEL_ORDER_DEFAULT;
}

cairo_antialias_t Antialias(int antialias, cairo_subpixel_order_t order)
{
    if (antialias == 0)
        return CAIRO_ANTIALIAS_NONE;
    if (antialias != 1)
        return CAIRO_ANTIALIAS_DEFAULT;
    return order == CAIRO_SUBPIXEL_ORDER_DEFAULT ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_SUBPIXEL;
}

double Resolution()
{
    const int dpi = IntSetting("gtk-xft-dpi", -1);
    if (dpi <= 0)
        return -1;
    double resolution = dpi / kDpiUnits;
    if (const char* scale = g_getenv("GDK_DPI_SCALE")) {
        const double factor = g_ascii_strtod(scale, nullptr);
        if (factor != 0)
            resolution *= factor;
    }
    return resolution;
}

// Loads a font with its metrics and the shapes of a short text, as a
// label's first measurement does.
void Load(PangoContext* context, const PangoFontDescription* font)
{
    pango_context_set_font_description(context, font);
    pango_font_metrics_unref(pango_context_get_metrics(context, font, nullptr));
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_text(layout, "Line 1, Column 0", -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
}

// Fonts are kept per rendering set-up: each is loaded with the options
// and resolution its text will be measured with.
void LoadFonts(PangoFontMap* map, PangoLanguage* language, const cairo_font_options_t* options,
               double resolution, std::initializer_list<const PangoFontDescription*> fonts)
{
    PangoContext* context = pango_font_map_create_context(map);
    pango_context_set_language(context, language);
    pango_cairo_context_set_font_options(context, options);
    pango_cairo_context_set_resolution(context, resolution);
    for (const PangoFontDescription* font : fonts)
        Load(context, font);
    g_object_unref(context);
}

// On the warming thread: everything here is its own until Adopt takes the
// map, once the thread has ended.
PangoFontMap* Warm(const FontWarmup::TextSetup& setup)
{
    FcInit();
    PangoFontMap* map = pango_cairo_font_map_new();
    // The toolkit asks for the families to tell fixed-width fonts apart.
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    g_free(families);

    PangoFontDescription* regular = pango_font_description_from_string(setup.interfaceFont.c_str());
    PangoFontDescription* bold = pango_font_description_copy(regular);
    pango_font_description_set_weight(bold, PANGO_WEIGHT_BOLD);
    PangoFontDescription* editor = pango_font_description_from_string(FontWarmup::kEditorFont);
    // Labels and list headers, as the toolkit sets up its widgets' texts.
    LoadFonts(map, setup.language, setup.widgetOptions.get(), setup.resolution, {regular, bold});
    // Lists and the editor measure through the drawing layer, in a window
    // or in an image in memory.
    LoadFonts(map, setup.language, setup.windowOptions.get(), -1, {regular, editor});
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_font_options_t* imageOptions = cairo_font_options_create();
    cairo_surface_get_font_options(image, imageOptions);
    LoadFonts(map, setup.language, imageOptions, -1, {regular, editor});
    cairo_font_options_destroy(imageOptions);
    cairo_surface_destroy(image);
    for (PangoFontDescription* font : {regular, bold, editor})
        pango_font_description_free(font);
    return map;
}

cairo_font_options_t* WidgetOptions()
{
    cairo_font_options_t* options = cairo_font_options_create();
    const cairo_subpixel_order_t order = SubpixelOrder(StringSetting("gtk-xft-rgba"));
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(
        options, HintStyle(IntSetting("gtk-xft-hinting", -1), StringSetting("gtk-xft-hintstyle")));
    cairo_font_options_set_subpixel_order(options, order);
    cairo_font_options_set_antialias(options, Antialias(IntSetting("gtk-xft-antialias", -1), order));
    return options;
}

// What the display gives text drawn in its windows (its own font
// resources).
cairo_font_options_t* WindowOptions()
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_t* surface = gdk_window_create_similar_surface(
        gdk_get_default_root_window(), CAIRO_CONTENT_COLOR_ALPHA, 1, 1);
    cairo_surface_get_font_options(surface, options);
    cairo_surface_destroy(surface);
    return options;
}
}

FontWarmup::TextSetup FontWarmup::ToolkitTextSetup()
{
    TextSetup setup{StringSetting("gtk-font-name"), Resolution(), pango_language_get_default(),
                    {WidgetOptions(), cairo_font_options_destroy},
                    {WindowOptions(), cairo_font_options_destroy}};
    if (setup.interfaceFont.empty())
        setup.interfaceFont = kToolkitDefaultFont;
    return setup;
}

void FontWarmup::Start()
{
    // The first texts the window measures (the status bar's, the menus',
    // the editor's) load their fonts on the main thread: some ten
    // milliseconds of font files, matching and shaping, while the toolkit's
    // start (its theme above all) keeps one core busy and leaves the other
    // idle. A font map is one thread's at a time, so this one is filled
    // here and handed over whole. The settings are read here, on the main
    // thread, as the display gives them.
    if (warming.joinable())
        return;
    warming = std::thread([setup = ToolkitTextSetup()] { warmedMap = Warm(setup); });
}

void FontWarmup::Adopt()
{
    if (!warming.joinable())
        return;
    warming.join();
    // Only the calling thread's default changes; the toolkit makes every
    // text context of the window from it.
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(warmedMap));
    g_object_unref(warmedMap);
    warmedMap = nullptr;
}
