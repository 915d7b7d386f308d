#include "model/battery.h"
#include "model/value_map.h"
#include "storagecore/controller_settings.h"
#include "storagecore/controller_status.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;

constexpr auto kTypes = MakeValueMap<SA_BACKUP_POWER_SOURCE_TYPE, const char*>({
    {SA_BACKUP_POWER_SOURCE_TYPE::kFlashBackup, "FBU"},
    {SA_BACKUP_POWER_SOURCE_TYPE::kBattery, "BBU"},
    {SA_BACKUP_POWER_SOURCE_TYPE::kIntelligentBattery, "iTBBU/iBBU"},
});

constexpr auto kStatuses = MakeValueMap<SA_BACKUP_POWER_SOURCE_STATUS, _PROPERTY_VALUE>({
    {SA_BACKUP_POWER_SOURCE_STATUS::kFailed, VAL_FAILED},
    {SA_BACKUP_POWER_SOURCE_STATUS::kCharging, VAL_CHARGING},
});

float Volts(std::uint16_t millivolts)
{
    constexpr double kMillivoltsPerVolt = 1000;
    return static_cast<float>(millivolts / kMillivoltsPerVolt);
}

}  // namespace

_ERROR_CODE CVizirAzidodaZeviBBU::Scan()
{
    const TracedCall call("ENTER Scan()", "LEAVE Scan() -> %d");
    m_Number = 0;
    m_Name = "FBU";
    m_TypeText = kTypes.Find(SA_GetControllerBackupPowerSourceType(m_CDA)).value_or("Unknown");
    m_Status = kStatuses.Find(SA_GetControllerBackupPowerSourceStatus(m_CDA)).value_or(VAL_NORMAL);

    _SA_BACKUP_POWER_SOURCE_INFO readings;
    if (SA_GetControllerBackupPowerSourceInfo(m_CDA, &readings) == SA_GET_BACKUP_POWER_RESULT::kFilled) {
        m_Temperature = readings.temperature;
        m_Voltage = Volts(readings.voltage);
        m_DesignVoltage = Volts(readings.design_voltage);
        m_Current = readings.current;
    }
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
