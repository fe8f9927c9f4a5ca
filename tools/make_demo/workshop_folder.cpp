/*
 * Builds a demo Steam folder on disk. For each item it makes a workshop content folder holding a
 * generated preview picture and a small video file, then writes the workshop cache text that names
 * them all. Previews are drawn by preview_picture from a seed and a title, then encoded as JPEG,
 * PNG or animated GIF; depending on the item index, some are left missing or corrupt. Titles, size
 * labels, video names and folder names all derive from the item index, so the same options give
 * the same items. The video files are spread over several wall-clock seconds so that their
 * creation times differ, and the cache is written last.
 */
#include "tools/make_demo/workshop_folder.h"

#include "platform/gfx/painter.h"
#include "platform/gfx/png_encoder.h"
#include "platform/text/code_page.h"
#include "tools/make_demo/picture_encoding.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

namespace demo {
namespace {

namespace fs = std::filesystem;

constexpr std::array titles = {
    "夏日海滩",        "Neon Rain",    "星空下的城市", "樱花飘落",     "Lo-fi Study Room",
    "赛博朋克雨夜",    "极光 Aurora",  "雪山日出",     "水墨山水",     "Ocean Waves",
    "深海鲸歌",        "秋叶小径",     "Pixel Forest", "灯笼与古镇",   "月下竹林",
    "Retro Synthwave", "雨中的咖啡馆", "金鱼与荷花",   "Desert Night", "云海之上",
};

// Turns a hue into a fully saturated colour, each channel mapped into 60..230 so that no colour is
// black or white: 90 degrees gives h = 1.5 and x = 0.5, so r = 145, g = 230 and b = 60.
gfx::Argb hue_color(int degrees, std::uint8_t alpha = 255) {
    double h = (degrees % 360) / 60.0;
    double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    auto level = [](double v) { return std::uint8_t(60 + v * 170); };
    return gfx::argb(alpha, level(r), level(g), level(b));
}

void fill_disc(gfx::Bitmap& picture, gfx::Point centre, int radius, gfx::Argb color) {
    // The upper bounds are exclusive, so the row and column exactly one radius past the centre
    // stay unpainted; pixels are stored premultiplied.
    for (int y = std::max(0, centre.y - radius); y < std::min(picture.height(), centre.y + radius);
         ++y)
        for (int x = std::max(0, centre.x - radius);
             x < std::min(picture.width(), centre.x + radius); ++x)
            if ((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) <=
                radius * radius)
                picture.set_pixel(x, y, gfx::premultiply(color));
}

} // namespace

gfx::Bitmap preview_picture(gfx::Size size, int seed, std::string_view title_utf8, int frame,
                            bool rounded_alpha) {
    gfx::Bitmap picture = *gfx::Bitmap::create(size);
    gfx::Argb from = hue_color(seed * 47), to = hue_color(seed * 47 + 140);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // t runs from 0 at the top-left corner towards 1 at the bottom-right, and each channel
            // blends from into to by t.
            double t = double(x + y) / (size.width + size.height);
            auto mix = [&](int shift) {
                return std::uint8_t(((from >> shift) & 0xFF) * (1 - t) +
                                    ((to >> shift) & 0xFF) * t);
            };
            picture.set_pixel(x, y, gfx::premultiply(gfx::argb(255, mix(16), mix(8), mix(0))));
        }
    int unit = std::min(size.width, size.height);
    for (int d = 0; d < 3; ++d) {
        // Three discs sit at the quarters of the width, each shifted right by a twelfth of the
        // shorter side per frame, so the GIF frames move them; for non-negative seeds the vertical
        // offset is -2 to 2 tenths of that side.
        gfx::Point centre{(size.width * (d + 1)) / 4 + frame * unit / 12,
                          size.height / 2 + ((d * 31 + seed) % 5 - 2) * unit / 10};
        // The radii shrink from a sixth to an eighth to a tenth of the shorter side.
        fill_disc(picture, centre, unit / (6 + d * 2), hue_color(seed * 13 + d * 90, 255));
    }
    if (rounded_alpha) {
        int r = unit / 5;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // dx and dy measure how far a pixel lies past the corner circle's centre and are
                // zero away from the corners; for a 256 square r is 51, and pixels outside that
                // quarter-circle become fully transparent.
                int dx = std::max({r - x, x - (size.width - 1 - r), 0});
                int dy = std::max({r - y, y - (size.height - 1 - r), 0});
                if (dx * dx + dy * dy > r * r)
                    picture.set_pixel(x, y, 0);
            }
    }
    gfx::Painter painter(picture);
    gfx::Font font{"", std::max(10, unit / 7), true};
    // The title goes in the bottom third, after conversion by text::utf8_to_gbk.
    painter.draw_text({0, size.height * 2 / 3, size.width, size.height / 3},
                      text::utf8_to_gbk(title_utf8), font, 0xFFFFFFFF, {4, true});
    return picture;
}

namespace {

enum class PreviewKind {
    jpeg_wide,
    png_square,
    jpeg_square,
    gif,
    jpeg_portrait,
    png_wide,
    missing,
    corrupt
};

PreviewKind preview_kind(int i) {
    // Items 7, 32, 57 and every 25th after them get no preview file, and item 13 gets a corrupt
    // one; the rest cycle through six kinds by i % 6.
    if (i % 25 == 7)
        return PreviewKind::missing;
    if (i == 13)
        return PreviewKind::corrupt;
    return std::array{
        PreviewKind::jpeg_wide, PreviewKind::png_square,    PreviewKind::jpeg_square,
        PreviewKind::gif,       PreviewKind::jpeg_portrait, PreviewKind::png_wide}[i % 6];
}

struct PreviewFile {
    std::string name;
    text::ByteSet bytes;
};

PreviewFile preview_file(int i, std::string_view title) {
    switch (preview_kind(i)) {
    case PreviewKind::jpeg_wide:
        return {"preview.jpg", encode_jpeg(preview_picture({1280, 720}, i, title))};
    case PreviewKind::png_square:
        return {"preview.png", gfx::encode_png(preview_picture({256, 256}, i, title, 0, true))};
    case PreviewKind::jpeg_square:
        return {"preview.jpg", encode_jpeg(preview_picture({480, 480}, i, title))};
    case PreviewKind::gif: {
        std::vector<gfx::Bitmap> frames;
        for (int f = 0; f < 6; ++f)
            frames.push_back(preview_picture({160, 160}, i, title, f));
        return {"preview.gif", encode_gif(frames, 12)};
    }
    case PreviewKind::jpeg_portrait:
        return {"preview.jpg", encode_jpeg(preview_picture({300, 420}, i, title))};
    case PreviewKind::png_wide:
        return {"preview.png", gfx::encode_png(preview_picture({640, 360}, i, title))};
    case PreviewKind::missing:
        // With empty bytes, make_demo_steam writes no file, but the cache still names preview.jpg.
        return {"preview.jpg", {}};
    case PreviewKind::corrupt:
        break;
    }
    // 4096 bytes of a repeating pattern, whose first two bytes are overwritten below.
    text::ByteSet noise(4096);
    for (std::size_t b = 0; b < noise.size(); ++b)
        noise[b] = std::uint8_t(b * 131 + 7);
    noise[0] = 0xFF, noise[1] = 0xD8; // a JPEG start that leads nowhere
    return {"preview.jpg", noise};
}

std::string video_name(int i) {
    // Items 5, 22 and 39 get scene.pkg, clip.webm and VIDEO.MP4, and the cycle repeats every 51
    // items.
    if (i % 17 == 5)
        return std::array{"scene.pkg", "clip.webm", "VIDEO.MP4"}[(i / 17) % 3];
    return "video.mp4";
}

// The number leads: the list runs the title and the size label together.
std::string title_of(int i) {
    // Appended piece by piece: GCC 12 at -O3 takes "#" + a string for an overlapping copy.
    std::string title = "#";
    // Item 0 is titled "#1 " followed by the first entry of titles; item 1, and every third item
    // after it, is percent-encoded whole.
    title += std::to_string(i + 1);
    title += ' ';
    title += titles[std::size_t(i) % titles.size()];
    return i % 3 == 1 ? percent_encoded(title) : title;
}

std::string size_label_of(int i) {
    char label[32];
    // For item 5, 185 % 180 + 4 = 9 and 35 % 10 = 5, giving 9.5 MB.
    std::snprintf(label, sizeof label, "%d.%d MB", (i * 37) % 180 + 4, (i * 7) % 10);
    return label;
}

void wait_for_next_second() {
    using namespace std::chrono;
    auto now = system_clock::now();
    // Sleeps until 20 ms past the next whole second, so files written afterwards carry a later
    // second.
    std::this_thread::sleep_until(ceil<seconds>(now) + milliseconds(20));
}

} // namespace

std::string workshop_cache_text(std::span<const WorkshopItem> items) {
    std::string text = "{\n \"items\" : [\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const WorkshopItem& item = items[i];
        // Item i gets an author id ending in 1000 + i; the values go in verbatim, with no JSON
        // escaping, so they must already be spelled as the cache holds them.
        text += "  {\n   \"authorsteamid\" : \"7656119800" + std::to_string(1000 + i) + "\",\n";
        text += "   \"title\" : \"" + item.title + "\",\n";
        text += "   \"filesizelabel\" : \"" + item.size_label + "\",\n";
        text += "   \"file\" : \"" + item.file + "\",\n";
        text += "   \"preview\" : \"" + item.preview + "\",\n";
        text += "   \"youtube\" : \"\"\n  }";
        // A comma follows every item but the last.
        text += i + 1 < items.size() ? ",\n" : "\n";
    }
    return text + " ]\n}\n";
}

fs::path lumora_cache_path(const fs::path& steam_folder) {
    return steam_folder / "steamapps" / "common" / "lumora" / "bin" / "workshopcache.json";
}

// UTF-8, with forward slashes. Windows programs name this system's root as the drive Z:; a
// Windows path brings its own drive.
std::string cache_spelling(const fs::path& native_path) {
    // lexically_normal drops . and .. parts, and the generic form uses forward slashes, so
    // /home/d/a.mp4 becomes Z:/home/d/a.mp4.
    std::u8string utf8 = fs::absolute(native_path).lexically_normal().generic_u8string();
    std::string path(utf8.begin(), utf8.end());
    return path.starts_with('/') ? "Z:" + path : path;
}

std::string percent_encoded(std::string_view utf8) {
    std::string encoded;
    for (unsigned char c : utf8) {
        char hex[4];
        // Every byte, ASCII included, becomes upper-case hex: "#2" gives "%232".
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        encoded += hex;
    }
    return encoded;
}

bool write_bytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    // Any error here is ignored and shows up as a failed write below.
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool write_bytes(const fs::path& path, std::string_view bytes) {
    return write_bytes(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

DemoFolder make_demo_steam(const fs::path& root, const DemoOptions& options) {
    DemoFolder demo;
    demo.steam_folder = fs::absolute(root) / "Steam";
    demo.program_folder = demo.steam_folder / "Tool";
    fs::create_directories(demo.program_folder);
    fs::path content = demo.steam_folder / "steamapps" / "workshop" / "content" / "1096800";
    std::vector<fs::path> videos;
    for (int i = 0; i < options.item_count; ++i) {
        // Folder names step by 7919 from 2800000000, computed as long long because that start
        // already exceeds the int range.
        fs::path folder = content / std::to_string(2800000000LL + i * 7919LL);
        std::string title = title_of(i);
        // The picture shows the plain entry from titles, not the numbered or percent-encoded title
        // that the cache gets.
        PreviewFile preview = preview_file(i, titles[std::size_t(i) % titles.size()]);
        // A missing preview is not written, yet the item below still names it.
        if (!preview.bytes.empty())
            write_bytes(folder / preview.name, preview.bytes);
        videos.push_back(folder / video_name(i));
        demo.items.push_back({title, size_label_of(i), cache_spelling(videos.back()),
                              cache_spelling(folder / preview.name)});
    }
    // Fewer than one second is taken as one.
    int seconds = std::max(1, options.creation_seconds);
    for (int step = 0; step < seconds; ++step) {
        if (step > 0)
            wait_for_next_second();
        for (int i = 0; i < options.item_count; ++i)
            if ((i / 3) % seconds == step)
                write_bytes(videos[std::size_t(i)], "demo video " + std::to_string(i + 1) + "\n");
    }
    // The cache comes last, once every preview and video is on disk.
    write_bytes(lumora_cache_path(demo.steam_folder), workshop_cache_text(demo.items));
    return demo;
}

} // namespace demo
