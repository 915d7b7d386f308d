/*
 * Loads the thresholds and report times from one file and the poll interval from another, and
 * writes a changed interval back. The constructor turns each file into a lookup function through
 * Open, and the reading methods see only that function. Each value starts as its member default
 * and is replaced only by a text that converts; the interval and the clock times are then limited.
 */
#include "settings.h"

#include <algorithm>
#include <boost/convert.hpp>
#include <boost/convert/strtol.hpp>

namespace ESXI_Vaduderez {
namespace {

constexpr const char* kPollIntervalKey = "PollInterval";
constexpr int kWholePlugin = -1;
constexpr std::uint32_t kLastHour = 23;
constexpr std::uint32_t kLastMinute = 59;

void ReadNumber(const std::string& text, std::uint32_t& value)
{
    value = boost::convert<std::uint32_t>(text, boost::cnv::strtol()).value_or(value);
}

/// "hours:minutes". A text without a colon stands for both.
void ReadClockTime(const std::string& text, VEKX::CSystemDate& time)
{
    const auto colon = text.find(':');
    ReadNumber(text.substr(0, colon), time.m_Hour);
    ReadNumber(colon == std::string::npos ? text : text.substr(colon + 1), time.m_Minute);
    // Each part is limited by itself: "25:75" ends as 23:59, and "30" without a colon as 23:30.
    time.m_Hour = std::min(time.m_Hour, kLastHour);
    time.m_Minute = std::min(time.m_Minute, kLastMinute);
}

SettingValues::Lookup Open(PI::CConfigFile& file, const char* name)
{
    file.SetFileName(name);
    // Captures the file by reference, so the file must outlive the lookup.
    return [&file](const char* key) {
        std::string value;
        return file.ReadKeyValue(key, value, kWholePlugin, kWholePlugin) == PI::ERR_SUCCESS ? value : std::string();
    };
}

}  // namespace

void SettingValues::ReadPluginKeys(const Lookup& lookup)
{
    ReadNumber(lookup(kPollIntervalKey), m_PollInterval);
    m_PollInterval = std::clamp<std::uint32_t>(m_PollInterval, kMinPollInterval, kMaxPollInterval);
}

void SettingValues::ReadCustomOptions(const Lookup& lookup)
{
    ReadNumber(lookup("WearLevelThreshold"), m_WearLevelThreshold);
    ReadNumber(lookup("ReservedCellsThreshold"), m_ReservedCellsThreshold);
    ReadNumber(lookup("AverageUsageThreshold"), m_AverageUsageThreshold);
    ReadClockTime(lookup("SnmpTrapReportTime1"), m_SnmpTrapReportTime1);
    ReadClockTime(lookup("SnmpTrapReportTime2"), m_SnmpTrapReportTime2);
}

Settings::Settings()
{
    ReadCustomOptions(Open(m_CustomOptsFile, "CustomOpts.ini"));
    // The file name stays set in m_ConfigFile, which SetPollInterval later writes to.
    ReadPluginKeys(Open(m_ConfigFile, "piVizirAzidodaZevi.ini"));
}

PI::_ERROR_CODE Settings::SetPollInterval(std::int32_t seconds)
{
    // Clamped while still signed: -1 becomes 2, whereas as an unsigned number it would become 255.
    m_PollInterval = std::clamp(seconds, kMinPollInterval, kMaxPollInterval);
    return m_ConfigFile.WriteKeyValue(kPollIntervalKey, std::to_string(m_PollInterval), kWholePlugin, kWholePlugin);
}

}  // namespace ESXI_Vaduderez
