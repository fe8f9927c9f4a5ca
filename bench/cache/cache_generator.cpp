/*
 * Builds a JSON array of generated items, creates an empty video file for each one and saves the
 * array as workshopcache.json in a temporary folder of its own. The fixed seed makes every cache
 * of the same shape identical. item() assembles each object from words drawn from the Chinese
 * table or from the English sentence.
 */
#include "cache_generator.h"

#include "platform/files/path.h"

#include <fstream>
#include <random>

namespace bench {
namespace {

// Common characters, in UTF-8.
constexpr const char* chinese[] = {
    "海", "浪", "星", "空", "城", "市", "夜", "景", "雨", "林", "动", "漫", "少", "女",
    "风", "景", "樱", "花", "山", "水", "天", "云", "光", "影", "梦", "幻", "循", "环",
};

constexpr const char* english =
    "A seamless loop rendered at 60 frames per second, colour graded for calm desktops. "
    "Works with multiple monitors; audio is muted by default. ";

// Every byte is encoded as %XX with capital hex digits, ASCII bytes too. A three-byte UTF-8
// character becomes nine characters.
std::string percent_encoded(const std::string& utf8) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string chinese_text(std::mt19937& random, int characters) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(chinese) - 1);
    std::string text;
    for (int i = 0; i < characters; ++i)
        text += chinese[pick(random)];
    return text;
}

// A Windows path as JSON spells it: every backslash doubled.
std::string json_windows_path(const std::filesystem::path& path) {
    std::string windows = files::windows_path(path.string());
    std::string escaped;
    for (char c : windows)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

// Percent-encoded Chinese, or an English word of the same length in an ASCII-only cache.
std::string words(std::mt19937& random, int characters, bool ascii_only) {
    if (ascii_only)
        return std::string(english).substr(0, static_cast<std::size_t>(characters));
    return percent_encoded(chinese_text(random, characters));
}

std::string item(std::mt19937& random, int index, const std::filesystem::path& video, bool youtube,
                 bool ascii_only) {
    // Each index gets a distinct id. The constructor names the video file with the same number, so
    // the preview and title match it.
    std::string id = std::to_string(2890000000 + index);
    std::string description = words(random, 40, ascii_only) + " " + english + english + english +
                              words(random, 30, ascii_only) + " " + english + english + english;
    std::string text = "  {\n";
    text += "    \"authorsteamid\" : \"7656119" + std::to_string(8000000000 + index) + "\",\n";
    text += "    \"contentrating\" : \"Everyone\",\n";
    text += "    \"description\" : \"" + description + "\",\n";
    text += "    \"file\" : \"" + json_windows_path(video) + "\",\n";
    text += "    \"filesizelabel\" : \"" + std::to_string(5 + index % 200) + ".4 MB\",\n";
    text +=
        "    \"preview\" : \"" + json_windows_path(video.parent_path() / (id + ".jpg")) + "\",\n";
    text += "    \"publishedfileid\" : \"" + id + "\",\n";
    text += "    \"tags\" : \"Anime,Landscape,1920 x 1080,Everyone\",\n";
    text += "    \"title\" : \"" + words(random, 6, ascii_only) + " " + id + "\",\n";
    text += "    \"type\" : \"Video\",\n";
    if (youtube)
        text += "    \"youtube\" : \"\",\n";
    // visibility closes the object without a comma, so the JSON stays valid with or without
    // youtube before it.
    text += "    \"visibility\" : \"public\"\n  }";
    return text;
}

} // namespace

GeneratedCache::GeneratedCache(CacheShape shape) {
    // A folder that could not be made shows as an empty path. Throwing here stops before any file
    // is written.
    if (m_folder.path().empty())
        throw std::runtime_error("cannot make a temporary folder");
    std::mt19937 random(42);
    m_text = "[\n";
    for (int i = 0; i < shape.items; ++i) {
        std::filesystem::path video = m_folder.path() / (std::to_string(2890000000 + i) + ".mp4");
        // Each item's file path then names a file that exists.
        std::ofstream(video) << "";
        // The last item always carries youtube, even when youtube_in_every_item is false.
        bool last = i + 1 == shape.items;
        m_text += item(random, i, video, shape.youtube_in_every_item || last, shape.ascii_only);
        m_text += last ? "\n" : ",\n";
    }
    m_text += "]\n";
    std::filesystem::path cache = m_folder.path() / "workshopcache.json";
    // Binary mode writes the newlines unchanged, so the file's bytes equal text().
    std::ofstream(cache, std::ios::binary) << m_text;
    m_windows_path = files::windows_path(cache.string());
}

} // namespace bench
