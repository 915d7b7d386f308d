// A drive's temperature, wear, carrier and sanitize lock, and its maker's own data.
#include "storagecore/features.h"
#include "storagecore/physical_drive.h"
#include "storc_cda_main/bmic.h"
#include "storc_cda_main/cached.h"
#include "wire/drive_commands.h"

using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

constexpr std::uint16_t kFullyUtilized = 100;
constexpr std::uint16_t kHundredthsPerPercent = 100;

/// By the controller's state. 0 is kept for a state that is not known.
constexpr std::array<std::uint8_t, 3> kCarrierAuthentication{3, 1, 2};

/// The controller's state in which a carrier tells its version.
constexpr std::uint8_t kCarrierStateWithVersion = 1;

}  // namespace

std::uint8_t SA_GetPhysicalDriveCurrentTemperature(PCDA cda, std::uint16_t pd_number)
{
    return CachedDriveIdentify(cda, pd_number).ValueOr(Identify::current_temperature, 0);
}

std::uint8_t SA_GetPhysicalDriveMaximumTemperature(PCDA cda, std::uint16_t pd_number)
{
    return CachedDriveIdentify(cda, pd_number).ValueOr(Identify::maximum_temperature, 0);
}

std::uint8_t SA_GetPhysicalDriveTemperatureThreshold(PCDA cda, std::uint16_t pd_number)
{
    return CachedDriveIdentify(cda, pd_number).ValueOr(Identify::temperature_threshold, kUnknownTemperatureThreshold);
}

std::uint32_t SA_GetPhysicalDriveTemperatureInfo(PCDA cda, std::uint16_t pd_number)
{
    Identify identify;
    if (pd_number >= kMaxPhysicalDrivesSupported || !SA_GetIdentifyPhysicalDriveBuffer(cda, pd_number, &identify)) {
        return 0;
    }
    return temperature_info::Pack(identify.get(Identify::current_temperature),
                                  identify.get(Identify::maximum_temperature));
}

std::uint16_t SA_GetPhysicalDrivePowerOnHours(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    return identify && _SA_PhysicalDriveSupportsWearGauge(cda, pd_number) ? identify->get(Identify::power_on_hours) : 0;
}

std::uint16_t SA_GetPhysicalDriveUtilization(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify || !_SA_PhysicalDriveSupportsWearGauge(cda, pd_number)) return kUnknownUtilization;
    if (identify->get(Identify::endurance_exhausted)) return kFullyUtilized;
    return identify->get(Identify::endurance_used) / kHundredthsPerPercent;
}

std::uint8_t SA_GetPhysicalDriveCarrierAuthentication(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify || !SA_ControllerSupportsCarrierAuthentication(cda)) return 0;
    const std::uint8_t state = identify->get(Identify::carrier_authentication);
    return state < kCarrierAuthentication.size() ? kCarrierAuthentication[state] : 0;
}

std::uint8_t SA_GetPhysicalDriveCarrierApplicationVersion(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify || identify->get(Identify::carrier_authentication) != kCarrierStateWithVersion) return 0;
    return identify->get(Identify::carrier_application_version);
}

std::uint8_t SA_GetPhysicalDriveSanitizeLock(PCDA cda, std::uint16_t pd_number)
{
    const auto drive = FindDrive(cda, pd_number);
    if (!drive || SA_ControllerSupportsSanitizeLock(cda) == 0) return kUnknownDriveSanitizeLock;
    return drive->identify_physical_drive_buffer.get(Identify::sanitize_lock);
}

std::uint8_t* SA_GetPhysicalDriveOEMExtendedData(PCDA cda, std::uint16_t pd_number, std::uint8_t* oem_id)
{
    if (!oem_id) return nullptr;
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify || !SA_PhysicalDriveSupportsOEMExtendedDriveData(cda, pd_number)) return nullptr;

    const std::uint8_t oem = identify->get(Identify::oem_id);
    const BmicCommand command{wire::Bmic::kSenseDriveOemData, wire::DeviceIndex(pd_number, oem),
                              wire::DeviceDrive(pd_number)};
    Reply data(wire::DRIVE_OEM_DATA::kSize);
    if (!data || !BmicRead(cda, command, data.view())) return nullptr;
    *oem_id = oem;
    return data.release();
}
