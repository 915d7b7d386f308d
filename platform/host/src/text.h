// Words and numbers, as a user types and reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

using Words = std::vector<std::string>;

/// Ends a command. Its text is for the user.
struct Error : std::runtime_error {
    using runtime_error::runtime_error;
};

/// The catalog's text for any identifier: a result, a property, a value, an operation, a unit or an object type.
std::string CatalogText(std::uint32_t label);

/// Compares only letters and digits, and ignores their case: "raid-5" is "RAID5".
bool SameName(std::string_view first, std::string_view second);

std::string Quoted(std::string_view text);
std::string Join(const Words& words, std::string_view separator);

/// What `describe` says of each element, joined.
template <class List, class Describe>
std::string Join(const List& list, std::string_view separator, Describe&& describe)
{
    Words words;
    for (const auto& element : list) words.push_back(describe(element));
    return Join(words, separator);
}

/// The words of a line of a script. Quotes of either kind keep blanks, and a word that begins with # ends the line.
Words SplitLine(std::string_view line);

/// The entries of a list with commas, empty ones too.
Words SplitList(std::string_view list);

/// A whole text as a decimal number, or as a hexadecimal one after "0x".
std::optional<std::uint64_t> ToNumber(std::string_view text);
/// The same, or an Error.
std::uint64_t ParseNumber(std::string_view text);

/// "558.9 GB", in the largest unit that fits. Each unit is 1,024 of the one before.
std::string SizeText(std::uint64_t megabytes);

}  // namespace host
