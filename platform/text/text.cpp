/*
 * Implements the text operations over byte strings in which every byte of 0x80 or above starts a
 * two-byte character. Searches and replacement move through character starts with character_length
 * and scan_characters. The exact forward search instead lets std::string_view::find propose an
 * occurrence and uses first_lead_byte to check only the bytes before it. Case-folding, reverse
 * search and replacement visit every character start. The do-events hook is one process-wide
 * atomic function pointer that each call to do_events reads.
 */
#include "platform/text/text.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace text {
namespace {

// Any high byte counts as a lead byte; the byte after it is taken along whatever its value.
bool is_lead_byte(unsigned char byte) {
    return byte >= 0x80;
}

// Only a to z are folded, to upper case, so bytes of 0x80 or above never match across case.
unsigned char fold(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

bool matches_at(std::string_view text, std::size_t at, std::string_view sought,
                bool case_insensitive) {
    // Requires at to be at most text.size(), so the subtraction cannot wrap; a sought text running
    // past the end fails.
    if (text.size() - at < sought.size())
        return false;
    for (std::size_t i = 0; i < sought.size(); ++i) {
        auto a = static_cast<unsigned char>(text[at + i]);
        auto b = static_cast<unsigned char>(sought[i]);
        if (case_insensitive ? fold(a) != fold(b) : a != b)
            return false;
    }
    return true;
}

// The length of the character at `at`: a lead byte takes the next byte with it, and a lead byte
// standing last starts no character (0).
std::size_t character_length(std::string_view text, std::size_t at) {
    // at must be below text.size(), because text[at] is read unchecked.
    if (!is_lead_byte(static_cast<unsigned char>(text[at])))
        return 1;
    return at + 1 < text.size() ? 2 : 0;
}

// Calls visit(offset) for every character start from `from` on, stopping when visit returns true
// or at a character that cannot start. Returns the offset visit accepted, or npos.
template <typename Visit>
std::size_t scan_characters(std::string_view text, std::size_t from, Visit visit) {
    // The byte at from is treated as a character start even when it is the second byte of a
    // character.
    std::size_t at = from;
    while (at < text.size()) {
        std::size_t length = character_length(text, at);
        // A lead byte standing last ends the walk, so nothing at or after it is visited.
        if (length == 0)
            break;
        if (visit(at))
            return at;
        at += length;
    }
    return std::string_view::npos;
}

// Null until set_do_events_hook installs a dispatcher; the release store and the acquire load pair
// up across threads.
std::atomic<DoEventsHook> g_do_events_hook{nullptr};

// Exact searches let the library's string search propose the next occurrence, then check that
// it starts a character: only the bytes between the start and the occurrence are walked, so a
// search costs what lies between its start and its match. A lead byte before the occurrence is
// a double-byte character; the proposal stands as long as it lies beyond that character.
std::size_t find_exact(std::string_view text, std::string_view sought, std::size_t from) {
    std::size_t at = from;
    std::size_t found = text.find(sought, at);
    while (found != std::string_view::npos) {
        // Finds the first lead byte in [at, found). If there is none, found is a character start
        // of the walk begun at at.
        std::size_t lead = first_lead_byte(text, at, found);
        if (lead == found)
            return character_length(text, found) == 0 ? std::string_view::npos : found;
        // The lead byte and its follower are one character, so the walk resumes after them. lead +
        // 2 never exceeds text.size(), because lead < found.
        at = lead + 2;
        // at passes found only when found was the lead byte's follower. Then a new proposal is
        // needed; otherwise the old one stands. For "\xB0\x41x\x41" and "A", 1 is rejected, a new
        // find gives 3, and 3 is accepted.
        if (at > found)
            found = text.find(sought, at);
    }
    return std::string_view::npos;
}

// Has no library search to lean on, so it tests matches_at at every character start.
std::size_t find_folded(std::string_view text, std::string_view sought, std::size_t from) {
    return scan_characters(text, from,
                           [&](std::size_t at) { return matches_at(text, at, sought, true); });
}

} // namespace

std::size_t first_lead_byte(std::string_view text, std::size_t from, std::size_t limit) {
    // One high bit per byte of a 64-bit word: a nonzero AND means some byte of the eight is 0x80
    // or above.
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    const char* data = text.data();
    limit = std::min(limit, text.size());
    std::size_t at = from;
    // Eight bytes at a time while a whole word fits before the limit. memcpy reads an unaligned
    // word without casting the pointer.
    for (; at + 8 <= limit; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        if (word & high_bits)
            break;
    }
    // Finds the exact byte inside the word that broke the loop, or finishes the tail of fewer than
    // eight bytes.
    while (at < limit && !is_lead_byte(static_cast<unsigned char>(data[at])))
        ++at;
    return at;
}

int find_text(std::string_view text, std::string_view sought, int start, bool case_insensitive) {
    if (start < 1)
        start = 1;
    // Checked before the empty sought text, so an empty text never gives position 1.
    if (static_cast<std::size_t>(start) > text.size())
        return not_found;
    if (sought.empty())
        return 1;
    auto from = static_cast<std::size_t>(start - 1);
    std::size_t found =
        case_insensitive ? find_folded(text, sought, from) : find_exact(text, sought, from);
    return found == std::string_view::npos ? not_found : static_cast<int>(found) + 1;
}

int find_text_reverse(std::string_view text, std::string_view sought, std::optional<int> start,
                      bool case_insensitive) {
    std::size_t limit = text.size();
    if (start) {
        if (*start < 1)
            return not_found;
        // An occurrence must end by byte start - 1: start 4 leaves 3 bytes in which to fit it.
        limit = std::min(limit, static_cast<std::size_t>(*start - 1));
    }
    if (sought.empty())
        return limit > 0 ? 1 : not_found;
    int last = not_found;
    // The walk always begins at byte 0, so character starts are those of the whole text, whatever
    // the start.
    scan_characters(text, 0, [&](std::size_t at) {
        // at only grows, so once one occurrence would cross the limit, no later one fits either,
        // and the walk stops.
        if (at + sought.size() > limit)
            return true;
        if (matches_at(text, at, sought, case_insensitive))
            last = static_cast<int>(at) + 1;
        return false;
    });
    return last;
}

Text left_text(std::string_view text, int n) {
    if (n <= 0)
        return {};
    // substr clamps a count beyond the text to the text's end.
    return Text(text.substr(0, static_cast<std::size_t>(n)));
}

Text mid_text(std::string_view text, int start, int n) {
    if (start < 1 || static_cast<std::size_t>(start) > text.size() || n <= 0)
        return {};
    return Text(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n)));
}

int text_length(std::string_view text) {
    // Assumes the text is no longer than max_text_length; a longer size would not fit an int.
    return static_cast<int>(text.size());
}

Text replace_subtext(std::string_view text, std::string_view sought, std::string_view replacement,
                     int start, std::optional<int> count, bool case_sensitive) {
    if (start < 1)
        start = 1;
    if (sought.empty() || static_cast<std::size_t>(start) > text.size() || (count && *count < 1))
        return Text(text);
    // Bytes before the start are copied unchanged and are never searched.
    Text result(text.substr(0, static_cast<std::size_t>(start - 1)));
    // -1 stands for "no limit"; it is never counted down, so the loop runs to the text's end.
    int remaining = count.value_or(-1);
    std::size_t copied = static_cast<std::size_t>(start - 1);
    std::size_t at = copied;
    while (at < text.size() && remaining != 0) {
        std::size_t length = character_length(text, at);
        if (length == 0)
            break;
        // case_sensitive is the opposite of matches_at's flag, so the default false folds ASCII
        // letters.
        if (!matches_at(text, at, sought, !case_sensitive)) {
            at += length;
            continue;
        }
        // Flushes the unmatched bytes since the last match, then writes the replacement in the
        // match's place.
        result.append(text.substr(copied, at - copied));
        result.append(replacement);
        // Jumps over the whole match, so matches never overlap; the next byte is then taken as a
        // character start.
        at += sought.size();
        copied = at;
        if (remaining > 0)
            --remaining;
    }
    // Appends whatever follows the last match, or follows the start when nothing matched.
    result.append(text.substr(std::min(copied, text.size())));
    return result;
}

ByteSet to_byteset(std::string_view text) {
    return ByteSet(text.begin(), text.end());
}

Text to_text(std::string_view bytes) {
    // With no zero byte, find gives npos and substr keeps all of the bytes.
    return Text(bytes.substr(0, bytes.find('\0')));
}

Text to_text(const ByteSet& bytes) {
    return to_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ByteSet zero_byteset(int count) {
    // A negative count clamps to 0 and gives an empty set.
    return ByteSet(static_cast<std::size_t>(std::max(count, 0)), 0);
}

Text blank_text(int count) {
    return Text(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

void do_events() {
    if (auto hook = g_do_events_hook.load(std::memory_order_acquire))
        hook();
}

void set_do_events_hook(DoEventsHook hook) {
    g_do_events_hook.store(hook, std::memory_order_release);
}

} // namespace text
