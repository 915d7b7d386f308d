/*
 * Converts between the text a user types or reads and the values the program works with. The
 * functions share no state and give back new strings, lists or numbers. ToNumber reports bad input
 * as an empty optional, while ParseNumber and SplitLine throw an Error whose text the user can
 * read.
 */
#include "text.h"

#include <cctype>
#include <charconv>
#include <iomanip>
#include <sstream>
#include <utility>

#include "pi/ids.h"
#include "vek/catalog.h"

namespace host {
namespace {

std::string Essence(std::string_view name)
{
    std::string essence;
    // The unsigned type matters: std::isalnum and std::toupper are undefined for the negative
    // values that a plain char can have.
    for (const unsigned char character : name) {
        if (std::isalnum(character)) essence += static_cast<char>(std::toupper(character));
    }
    return essence;
}

}  // namespace

std::string CatalogText(std::uint32_t label)
{
    std::string text;
    CLanguageSupport::ResolveString(label, text);
    return text;
}

bool SameName(std::string_view first, std::string_view second) { return Essence(first) == Essence(second); }

std::string Quoted(std::string_view text) { return '"' + std::string(text) + '"'; }

std::string Join(const Words& words, std::string_view separator)
{
    std::string text;
    for (const std::string& word : words) {
        // Comparing addresses rather than texts finds the first word, so a later word with the
        // same text still gets its separator.
        if (&word != &words.front()) text += separator;
        text += word;
    }
    return text;
}

Words SplitLine(std::string_view line)
{
    Words words;
    bool in_word = false;
    std::optional<char> open_quote;
    for (const char character : line) {
        // An empty optional equals no character, so this is true only for the kind of quote that
        // opened. The other kind is kept as text inside it.
        if (open_quote == character) {
            open_quote.reset();
        } else if (open_quote) {
            words.back() += character;
        } else if (std::isspace(static_cast<unsigned char>(character))) {
            in_word = false;
        } else if (character == '#' && !in_word) {
            break;
        } else {
            // A quote starts a word too, so a pair of quotes with nothing between gives an empty
            // word, and a"b c"d gives the one word ab cd.
            if (!std::exchange(in_word, true)) words.emplace_back();
            if (character == '"' || character == '\'') {
                open_quote = character;
            } else {
                words.back() += character;
            }
        }
    }
    if (open_quote) throw Error("a quotation mark is not closed");
    return words;
}

Words SplitList(std::string_view list)
{
    // Starting with one entry means that an empty text gives one empty entry, and "a,,b" gives
    // three.
    Words entries(1);
    for (const char character : list) {
        if (character == ',') {
            entries.emplace_back();
        } else {
            entries.back() += character;
        }
    }
    return entries;
}

std::optional<std::uint64_t> ToNumber(std::string_view text)
{
    constexpr std::string_view kHexPrefix = "0x";
    const bool hexadecimal = text.starts_with(kHexPrefix);
    if (hexadecimal) text.remove_prefix(kHexPrefix.size());

    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, number, hexadecimal ? 16 : 10);
    // from_chars stops at the first character that does not fit, so the test of the end refuses
    // "12MB". An empty text, a sign or a number beyond 64 bits sets the error code.
    if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    return number;
}

std::uint64_t ParseNumber(std::string_view text)
{
    const auto number = ToNumber(text);
    if (!number) throw Error(Quoted(text) + " is not a whole number");
    return *number;
}

std::string SizeText(std::uint64_t megabytes)
{
    constexpr double kStep = 1024;
    auto size = static_cast<double>(megabytes);
    PI::_UNITS unit = PI::UNITS_MEGABYTE;
    // 2,097,152 MB takes two steps, to 2,048 GB and then to 2.0 TB. After petabytes the number
    // just keeps growing.
    for (const PI::_UNITS larger : {PI::UNITS_GIGABYTE, PI::UNITS_TERRABYTE, PI::UNITS_PETABYTE}) {
        if (size < kStep) break;
        size /= kStep;
        unit = larger;
    }
    std::ostringstream text;
    text << std::fixed << std::setprecision(unit == PI::UNITS_MEGABYTE ? 0 : 1) << size << ' ' << CatalogText(unit);
    return text.str();
}

}  // namespace host
