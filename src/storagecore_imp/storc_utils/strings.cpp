// Trimming, comparing and searching texts.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

#include "storagecore/utils.h"

namespace {

// Cleans up fixed-length fields and compares and searches texts. Case-insensitive comparison
// lowers one character at a time, through unsigned char because std::tolower doesn't accept other
// negative values than EOF. The unbounded variants of comparing and searching call the bounded
// ones with a limit that doesn't cut the text.
int Lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

}  // namespace

char* __SA_ConvertCharBufferToString(const void* source, std::size_t length, char* destination, std::size_t size,
                                     bool trim_leading, bool trim_trailing, bool allow_any_character,
                                     bool allow_unprintable, char replacement)
{
    if (!destination) return destination;
    // Clearing the whole destination also supplies the terminator, so a zero follows the text only
    // if it is shorter than size.
    std::memset(destination, 0, size);
    if (!source) return destination;

    // A character that isn't allowed becomes the replacement, and a replacement of '\0' drops it.
    // Trimming judges the filtered character, so one replaced by a space is trimmed as well.
    const auto filter = [&](unsigned char c) {
        const bool allowed = (allow_any_character || std::isalnum(c)) && (allow_unprintable || std::isprint(c));
        return allowed ? c : static_cast<unsigned char>(replacement);
    };
    const auto is_blank = [&](unsigned char c) { return filter(c) == 0 || std::isspace(filter(c)); };

    std::span field(static_cast<const unsigned char*>(source), length);
    while (trim_leading && !field.empty() && field.front() != 0 && is_blank(field.front())) field = field.subspan(1);
    // Trailing zeros go regardless of trim_trailing, blanks only with it. A zero that remains
    // inside the field ends the text in the copy loop.
    while (!field.empty() && (field.back() == 0 || (trim_trailing && is_blank(field.back())))) {
        field = field.first(field.size() - 1);
    }

    std::size_t written = 0;
    for (const unsigned char c : field) {
        if (c == 0 || written == size) break;
        if (filter(c) != 0) destination[written++] = static_cast<char>(filter(c));
    }
    return destination;
}

bool SA_IsDigitString(const char* text)
{
    return text && *text && std::ranges::all_of(std::string_view(text), [](char c) { return c >= '0' && c <= '9'; });
}

int SA_stricmp(const char* a, const char* b) { return SA_strnicmp(a, b, std::numeric_limits<std::size_t>::max()); }

int SA_strnicmp(const char* a, const char* b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const int difference = Lower(a[i]) - Lower(b[i]);
        // When the characters match and a has ended, b has ended too, so neither is read past its
        // terminator.
        if (difference != 0 || a[i] == '\0') return difference;
    }
    return 0;
}

std::ptrdiff_t SA_find_first_of(const char* text, const char* set, std::size_t start)
{
    const auto size_of = [](const char* string) { return string ? std::strlen(string) + 1 : 0; };
    return SA_find_first_of_safe(text, size_of(text), set, size_of(set), start);
}

std::ptrdiff_t SA_find_first_of_safe(const char* text, std::size_t text_size, const char* set, std::size_t set_size,
                                     std::size_t start)
{
    if (!text || !set) return -1;
    const std::string_view bounded_text(text, strnlen(text, text_size));
    // The index counts from the beginning of text, not from start: searching "a-b_c" for "_-" from
    // 2 gives 3. A start beyond the end gives -1.
    const std::size_t index = bounded_text.find_first_of(set, start, strnlen(set, set_size));
    return index == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(index);
}
