#pragma once

#include <locale>
#include <optional>
#include <sstream>
#include <string>

namespace VEK {

/// The number that a stream reads from `text`, provided that it reads all of it. White space may lead but not trail,
/// and a negative number wraps around in an unsigned type.
template <class Number>
std::optional<Number> ReadDecimal(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    Number number{};
    if (stream >> number && stream.eof()) return number;
    return std::nullopt;
}

}  // namespace VEK
