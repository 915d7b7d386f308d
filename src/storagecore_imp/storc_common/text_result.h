#pragma once

#include <span>
#include <string_view>

#include "storagecore/types.h"

/// What a text getter asks of its caller's buffer, and the two assertions that it logs otherwise.
struct TextRule {
    struct Assertion {
        const char* wording;
        const char* message;
    };

    std::size_t minimum_size;  ///< With the terminator.
    Assertion null;
    Assertion too_small;
};

/// The caller's buffer of a text getter. It starts zeroed and stays terminated; one that is null or too small is false
/// and takes no text.
///
///     TextResult text(buffer, size, kSerialNumberRule);
///     if (text) text.AppendTrimmed(CachedDriveIdentify(cda, number).ValueOr(Identify::sDriveSerialNumber, {}));
///     return buffer;
class TextResult {
public:
    TextResult(char* buffer, std::size_t size, const TextRule& rule, const char* function = __builtin_FUNCTION(),
               int line = __builtin_LINE());
    /// Without assertions.
    TextResult(char* buffer, std::size_t size, std::size_t minimum_size = 1);

    explicit operator bool() const { return !buffer_.empty(); }
    std::string_view view() const { return {buffer_.data(), length_}; }

    /// Appends as much as fits.
    void Append(std::string_view text);
    /// A fixed-width field, up to its first NUL and without the blanks around it.
    void AppendTrimmed(std::string_view field);
    void AppendNumber(std::uint64_t value);
    /// Two hexadecimal digits a byte; nothing unless all of them fit.
    void AppendHex(std::span<const std::uint8_t> bytes);

private:
    std::span<char> buffer_;
    std::size_t length_ = 0;
};

/// `field` up to its first NUL and without the blanks around it.
std::string_view Trimmed(std::string_view field);

/// Printable ASCII, whatever the locale.
constexpr bool IsPrintable(int character) { return character >= ' ' && character <= '~'; }
