#include "platform/gfx/text_renderer.h"

#include "platform/text/code_page.h"

#include <mutex>
#include <pango/pangocairo.h>

namespace gfx {

namespace {

constexpr const char* song_families = "AR PL UMing CN, WenQuanYi Zen Hei";
constexpr const char* interface_family = "WenQuanYi Zen Hei";
constexpr const char* fallback_family = "WenQuanYi Zen Hei";

// One font map and context for the whole process, used under one lock: pango's font maps are
// not safe to share between threads, and one map keeps glyph caches warm across painters.
struct TextContext {
    std::mutex mutex;
    PangoContext* context = nullptr;

    TextContext() {
        PangoFontMap* map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(map);
        g_object_unref(map);
        // Fixed rendering options, so the same text gives the same pixels on every target,
        // whatever the desktop's font settings are.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }
};

TextContext& text_context() {
    static TextContext* shared = new TextContext; // lives as long as the process
    return *shared;
}

PangoFontDescription* make_description(const Font& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font_families(font).c_str());
    pango_font_description_set_absolute_size(description, font.pixel_size * double(PANGO_SCALE));
    pango_font_description_set_weight(description,
                                      font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description,
                                     font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

PangoAlignment line_alignment(int horizontal) {
    if (horizontal == 1)
        return PANGO_ALIGN_CENTER;
    return horizontal == 2 ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
}

// Offset of a block of `used` pixels inside `available` for alignment 0 (start), 1 (centre)
// or 2 (end); negative when the block overflows, so both sides are cut when centred.
int aligned_offset(int available, int used, int alignment) {
    if (alignment == 1)
        return (available - used) / 2;
    return alignment == 2 ? available - used : 0;
}

void lay_out(PangoLayout* layout, const Rect& rect, std::string_view cp936_text, const Font& font,
             TextLayout text_layout) {
    PangoFontDescription* description = make_description(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    if (font.underline) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    std::string utf8 = text::gbk_to_utf8(cp936_text);
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    if (text_layout.word_wrap) {
        pango_layout_set_width(layout, rect.width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, line_alignment(text_layout.alignment / 3));
    } else {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
}

} // namespace

std::string font_families(const Font& font) {
    static const std::string song = "\xCB\xCE\xCC\xE5";             // 宋体
    static const std::string new_song = "\xD0\xC2\xCB\xCE\xCC\xE5"; // 新宋体
    if (font.face.empty())
        return interface_family;
    if (font.face == song || font.face == new_song)
        return song_families;
    return text::gbk_to_utf8(font.face) + ", " + fallback_family;
}

void render_text(cairo_t* cr, const Rect& rect, std::string_view cp936_text, const Font& font,
                 TextLayout text_layout) {
    int alignment =
        text_layout.alignment < 0 || text_layout.alignment > 8 ? 0 : text_layout.alignment;
    text_layout.alignment = alignment;
    TextContext& shared = text_context();
    std::lock_guard lock(shared.mutex);
    PangoLayout* layout = pango_layout_new(shared.context);
    lay_out(layout, rect, cp936_text, font, text_layout);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // A wrapped layout is as wide as the rectangle and aligns each line itself.
    int x =
        text_layout.word_wrap ? rect.x : rect.x + aligned_offset(rect.width, width, alignment / 3);
    int y = rect.y + aligned_offset(rect.height, height, alignment % 3);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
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
