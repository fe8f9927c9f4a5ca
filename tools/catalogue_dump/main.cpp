// catalogue-dump: runs the program's own catalogue code on a workshop cache file and prints what
// it makes of it, stage by stage.
//
//   catalogue-dump CACHE                  the sorted catalogue, one entry per line
//   catalogue-dump --stage decode CACHE   the decoded cache text (code page 936 bytes)
//   catalogue-dump --stage split CACHE    the cache's items, one per line

#include "catalog/cache_items.h"
#include "catalog/cache_text_decoding.h"
#include "catalog/video_catalogue.h"
#include "platform/files/file_io.h"
#include "platform/files/program_path.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

enum class Stage { catalogue, decode, split };

namespace fs = std::filesystem;

struct Arguments {
    Stage stage = Stage::catalogue;
    fs::path cache;
};

constexpr int usage_error = 2;

// The arguments as the system gives them (UTF-16 on Windows), the program's name first.
std::optional<Arguments> parse(const std::vector<fs::path>& argv) {
    if (argv.size() == 2 && !argv[1].empty() && argv[1].native().front() != '-')
        return Arguments{Stage::catalogue, argv[1]};
    if (argv.size() != 4 || argv[1] != "--stage")
        return std::nullopt;
    if (argv[2] == "decode")
        return Arguments{Stage::decode, argv[3]};
    if (argv[2] == "split")
        return Arguments{Stage::split, argv[3]};
    return std::nullopt;
}

std::string shown(const fs::path& path) {
    std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

bool readable_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && std::ifstream(path, std::ios::binary).good();
}

int fail(const std::string& message) {
    std::fprintf(stderr, "catalogue-dump: %s\n", message.c_str());
    return usage_error;
}

void write(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// Control bytes and the backslash are spelled out so that every entry stays on one line; all
// other bytes, code page 936 ones included, are written as they are.
std::string escaped(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", byte);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out;
}

text::Text decoded_cache(const std::string& windows_path) {
    return catalog::decode_cache_text(text::to_text(files::read_file(windows_path)), true);
}

void print_catalogue(const std::string& windows_path) {
    catalog::build_video_catalogue(windows_path);
    catalog::sort_video_entries();
    for (const catalog::VideoEntry& entry : catalog::g_video_entries) {
        char time[64];
        std::snprintf(time, sizeof time, "%.6f", entry.created_at);
        write(std::string(time) + "\t" + escaped(entry.title) + "\t" + escaped(entry.size_label) +
              "\t" + escaped(entry.file_path) + "\t" + escaped(entry.preview_path) + "\n");
    }
    catalog::release_video_entries();
}

void print_items(const std::string& windows_path) {
    text::Text cache = decoded_cache(windows_path);
    for (std::string_view item : catalog::split_cache_items(cache))
        write(escaped(item) + "\n");
}

int run(const std::vector<fs::path>& argv) {
    std::optional<Arguments> arguments = parse(argv);
    if (!arguments)
        return fail("usage: catalogue-dump [--stage decode|split] CACHE");
    const fs::path& cache = arguments->cache;
    if (!readable_file(cache))
        return fail("cannot read " + shown(cache));
    // The catalogue takes the program's Windows-style code page 936 paths.
    std::optional<text::Text> windows_path = files::program_path(cache);
    if (!windows_path)
        return fail("cannot name " + shown(cache) + " in code page 936");
    switch (arguments->stage) {
    case Stage::decode:
        write(decoded_cache(*windows_path));
        break;
    case Stage::split:
        print_items(*windows_path);
        break;
    case Stage::catalogue:
        print_catalogue(*windows_path);
        break;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    // Bytes out as they are: no line-end translation.
    _setmode(_fileno(stdout), _O_BINARY);
    return run({argv, argv + argc});
}
#else
int main(int argc, char** argv) {
    return run({argv, argv + argc});
}
#endif
