// Numbers and bytes as text.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <span>
#include <string_view>

#include "storagecore/utils.h"
#include "storc_common/text_result.h"

namespace {

// Turns numbers and memory into text in buffers that the caller owns, or prints them to a stream.
// The functions for the number bases share WriteDigits, and the two array ID functions share one
// loop. The hex table computes the width of its offset column first, then hands out lines of up to
// 16 bytes.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::size_t kTableLineBytes = 16;

// The caller's buffer must hold all digits and the terminator: up to 65 characters in base 2 and
// 21 in base 10. Upper-casing matters only for base 16, where 255 gives "FF".
template <class Integer>
char* WriteDigits(Integer value, int base, char* buffer)
{
    if (!buffer) return buffer;
    std::array<char, std::numeric_limits<std::uint64_t>::digits> digits{};
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value, base).ptr;
    *std::transform(digits.data(), end, buffer, [](char c) { return static_cast<char>(std::toupper(c)); }) = '\0';
    return buffer;
}

void PrintTableLine(std::FILE* stream, std::span<const std::uint8_t> line, std::size_t offset, int offset_width)
{
    const int missing = static_cast<int>(kTableLineBytes - line.size());
    // Each missing byte takes three columns. Bytes are printed from last to first, so padding on
    // the left keeps the lowest address in the rightmost column; a line of 5 bytes starts with 33
    // spaces. The text part runs forwards.
    std::fprintf(stream, "%*s", 3 * missing, "");
    for (auto byte = line.rbegin(); byte != line.rend(); ++byte) std::fprintf(stream, "%02X ", *byte);
    std::fprintf(stream, "| %0*zX | ", offset_width, offset);
    for (const std::uint8_t byte : line) std::fputc(IsPrintable(byte) ? byte : '.', stream);
    std::fprintf(stream, "%*s\n", missing, "");
}

}  // namespace

char* SA_ConvertNumberToArrayID(char* buffer, std::uint32_t number)
{
    return SA_ConvertNumberToArrayIDSafe(buffer, std::numeric_limits<std::size_t>::max(), number);
}

char* SA_ConvertNumberToArrayIDSafe(char* buffer, std::size_t size, std::uint32_t number)
{
    if (!buffer || size == 0) return buffer;
    constexpr std::uint64_t kLetters = 'Z' - 'A' + 1;
    std::size_t length = 0;
    // Counts A to Z, then AA, with no letter for zero. 27 starts as 28, yields 'B' and leaves 1,
    // which yields 'A'; reversed, that is "AB". The 64-bit type keeps the largest number from
    // wrapping to 0 when 1 is added.
    for (std::uint64_t rest = std::uint64_t{number} + 1; rest != 0; rest = (rest - 1) / kLetters) {
        // The last place is kept for the terminator. An ID that doesn't fit gives an empty text,
        // not a shortened one: "AB" needs a size of 3.
        if (length + 1 == size) {
            buffer[0] = '\0';
            return buffer;
        }
        buffer[length++] = static_cast<char>('A' + (rest - 1) % kLetters);
    }
    std::reverse(buffer, buffer + length);
    buffer[length] = '\0';
    return buffer;
}

char* SA_ultoa(std::uint64_t value, char* buffer) { return WriteDigits(value, 10, buffer); }
char* SA_ultoxa(std::uint64_t value, char* buffer) { return WriteDigits(value, 16, buffer); }
char* SA_ultooa(std::uint64_t value, char* buffer) { return WriteDigits(value, 8, buffer); }
char* SA_ultoba(std::uint64_t value, char* buffer) { return WriteDigits(value, 2, buffer); }
char* SA_ltoa(std::int64_t value, char* buffer) { return WriteDigits(value, 10, buffer); }

// Writes 2 * count + 1 characters. With a count of 0 nothing is written, not even a terminator.
void SA_ConvertBufferToHexString(char* destination, const void* bytes, std::size_t count)
{
    if (!destination || !bytes || count == 0) return;
    for (const std::uint8_t byte : std::span(static_cast<const std::uint8_t*>(bytes), count)) {
        *destination++ = kHexDigits[byte / kHexDigits.size()];
        *destination++ = kHexDigits[byte % kHexDigits.size()];
    }
    *destination = '\0';
}

void SA_ConvertBufferToHexStringSafe(char* destination, std::size_t size, const void* bytes, std::size_t count)
{
    // Testing for 0 first keeps size - 1 from wrapping. A size of 5 takes 2 bytes; with 3 the
    // destination stays untouched.
    if (size != 0 && count <= (size - 1) / 2) SA_ConvertBufferToHexString(destination, bytes, count);
}

void SA_print_table(std::FILE* stream, const void* bytes, std::size_t length)
{
    if (!stream || !bytes || length == 0) return;
    // The offset of the last line is the widest one: 40 bytes give 32, which is 20 in hex, so the
    // column is 2 wide.
    const std::size_t last_offset = (length - 1) / kTableLineBytes * kTableLineBytes;
    const int width = std::snprintf(nullptr, 0, "%zX", last_offset);
    std::fprintf(stream, "0F 0E 0D 0C 0B 0A 09 08 07 06 05 04 03 02 01 00 | %*s | 0123456789ABCDEF\n", width, "");
    std::fprintf(stream, "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | %.*s | ----------------\n", width,
                 "----------------");

    const std::span all(static_cast<const std::uint8_t*>(bytes), length);
    for (std::size_t offset = 0; offset < length; offset += kTableLineBytes) {
        PrintTableLine(stream, all.subspan(offset, std::min(kTableLineBytes, length - offset)), offset, width);
    }
}
