#include <boost/format.hpp>
#include <string_view>

#include "pi/plugin_helper.h"

namespace PI {
namespace {

struct SenseKey {
    std::string_view text;
    _SEVERITY severity;
};

/// By key.
constexpr SenseKey kSenseKeys[] = {
    {"no sense", SEVERITY_INFORMATION},    {"recovered error", SEVERITY_INFORMATION},
    {"not ready", SEVERITY_WARNING},       {"medium error", SEVERITY_WARNING},
    {"hardware error", SEVERITY_WARNING},  {"illegal request", SEVERITY_WARNING},
    {"unit attention", SEVERITY_WARNING},  {"data protect", SEVERITY_INFORMATION},
    {"blank check", SEVERITY_INFORMATION}, {"vendor specific", SEVERITY_INFORMATION},
    {"copy aborted", SEVERITY_WARNING},    {"aborted command", SEVERITY_WARNING},
    {"reserved", SEVERITY_INFORMATION},    {"volume overflow", SEVERITY_WARNING},
    {"miscompare", SEVERITY_WARNING},      {"completed", SEVERITY_INFORMATION},
};
constexpr std::uint8_t kSenseKeyMask = 0x0F;
static_assert(std::size(kSenseKeys) == kSenseKeyMask + 1);

struct AdditionalSense {
    std::uint8_t asc;
    std::uint8_t ascq;
    std::string_view text;
};

constexpr AdditionalSense kAdditionalSenses[] = {
#include "helper/additional_sense.inc"
};

/// A code whose qualifier, from `first_ascq` on, is a number to show.
struct SensePattern {
    std::uint8_t asc;
    std::uint8_t first_ascq;
    const char* format;
};

constexpr SensePattern kSensePatterns[] = {
    {0x40, 0x80, "diagnostic failure on component 0x%x"},
    {0x4D, 0x00, "tagged overlapped commands (task tag 0x%x)"},
    {0x70, 0x00, "decompression exception short algorithm id of 0x%x"},
};

std::string AdditionalSenseText(std::uint8_t asc, std::uint8_t ascq)
{
    for (const SensePattern& row : kSensePatterns) {
        if (row.asc == asc && ascq >= row.first_ascq) return (boost::format(row.format) % unsigned{ascq}).str();
    }
    for (const AdditionalSense& row : kAdditionalSenses) {
        if (row.asc == asc && row.ascq == ascq) return std::string(row.text);
    }
    return {};
}

}  // namespace

_ERROR_CODE CPluginHelper::TranslateSenseKey(std::uint8_t key, std::string& text, _SEVERITY& severity)
{
    const SenseKey& row = kSenseKeys[key & kSenseKeyMask];
    text = row.text;
    severity = row.severity;
    return ERR_SUCCESS;
}

_ERROR_CODE CPluginHelper::TranslateSenseASC(std::uint8_t asc, std::uint8_t ascq, std::string& text)
{
    text = AdditionalSenseText(asc, ascq);
    return text.empty() ? ERR_GENERAL : ERR_SUCCESS;
}

}  // namespace PI
