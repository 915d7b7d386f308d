#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pi/config_file.h"
#include "vekx/system_time.h"

namespace ESXI_Vaduderez {

/// The configured values. One that is missing or is not a number keeps its default.
struct SettingValues {
    static constexpr std::int32_t kMinPollInterval = 2;
    static constexpr std::int32_t kMaxPollInterval = 255;

    /// Gives the text stored under a key, or the empty text.
    using Lookup = std::function<std::string(const char* key)>;

    void ReadPluginKeys(const Lookup& lookup);
    void ReadCustomOptions(const Lookup& lookup);

    /// In seconds. It is only published: the worker's period does not follow it.
    std::uint32_t m_PollInterval = 30;
    std::uint32_t m_WearLevelThreshold = 95;
    std::uint32_t m_ReservedCellsThreshold = 10;
    std::uint32_t m_AverageUsageThreshold = 60;
    VEKX::CSystemDate m_SnmpTrapReportTime1{.m_Hour = 11};
    VEKX::CSystemDate m_SnmpTrapReportTime2{.m_Hour = 23};
};

/// The values of the plug-in's two configuration files.
class Settings : public SettingValues {
public:
    Settings();

    /// Clamps the interval, takes it over and writes it to the file. Gives the result of the write.
    PI::_ERROR_CODE SetPollInterval(std::int32_t seconds);

private:
    PI::CConfigFile m_ConfigFile;
    PI::CConfigFile m_CustomOptsFile;
};

}  // namespace ESXI_Vaduderez
