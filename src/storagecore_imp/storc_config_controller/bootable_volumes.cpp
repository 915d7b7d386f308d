// Choosing, at once, the volumes that the controller boots from.
#include "storagecore/controller_operations.h"
#include "storagecore/controller_status.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive.h"
#include "storc_cda_main/cached.h"
#include "storc_config_controller/boot_volumes.h"
#include "storc_config_controller/logical_drive_writes.h"

using enum SA_BOOT_DEVICE_TYPE;

namespace {

BootVolumeIdentifier ToIdentifier(wire::ByteSpan bytes)
{
    BootVolumeIdentifier identifier{};
    wire::MutableView(identifier).assign(bytes);
    return identifier;
}

std::optional<BootVolumeIdentifier> IdentifierOf(PCDA cda, SA_BOOT_DEVICE_TYPE type, std::uint16_t number)
{
    if (type == kLogicalDrive) {
        const auto reply = CachedLogicalDriveIdentify(cda, number);
        if (reply) return ToIdentifier(reply->get(wire::IDENTIFY_LOGICAL_DRIVE::bPage83Identifier));
    } else if (type == kPhysicalDrive) {
        const auto reply = CachedDriveIdentify(cda, number);
        if (reply) return ToIdentifier(reply->get(wire::IDENTIFY_PHYSICAL_DRIVE::bDeviceUniqueID));
    } else if (const auto volume = FindRemoteVolume(cda, number)) {
        return volume->device_unique_id;
    }
    return std::nullopt;
}

}  // namespace

SA_CAN_SET_BOOTABLE_VOLUME SA_CanSetBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, SA_BOOT_DEVICE_TYPE type,
                                                   std::uint16_t number)
{
    using enum SA_CAN_SET_BOOTABLE_VOLUME;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!SupportsBootVolumes(cda)) return kNotSupported;
    if (!IsValid(precedence)) return kInvalidPrecedence;
    switch (type) {
        case kLogicalDrive: return __SA_CheckBootLogicalDrive(cda, number) ? kAllowed : kLogicalDriveUnfit;
        case kPhysicalDrive:
            if (!SA_ControllerSupportsMixedMode(cda)) return kInvalidType;
            return __SA_CheckBootPhysicalDrive(cda, number) ? kAllowed : kPhysicalDriveUnfit;
        case kRemoteVolume: return __SA_CheckBootRemoteVolume(cda, number) ? kAllowed : kRemoteVolumeUnfit;
    }
    return kInvalidType;
}

bool SA_DoSetBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, SA_BOOT_DEVICE_TYPE type, std::uint16_t number)
{
    const CdaLock lock(cda);
    if (SA_CanSetBootableVolume(cda, precedence, type, number) != SA_CAN_SET_BOOTABLE_VOLUME::kAllowed) return false;
    const auto identifier = IdentifierOf(cda, type, number);
    return identifier && __SA_SetBootableVolume(cda, precedence, *identifier);
}

SA_CAN_CLEAR_BOOTABLE_VOLUME SA_CanClearBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence)
{
    using enum SA_CAN_CLEAR_BOOTABLE_VOLUME;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!SupportsBootVolumes(cda)) return kNotSupported;
    return IsValid(precedence) ? kAllowed : kInvalidPrecedence;
}

bool SA_DoClearBootableVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence)
{
    const CdaLock lock(cda);
    return SA_CanClearBootableVolume(cda, precedence) == SA_CAN_CLEAR_BOOTABLE_VOLUME::kAllowed &&
           __SA_SetBootableVolume(cda, precedence, {});
}

bool _SA_ClearBootVolume(PCDA cda, SA_BOOT_DEVICE_TYPE type, std::uint16_t number)
{
    // That number would match every boot volume of another type.
    if (number == kInvalidNumber) return true;
    const CdaLock lock(cda);
    const auto precedence = BootPrecedenceOf(cda, type, number);
    return !precedence || SA_DoClearBootableVolume(cda, *precedence);
}
