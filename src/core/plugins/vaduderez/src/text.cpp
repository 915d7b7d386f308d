/*
 * Fills format patterns and reduces option names to two plain forms.
 */
#include "text.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/format.hpp>
#include <string_view>

namespace ESXI_Vaduderez {

std::string FormatList(const char* pattern, std::initializer_list<FormatArgument> arguments)
{
    // Names and locations are keys: the host's locale must not group their digits.
    boost::format format(pattern, std::locale::classic());
    // By default boost::format throws when the pattern and the number of arguments do not match.
    for (const FormatArgument& argument : arguments) format % argument;
    return format.str();
}

void OptionStrings(const std::string& text, std::string& key, std::string& word)
{
    constexpr std::string_view kDropped = "()-.[]_";
    // Cleared before `text` is read, so `text` must not be the same string as `key` or `word`.
    key.clear();
    word.clear();
    for (const char character : boost::algorithm::to_lower_copy(text)) {
        if (character == ' ' || character == '/') {
            // "Power-Mode A/B" gives the key "powermode_a_b" and the word "powermodeab".
            key += '_';
        } else if (kDropped.find(character) == std::string_view::npos) {
            key += character;
            word += character;
        }
    }
}

}  // namespace ESXI_Vaduderez
