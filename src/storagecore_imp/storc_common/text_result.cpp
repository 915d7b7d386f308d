#include "storc_common/text_result.h"

#include <algorithm>
#include <array>
#include <limits>

#include "storagecore/utils.h"
#include "syscore/debug.h"

namespace {

void LogFailed(const TextRule::Assertion& assertion, const char* function, int line)
{
    SC_LOG_ERROR("%s:%d: Assertion '%s' failed: %s\n", function, line, assertion.wording, assertion.message);
}

}  // namespace

TextResult::TextResult(char* buffer, std::size_t size, const TextRule& rule, const char* function, int line)
    : TextResult(buffer, size, rule.minimum_size)
{
    if (!buffer) LogFailed(rule.null, function, line);
    if (size < rule.minimum_size) LogFailed(rule.too_small, function, line);
}

TextResult::TextResult(char* buffer, std::size_t size, std::size_t minimum_size)
{
    if (!buffer) return;
    std::fill_n(buffer, size, '\0');
    if (size >= minimum_size) buffer_ = {buffer, size};
}

void TextResult::Append(std::string_view text)
{
    if (*this) length_ += text.copy(buffer_.data() + length_, buffer_.size() - length_ - 1);
}

void TextResult::AppendTrimmed(std::string_view field) { Append(Trimmed(field)); }

void TextResult::AppendNumber(std::uint64_t value)
{
    std::array<char, std::numeric_limits<std::uint64_t>::digits10 + 2> digits{};
    Append(SA_ultoa(value, digits.data()));
}

void TextResult::AppendHex(std::span<const std::uint8_t> bytes)
{
    if (2 * bytes.size() >= buffer_.size() - length_) return;
    SA_ConvertBufferToHexString(buffer_.data() + length_, bytes.data(), bytes.size());
    length_ += 2 * bytes.size();
}

std::string_view Trimmed(std::string_view field)
{
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    field = field.substr(0, field.find('\0'));
    field.remove_prefix(std::min(field.find_first_not_of(kBlanks), field.size()));
    return field.substr(0, field.find_last_not_of(kBlanks) + 1);
}
