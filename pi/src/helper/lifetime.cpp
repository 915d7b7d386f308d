#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <limits>
#include <optional>
#include <string_view>

#include "pi/plugin_helper.h"

namespace PI {
namespace {

constexpr std::uint64_t kDesignLifeHours = 43829;  // five years
constexpr std::uint32_t kWholeLife = 100;
constexpr std::uint64_t kLeastEstimate = 1;

bool Matches(const LifeTimeProp& row, std::string_view model)
{
    const std::size_t length = row.compareLength != 0 ? row.compareLength : std::string_view::npos;
    return boost::iequals(model.substr(0, length), std::string_view(row.model).substr(0, length));
}

std::optional<std::uint64_t> EstimateByWear(std::uint64_t hours, std::uint32_t percentage_used)
{
    // A negative m_PercentageUsed arrives here as a huge number, and that drive is not worn out.
    const bool is_negative = static_cast<std::int32_t>(percentage_used) < 0;
    if (percentage_used >= kWholeLife && !is_negative) return 0;

    const std::uint64_t life = kDesignLifeHours * (kWholeLife - std::min(percentage_used, kWholeLife)) / kWholeLife;
    if (life < hours) return std::nullopt;
    return life - hours;
}

std::optional<std::uint64_t> EstimateByWrites(std::uint64_t hours, std::uint64_t bytes_written,
                                              std::uint64_t rated_terabytes)
{
    constexpr std::uint64_t kMebi = 1 << 20;
    const std::uint64_t rated_megabytes = rated_terabytes * kMebi;
    const std::uint64_t megabytes = std::min(bytes_written / kMebi, rated_megabytes);
    if (megabytes == 0) return std::nullopt;
    return (rated_megabytes - megabytes) * hours / megabytes;
}

}  // namespace

const LifeTimeProp* CPluginHelper::findLifeTimeProp(const std::string& model)
{
    const auto found =
        std::ranges::find_if(sataLifeTimeProps, [&](const LifeTimeProp& row) { return Matches(row, model); });
    return found == sataLifeTimeProps.end() ? nullptr : &*found;
}

bool CPluginHelper::ComputeRemainingLifeTime(std::uint64_t power_on_hours, std::uint64_t bytes_written,
                                             std::uint32_t percentage_used, std::uint64_t rated_terabytes,
                                             std::uint64_t& hours_left)
{
    hours_left = std::numeric_limits<std::uint64_t>::max();
    if (power_on_hours == 0 && percentage_used == 0) return false;

    const std::uint64_t hours = std::min(power_on_hours, kDesignLifeHours);
    const std::uint64_t by_age = kDesignLifeHours - hours;
    const std::optional<std::uint64_t> by_use = percentage_used != 0
                                                    ? EstimateByWear(hours, percentage_used)
                                                    : EstimateByWrites(hours, bytes_written, rated_terabytes);
    hours_left = std::max(std::min(by_use.value_or(by_age), by_age), kLeastEstimate);
    return true;
}

}  // namespace PI
