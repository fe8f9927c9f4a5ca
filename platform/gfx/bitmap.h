#pragma once

// A 32-bit picture with premultiplied alpha, laid out as cairo's ARGB32 surfaces are (one native
// 0xAARRGGBB word per pixel, rows packed with a stride of width * 4), so the painter draws it
// without conversion.

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace gfx {

class Bitmap {
public:
    // Pictures larger than this per side or in area are refused before anything is allocated.
    static constexpr int max_side = 16384;
    static constexpr long long max_pixels = 64LL * 1024 * 1024;

    // Positive and within the limits above.
    static bool allows(Size size);
    // Fully transparent; nullopt for a size of 0, a negative size or one beyond the limits.
    static std::optional<Bitmap> create(Size size);
    // As create(), but the pixels are left unset for a writer that sets every one of them:
    // clearing them first would cost a pass over memory that is about to be overwritten.
    static std::optional<Bitmap> create_for_overwrite(Size size);
    // As create_for_overwrite(), in the memory of `recycled`, a picture no longer needed: making
    // many pictures one after another then costs no fresh pages each time.
    static std::optional<Bitmap> create_for_overwrite(Size size, Bitmap&& recycled);
    // The bytes its pixels occupy, including room kept from a larger picture it was made from.
    std::size_t capacity_bytes() const { return m_pixels.capacity() * sizeof(std::uint32_t); }

    Size size() const { return m_size; }
    int width() const { return m_size.width; }
    int height() const { return m_size.height; }
    int stride() const { return m_size.width * 4; }

    std::uint32_t* scanline(int y) { return m_pixels.data() + std::size_t(y) * m_size.width; }
    const std::uint32_t* scanline(int y) const {
        return m_pixels.data() + std::size_t(y) * m_size.width;
    }
    std::uint32_t* data() { return m_pixels.data(); }
    const std::uint32_t* data() const { return m_pixels.data(); }

    // Premultiplied word at (x, y).
    std::uint32_t pixel(int x, int y) const { return scanline(y)[x]; }
    void set_pixel(int x, int y, std::uint32_t premultiplied) { scanline(y)[x] = premultiplied; }
    // The colour at (x, y) with the premultiplication undone.
    Argb argb_at(int x, int y) const;
    void fill(std::uint32_t premultiplied);

private:
    // Leaves new elements uninitialised.
    template <typename T>
    struct UnsetAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        template <typename U>
        void construct(U* at) {
            ::new (static_cast<void*>(at)) U;
        }
        template <typename U, typename... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };

    explicit Bitmap(Size size);
    Size m_size;
    std::vector<std::uint32_t, UnsetAllocator<std::uint32_t>> m_pixels;
};

std::uint32_t premultiply(Argb color);
Argb unpremultiply(std::uint32_t premultiplied);

} // namespace gfx
