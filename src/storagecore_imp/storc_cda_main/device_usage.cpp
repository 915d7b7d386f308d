// The array model's view of each physical device: whether it is there, and what it is used for.
#include "storagecore/controller_settings.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/port.h"
#include "storc_cda_main/internal.h"

using enum SA_PHYSICAL_DRIVE_USAGE;
using wire::IDENTIFY_CONTROLLER;
using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

/// What the drives outside the arrays are good for depends on these.
struct ControllerModes {
    bool raid;
    bool hba;
    bool mixed;
    bool hba_pending;
};

SA_PHYSICAL_DRIVE_USAGE SpareUsage(const CDA& cda, const ArrayRecord& array, std::uint16_t number)
{
    const LogicalDriveRecord& last = cda.ld_record_list[array.logical_drives().back()];
    if (last.configuration.get(wire::LOGICAL_DRIVE_CONFIG::auto_replace_spares)) return kAutoReplaceSpare;

    // A dedicated spare may be shared, and may have taken over in an earlier array.
    const bool activated = array.activated_spares.Has(number) || cda.pd_record_list[number].usage == kActivatedSpare;
    return activated ? kActivatedSpare : kDedicatedSpare;
}

bool HbaModePendingOnItsConnector(CDA& cda, std::uint16_t number)
{
    const std::uint16_t connector = SA_GetConnectorIndexOfPhysicalDrive(&cda, number);
    return connector != kInvalidConnectorIndex && SA_ConnectorPendingModeIsHBA(&cda, connector);
}

SA_PHYSICAL_DRIVE_USAGE UsageOutsideArrays(CDA& cda, std::uint16_t number, const ControllerModes& modes)
{
    if (!_SA_IsPhysicalDriveSupportedForConfig(&cda, number)) return kNotConfigurable;
    if (modes.hba) return kHba;
    if (modes.raid) return modes.hba_pending ? kTransientUnassigned : kUnassigned;
    if (!modes.mixed) return kNone;

    switch (
        SA_CONNECTOR_MODE{cda.pd_record_list[number].identify_physical_drive_buffer.get(Identify::connector_mode)}) {
        case SA_CONNECTOR_MODE::kRaid:
        case SA_CONNECTOR_MODE::kMixed:
            return modes.hba_pending || HbaModePendingOnItsConnector(cda, number) ? kTransientUnassigned : kUnassigned;
        case SA_CONNECTOR_MODE::kHba: return kHba;
        default: return kNone;
    }
}

DeviceSet DevicesInEnclosures(CDA& cda)
{
    DeviceSet devices;
    for (std::uint16_t number = 0; number < kMaxStorageEnclosuresSupported; ++number) {
        devices |= FindEnclosure(&cda, number).ValueOr(&StorageEnclosureRecord::devices, {});
    }
    return devices;
}

/// A drive that is cabled straight to the controller reports box 0.
bool IsAttachedDirectly(CDA& cda, std::uint16_t number)
{
    return CachedDriveIdentify(&cda, number).ValueOr(Identify::box_number, wire::kNoNumber) == 0;
}

/// A device that is not listed as a drive and still has a medium is the host's to use.
void SurveyOtherDevice(CDA& cda, std::uint16_t number)
{
    PhysicalDriveRecord& device = cda.pd_record_list[number];
    device.is_other_device = true;
    const auto identify = CachedDriveIdentify(&cda, number);
    if (identify && identify->get(Identify::rotational_speed) != 0 && identify->get(Identify::block_size) != 0) {
        device.listed_present = true;
        if (device.usage == kNone) device.usage = kHba;
    }
}

}  // namespace

void AssignUsageOfMembers(CDA& cda, const ArrayRecord& array)
{
    const DeviceSet data_drives = (array.data_drives | array.failed_drives).Without(array.spare_drives);
    for (const std::uint16_t number : data_drives) {
        cda.pd_record_list[number].usage = array.kind == SA_VOLUME_KIND::kLuCache ? kLuCacheData : kData;
    }
    for (const std::uint16_t number : array.spare_drives) {
        if (CachedDrive(&cda, number)) cda.pd_record_list[number].usage = SpareUsage(cda, array, number);
    }
    for (const std::uint16_t number : array.transient_drives.Without(data_drives | array.spare_drives)) {
        if (CachedDrive(&cda, number)) cda.pd_record_list[number].usage = kTransientData;
    }
}

void SurveyDevices(CDA& cda)
{
    const ControllerModes modes{.raid = SA_ControllerCurrentModeIsRAID(&cda),
                                .hba = SA_ControllerCurrentModeIsHBA(&cda),
                                .mixed = SA_ControllerCurrentModeIsMixed(&cda),
                                .hba_pending = SA_ControllerPendingModeIsHBA(&cda)};
    const std::uint16_t limit = DeviceNumberLimit(&cda);
    const wire::View identify = cda.identify_controller_buffer.view();
    const DeviceSet listed = IDENTIFY_CONTROLLER::drives_present.Read(identify, limit);
    const DeviceSet others = IDENTIFY_CONTROLLER::other_devices_present.Read(identify, limit);
    const DeviceSet enclosed = DevicesInEnclosures(cda);

    for (const std::uint16_t number : (listed | enclosed).Below(limit)) {
        PhysicalDriveRecord& drive = cda.pd_record_list[number];
        drive.attached = enclosed.Has(number) || IsAttachedDirectly(cda, number);
        drive.listed_present = listed.Has(number);
        drive.is_drive = true;  // Identifying it for the first time takes this back if it proves to be none.
        if (CachedDrive(&cda, number) && drive.usage == kNone) drive.usage = UsageOutsideArrays(cda, number, modes);
    }
    for (const std::uint16_t number : others.Without(listed | enclosed).Below(limit)) SurveyOtherDevice(cda, number);
}
