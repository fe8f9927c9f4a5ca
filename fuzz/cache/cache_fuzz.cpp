// Fuzzes the cache path: decoding, the loader's split and the four value extractions, and holds
// the catalogue's view-based split and reader against the general routines.
//
// Each input runs twice: as it is, and with a few control bytes expanded into the delimiters
// and keys of the cache, so that short inputs reach items and values without a corpus.

#include "catalog/cache_items.h"
#include "catalog/cache_text_decoding.h"
#include "catalog/text_extraction.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view tokens[] = {
    "authorsteamid",
    "youtube",
    "title\" : \"",
    "filesizelabel\" : \"",
    "file\" : \"",
    "preview\" : \"",
    "\",",
    "%E4%B8%AD",
    "%",
};

std::string expanded(std::string_view input) {
    std::string out;
    for (char c : input) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 1 && byte <= std::size(tokens))
            out += tokens[byte - 1];
        else
            out += c;
    }
    return out;
}

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The general routines copy every item, which is quadratic when items overlap: they are held
// against the views only while that stays small.
constexpr std::size_t comparison_budget = 4 * 1024 * 1024;

void compare_with_general_routines(std::string_view cache,
                                   const std::vector<std::string_view>& items) {
    std::size_t total = 0;
    for (std::string_view item : items)
        total += item.size();
    if (total > comparison_budget)
        return;
    text::TextArray segments;
    int count = catalog::extract_all_between(cache, catalog::item_start_delimiter,
                                             catalog::item_end_delimiter, segments);
    require(count == static_cast<int>(items.size()) && segments.size() == items.size());
    catalog::ItemValueReader reader(cache);
    for (std::size_t i = 0; i < items.size(); ++i) {
        require(segments[i] == items[i]);
        catalog::ItemValues values = reader.read(items[i]);
        auto value = [&](std::string_view key) {
            return catalog::extract_between(segments[i], std::string(key) + "\" : \"", "\",");
        };
        require(values.title == value("title"));
        require(values.size_label == value("filesizelabel"));
        require(values.file_path == value("file"));
        require(values.preview_path == value("preview"));
    }
}

void run(std::string_view input) {
    text::ByteSet bytes(input.begin(), input.end());
    catalog::percent_decode_in_place(bytes);
    require(bytes.size() <= input.size());
    text::Text plain = catalog::decode_cache_text(text::Text(input));
    text::Text cache = catalog::decode_cache_text(text::Text(input), true);
    require(cache.size() <= plain.size());
    std::vector<std::string_view> items = catalog::split_cache_items(cache);
    compare_with_general_routines(cache, items);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    run(input);
    run(expanded(input));
    return 0;
}
