#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>

namespace ESXI_Vaduderez {

/// An argument of Format with its type erased, which keeps the format library out of the callers.
class FormatArgument {
public:
    template <class T>
    explicit FormatArgument(const T& value)
        : m_Value(&value), m_Print([](std::ostream& out, const void* erased) { out << *static_cast<const T*>(erased); })
    {
    }

    friend std::ostream& operator<<(std::ostream& out, const FormatArgument& argument)
    {
        argument.m_Print(out, argument.m_Value);
        return out;
    }

private:
    const void* m_Value;
    void (*m_Print)(std::ostream&, const void*);
};

std::string FormatList(const char* pattern, std::initializer_list<FormatArgument> arguments);

/// Fills a boost::format pattern: each argument is written by its own type, so an `unsigned char` as a character.
template <class... Arguments>
std::string Format(const char* pattern, const Arguments&... arguments)
{
    return FormatList(pattern, {FormatArgument(arguments)...});
}

inline std::string PCIIDText(std::uint16_t id) { return Format("0x%04X", id); }

/// Two lower-case forms of an option's name, without brackets, dots, hyphens and underscores. A blank or a slash
/// becomes "_" in `key`, and is left out of `word`.
void OptionStrings(const std::string& text, std::string& key, std::string& word);

}  // namespace ESXI_Vaduderez
