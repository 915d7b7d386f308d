#include <climits>
#include <locale>

namespace {

/// libstdc++ fills a locale's tables for narrow() and widen() on first use and without a lock, and every format pattern
/// goes through them. Filled at load time, they are only read by the threads that trace and format.
[[gnu::constructor]] void FillCharacterTables()
{
    const auto& characters = std::use_facet<std::ctype<char>>(std::locale::classic());
    for (int code = 0; code <= UCHAR_MAX; ++code) characters.narrow(characters.widen(static_cast<char>(code)), '\0');
}

}  // namespace
