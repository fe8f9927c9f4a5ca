#include "platform/gfx/text_backend.h"
#include "platform/text/code_page.h"

#include <pango/pangocairo.h>
#include <string>

namespace gfx {

namespace {

constexpr const char* song_families = "AR PL UMing CN, WenQuanYi Zen Hei";
constexpr const char* interface_family = "WenQuanYi Zen Hei";
constexpr const char* fallback_family = "WenQuanYi Zen Hei";

// The fontconfig family list that stands for a face name: the Song face of the forms maps to a
// Song-style face, the empty face to the interface font, and every list ends in a CJK fallback.
std::string font_families(const Font& font) {
    static const std::string song = "\xCB\xCE\xCC\xE5";             // 宋体
    static const std::string new_song = "\xD0\xC2\xCB\xCE\xCC\xE5"; // 新宋体
    if (font.face.empty())
        return interface_family;
    if (font.face == song || font.face == new_song)
        return song_families;
    return text::gbk_to_utf8(font.face) + ", " + fallback_family;
}

// One font map and context for the whole process (the caller serialises every use): one map
// keeps glyph caches warm across painters.
PangoContext* shared_context() {
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* made = pango_font_map_create_context(map);
        g_object_unref(map);
        // Fixed rendering options, so the same text gives the same pixels on every target,
        // whatever the desktop's font settings are.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        return made;
    }(); // lives as long as the process
    return context;
}

void set_font(PangoLayout* layout, const Font& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font_families(font).c_str());
    pango_font_description_set_absolute_size(description, font.pixel_size * double(PANGO_SCALE));
    pango_font_description_set_weight(description,
                                      font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description,
                                     font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    if (font.underline) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
}

PangoAlignment line_alignment(int horizontal) {
    if (horizontal == 1)
        return PANGO_ALIGN_CENTER;
    return horizontal == 2 ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
}

class PangoShape final : public TextShape {
public:
    explicit PangoShape(PangoLayout* layout) : m_layout(layout) {
        pango_layout_get_pixel_size(layout, &m_size.width, &m_size.height);
    }
    ~PangoShape() override { g_object_unref(m_layout); }
    PangoShape(const PangoShape&) = delete;
    PangoShape& operator=(const PangoShape&) = delete;

    Size size() const override { return m_size; }

    void draw(CoverageMask& mask, Point origin) const override {
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            mask.data(), CAIRO_FORMAT_A8, mask.size().width, mask.size().height, mask.stride());
        cairo_t* cr = cairo_create(surface);
        cairo_move_to(cr, origin.x, origin.y);
        pango_cairo_show_layout(cr, m_layout);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }

private:
    PangoLayout* m_layout;
    Size m_size;
};

} // namespace

std::unique_ptr<TextShape> shape_text(std::string_view cp936_text, const Font& font,
                                      int horizontal_alignment, std::optional<int> wrap_width) {
    PangoLayout* layout = pango_layout_new(shared_context());
    set_font(layout, font);
    std::string utf8 = text::gbk_to_utf8(cp936_text);
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    if (wrap_width) {
        pango_layout_set_width(layout, *wrap_width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, line_alignment(horizontal_alignment));
    } else {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
    return std::make_unique<PangoShape>(layout);
}

} // namespace gfx

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define KORVANE_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KORVANE_ADDRESS_SANITIZER)
#define KORVANE_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(KORVANE_THREAD_SANITIZER)
#define KORVANE_THREAD_SANITIZER 1
#endif

// Every program that draws text links this file, so the sanitizers learn here of what the font
// libraries do beneath us (one definition per program: further lines belong in these strings).
#if defined(KORVANE_ADDRESS_SANITIZER)
// Fontconfig keeps pattern caches that it never frees.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
#if defined(KORVANE_THREAD_SANITIZER)
// Pango starts fontconfig on a thread of its own and hands the result over through glib's
// futex-based locks, which the race detector cannot see.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libfontconfig.so.1\nrace:libfontconfig.so\n";
}
#endif
