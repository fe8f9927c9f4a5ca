/*
 * Implements shape_text with GDI. The code page 936 bytes become UTF-16 and a font is picked for
 * that text. DrawTextW with DT_CALCRECT then measures the block once, and each draw renders white
 * on black into a temporary 32-bit DIB whose channels become the coverage mask. FontContext gives
 * every measure and draw its own memory DC with the font selected, while GdiShape owns the HFONT
 * and deletes it.
 */
#include "platform/gfx/text_backend.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

namespace gfx {

namespace {

constexpr UINT forms_code_page = 936;
const std::wstring song_face = L"\u5B8B\u4F53"; // 宋体: has every character of code page 936

std::wstring wide(std::string_view cp936) {
    if (cp936.empty())
        return {};
    // The first call, with no buffer, returns the number of UTF-16 units needed. A zero result on
    // failure leaves the string empty.
    int length =
        MultiByteToWideChar(forms_code_page, 0, cp936.data(), int(cp936.size()), nullptr, 0);
    std::wstring units(std::size_t(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(forms_code_page, 0, cp936.data(), int(cp936.size()), units.data(),
                            length);
    return units;
}

// The face the empty face name stands for: the system's default GUI font.
std::wstring interface_face() {
    LOGFONTW description{};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description))
        return song_face;
    return description.lfFaceName;
}

HFONT create_font(const Font& font, const std::wstring& face) {
    LOGFONTW description{};
    // Size 0 becomes -1 and 12 becomes -12. A negative height asks GDI for that character height
    // rather than the cell height.
    description.lfHeight = -std::clamp(font.pixel_size, 1, 4096); // negative: the em size
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.italic;
    description.lfUnderline = font.underline;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_TT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = ANTIALIASED_QUALITY; // gray, never the screen's subpixel order
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // At most LF_FACESIZE - 1 units are copied into the zeroed array, so a long name is cut but
    // stays terminated.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&description);
}

// A memory device context with a font selected, released when it goes out of scope.
class FontContext {
public:
    explicit FontContext(HFONT font) : m_dc(CreateCompatibleDC(nullptr)) {
        if (m_dc && font)
            m_previous = SelectObject(m_dc, font);
    }
    ~FontContext() {
        if (!m_dc)
            return;
        // The previous object goes back before the DC is deleted. The font itself stays the
        // caller's to delete.
        if (m_previous)
            SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;

    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

bool covers(HFONT font, const std::wstring& text) {
    FontContext context(font);
    std::wstring printable;
    for (wchar_t unit : text)
        if (unit >= L' ')
            printable += unit;
    std::vector<WORD> glyphs(printable.size());
    if (printable.empty())
        return true;
    // The flag marks each missing glyph as 0xFFFF. A failed lookup counts as not covered, which
    // sends the text to the Song face.
    if (GetGlyphIndicesW(context.dc(), printable.data(), int(printable.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    return std::find(glyphs.begin(), glyphs.end(), WORD(0xFFFF)) == glyphs.end();
}

// The form's face, or the Song face when the form's face lacks a character of the text.
HFONT font_for(const Font& font, const std::wstring& text) {
    std::wstring face = font.face.empty() ? interface_face() : wide(font.face);
    HFONT chosen = create_font(font, face);
    // The Song face is the last resort and is not checked. Any other face is kept only if it has
    // every printable character; otherwise it is deleted and the whole text uses the Song face.
    if (face == song_face || (chosen && covers(chosen, text)))
        return chosen;
    if (chosen)
        DeleteObject(chosen);
    return create_font(font, song_face);
}

UINT draw_format(int horizontal_alignment, bool wraps) {
    // DT_NOPREFIX draws each ampersand as itself, and DT_NOCLIP leaves clipping to the mask and
    // the caller.
    UINT format = DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS | DT_TOP;
    format |= wraps ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
    if (horizontal_alignment == 1)
        return format | DT_CENTER;
    return format | (horizontal_alignment == 2 ? DT_RIGHT : DT_LEFT);
}

// A top-down 32-bit device-independent bitmap that GDI draws into and we read back.
class DrawingSurface {
public:
    explicit DrawingSurface(Size size) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = size.width;
        // A negative height makes the rows top-down, so row y starts at y × width, which is how
        // draw reads it.
        info.bmiHeader.biHeight = -size.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        // The zero fill is the black background the white text is drawn over.
        if (m_bits)
            std::fill_n(static_cast<std::uint32_t*>(m_bits), std::size_t(size.width) * size.height,
                        0u);
    }
    ~DrawingSurface() {
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    HBITMAP bitmap() const { return m_bitmap; }
    const std::uint32_t* pixels() const { return static_cast<const std::uint32_t*>(m_bits); }

private:
    HBITMAP m_bitmap = nullptr;
    void* m_bits = nullptr;
};

class GdiShape final : public TextShape {
public:
    GdiShape(std::wstring text, HFONT font, UINT format, std::optional<int> wrap_width)
        : m_text(std::move(text)), m_font(font), m_format(format), m_wrap_width(wrap_width) {
        FontContext context(m_font);
        // The measuring rect is as wide as the wrap width, so DT_WORDBREAK breaks lines there.
        // Without wrapping the width starts at 0 and DT_CALCRECT widens it to fit the single line.
        RECT bounds{0, 0, m_wrap_width.value_or(0), 0};
        if (context.dc() && !m_text.empty())
            DrawTextW(context.dc(), m_text.data(), int(m_text.size()), &bounds,
                      m_format | DT_CALCRECT);
        m_size = {int(bounds.right - bounds.left), int(bounds.bottom - bounds.top)};
        // A wrapped block is reported as wide as the wrap width, so centred and right-aligned
        // lines keep their place inside it when drawn.
        if (m_wrap_width)
            m_size.width = *m_wrap_width;
    }
    ~GdiShape() override {
        if (m_font)
            DeleteObject(m_font);
    }
    GdiShape(const GdiShape&) = delete;
    GdiShape& operator=(const GdiShape&) = delete;

    Size size() const override { return m_size; }

    // White text on black, gray-antialiased: any colour channel is the coverage.
    void draw(CoverageMask& mask, Point origin) const override {
        Size size = mask.size();
        // The surface is the mask's size, so `origin` and the place rect are both in mask pixels.
        DrawingSurface surface(size);
        FontContext context(m_font);
        if (!surface.bitmap() || !context.dc() || m_text.empty())
            return;
        HGDIOBJ previous = SelectObject(context.dc(), surface.bitmap());
        SetTextColor(context.dc(), RGB(255, 255, 255));
        SetBkMode(context.dc(), TRANSPARENT);
        RECT place{origin.x, origin.y, origin.x + m_size.width, origin.y + m_size.height};
        DrawTextW(context.dc(), m_text.data(), int(m_text.size()), &place, m_format);
        // GDI may batch drawing, so flushing before reading the DIB bits ensures the text is
        // present.
        GdiFlush();
        SelectObject(context.dc(), previous);
        for (int y = 0; y < size.height; ++y) {
            const std::uint32_t* in = surface.pixels() + std::size_t(y) * size.width;
            std::uint8_t* out = mask.row(y);
            for (int x = 0; x < size.width; ++x)
                out[x] = std::uint8_t(
                    std::max({in[x] & 0xFF, (in[x] >> 8) & 0xFF, (in[x] >> 16) & 0xFF}));
        }
    }

private:
    std::wstring m_text;
    HFONT m_font;
    UINT m_format;
    std::optional<int> m_wrap_width;
    Size m_size;
};

} // namespace

std::unique_ptr<TextShape> shape_text(std::string_view cp936_text, const Font& font,
                                      int horizontal_alignment, std::optional<int> wrap_width) {
    std::wstring text = wide(cp936_text);
    // The font is chosen for the converted units, so the coverage check sees exactly what will be
    // drawn. Ownership of the HFONT passes to the GdiShape.
    HFONT chosen = font_for(font, text);
    return std::make_unique<GdiShape>(std::move(text), chosen,
                                      draw_format(horizontal_alignment, wrap_width.has_value()),
                                      wrap_width);
}

} // namespace gfx
