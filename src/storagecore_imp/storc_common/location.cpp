#include "storc_common/location.h"

namespace {

constexpr std::string_view kUnknown = "Unknown";
constexpr std::string_view kSeparator = ":";

// Each with the separator or the terminator that follows it.
constexpr std::size_t kConnectorSize = 9;
constexpr std::size_t kNumberSize = kUnknown.size() + 1;

std::string_view ConnectorName(const Location& location)
{
    const std::string_view long_name = Trimmed(location.long_connector_name);
    if (!long_name.empty()) return long_name;
    const std::string_view short_name = Trimmed(location.short_connector_name);
    return short_name == wire::kNoConnectorName ? kUnknown : short_name;
}

void AppendBoxOrBay(TextResult& text, std::uint8_t number, bool separated)
{
    if (separated) text.Append(kSeparator);
    if (number == wire::kNoNumber) {
        text.Append(kUnknown);
    } else {
        text.AppendNumber(number);
    }
}

}  // namespace

std::size_t LocationTextSize(SA_LOCATION_FORMAT format, bool with_bay)
{
    if (format == SA_LOCATION_FORMAT::kFull) return kConnectorSize + (with_bay ? 2 : 1) * kNumberSize;
    return format == SA_LOCATION_FORMAT::kConnector ? kConnectorSize : kNumberSize;
}

void AppendLocation(TextResult& text, const Location& location, SA_LOCATION_FORMAT format)
{
    using enum SA_LOCATION_FORMAT;
    const bool full = format == kFull;
    if (full || format == kConnector) text.Append(ConnectorName(location));
    if (full || format == kBox) AppendBoxOrBay(text, location.box, full);
    if ((full || format == kBay) && location.bay) AppendBoxOrBay(text, *location.bay, full);
}
