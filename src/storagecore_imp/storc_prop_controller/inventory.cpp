// What a controller holds: connectors, arrays, logical drives, devices and boot volumes.
#include "storc_prop_controller/inventory.h"

#include <array>

#include "storagecore/array.h"
#include "storagecore/controller.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive.h"
#include "storc_cda_main/cached.h"
#include "storc_common/text_result.h"

namespace {

using Identify = wire::IDENTIFY_CONTROLLER;
using Parameters = wire::CONTROLLER_PARAMETERS;
using Subsystem = wire::SENSE_SUBSYSTEM_PARAMETERS;
using BootVolumeID = std::array<char, kBootVolumeIDSize>;

constexpr TextRule kBootVolumeRule{
    kBootVolumeIDSize,
    {"buffer != NULL", "Destination for ctrl boot volume ID NULL"},
    {"buffer_size > 2*sizeof(cda->sense_controller_parameters_buffer.primary_boot_lun)",
     "Destination for ctrl boot volume ID not large enough"},
};

std::uint32_t MaskOf(SA_PHYSICAL_DRIVE_USAGE usage)
{
    using enum SA_PHYSICAL_DRIVE_USAGE;
    switch (usage) {
        case kUnassigned:
        case kTransientUnassigned: return usage_mask::kUnassigned;
        case kData:
        case kTransientData: return usage_mask::kData;
        case kLuCacheData: return usage_mask::kLuCacheData;
        case kAutoReplaceSpare:
        case kDedicatedSpare:
        case kActivatedSpare: return usage_mask::kSpare;
        case kHba: return usage_mask::kHba;
        default: return 0;
    }
}

bool IsListedAsOtherDevice(const Identify& identify, std::uint16_t number)
{
    return Identify::other_devices_present.Locate(identify.view()).test_bit(number);
}

}  // namespace

std::uint16_t SA_GetControllerInternalConnectorCount(PCDA cda)
{
    return CachedSubsystemParameters(cda).ValueOr(Subsystem::bInternalPortCount, 0);
}

std::uint16_t SA_GetControllerExternalConnectorCount(PCDA cda)
{
    return CachedSubsystemParameters(cda).ValueOr(Subsystem::bExternalPortCount, 0);
}

std::uint16_t SA_GetControllerConnectorCounts(PCDA cda)
{
    const auto subsystem = CachedSubsystemParameters(cda);
    return static_cast<std::uint16_t>(subsystem.ValueOr(Subsystem::bInternalPortCount, 0) |
                                      subsystem.ValueOr(Subsystem::bExternalPortCount, 0) << 8);
}

std::uint16_t SA_GetControllerTotalConnectorCount(PCDA cda)
{
    const auto subsystem = CachedSubsystemParameters(cda);
    return static_cast<std::uint16_t>(subsystem.ValueOr(Subsystem::bInternalPortCount, 0) +
                                      subsystem.ValueOr(Subsystem::bExternalPortCount, 0));
}

std::uint16_t SA_GetControllerDataArrayCount(PCDA cda)
{
    return CachedArrayModel(cda).ValueOr(&CDA::data_array_count, 0);
}

std::uint16_t SA_GetControllerCacheArrayCount(PCDA cda)
{
    return CachedArrayModel(cda).ValueOr(&CDA::cache_array_count, 0);
}

std::uint16_t SA_GetControllerOfflineArrayCount(PCDA cda)
{
    return CachedArrayModel(cda).ValueOr(&CDA::offline_array_count, 0);
}

std::uint16_t SA_GetControllerTotalArrayCount(PCDA cda)
{
    const auto model = CachedArrayModel(cda);
    if (!model) return 0;
    return static_cast<std::uint16_t>(model->data_array_count + model->cache_array_count + model->offline_array_count);
}

std::uint16_t SA_GetControllerArrayCount(PCDA cda, std::uint8_t type_mask)
{
    const CdaLock lock(cda);
    return Enumerate(SA_EnumerateArrays, cda, type_mask).Count();
}

std::uint32_t SA_GetControllerLogicalDriveCounts(PCDA cda)
{
    constexpr unsigned kCacheCountShift = 12;
    const auto model = CachedArrayModel(cda);
    return model ? model->data_ld_count | model->cache_ld_count << kCacheCountShift : 0;
}

bool _SA_IsArrayModelComplete(PCDA cda) { return !CachedArrayModel(cda).ValueOr(&CDA::array_model_incomplete, true); }

std::uint16_t SA_GetControllerPhysicalDriveCount(PCDA cda, std::uint32_t mask)
{
    const CdaLock lock(cda);
    return Enumerate(SA_EnumerateControllerPhysicalDrives, cda).CountIf([cda, mask](std::uint16_t number) {
        return mask >= usage_mask::kAll || (mask & MaskOf(cda->pd_record_list[number].usage)) != 0;
    });
}

std::uint16_t SA_GetControllerUnassignedPhysicalDriveCount(PCDA cda)
{
    return SA_GetControllerPhysicalDriveCount(cda, usage_mask::kUnassigned);
}

std::uint16_t SA_GetControllerDataPhysicalDriveCount(PCDA cda)
{
    return SA_GetControllerPhysicalDriveCount(cda, usage_mask::kData);
}

std::uint16_t SA_GetControllerCachePhysicalDriveCount(PCDA cda)
{
    return SA_GetControllerPhysicalDriveCount(cda, usage_mask::kLuCacheData);
}

std::uint16_t SA_GetControllerSparePhysicalDriveCount(PCDA cda)
{
    return SA_GetControllerPhysicalDriveCount(cda, usage_mask::kSpare);
}

std::uint16_t SA_GetControllerHBAPhysicalDriveCount(PCDA cda)
{
    return SA_GetControllerPhysicalDriveCount(cda, usage_mask::kHba);
}

std::uint16_t SA_GetControllerTotalPhysicalDriveCount(PCDA cda)
{
    return SA_GetControllerPhysicalDriveCount(cda, usage_mask::kAll);
}

std::uint16_t SA_GetControllerPhysicalDeviceCount(PCDA cda)
{
    const CdaLock lock(cda);
    return static_cast<std::uint16_t>(SA_GetControllerTotalPhysicalDriveCount(cda) +
                                      Enumerate(SA_EnumerateControllerPhysicalDevices, cda).Count());
}

std::uint16_t SA_EnumerateControllerPhysicalDevices(PCDA cda, std::uint16_t previous)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return kInvalidPDNumber;
    return NextNumber(previous, DeviceNumberLimit(cda),
                      [&](std::uint16_t number) { return IsListedAsOtherDevice(*identify, number); });
}

std::uint16_t SA_EnumerateControllerAllPhysicalDevices(PCDA cda, std::uint16_t previous)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify || !SA_RequestArrayConfigurationInformation(cda)) return kInvalidPDNumber;
    return NextNumber(previous, DeviceNumberLimit(cda), [&](std::uint16_t number) {
        return cda->pd_record_list[number].is_drive || IsListedAsOtherDevice(*identify, number);
    });
}

std::uint16_t NextOtherDevice(PCDA cda, SA_PHYSICAL_DEVICE_TYPE type, std::uint16_t previous)
{
    const auto model = CachedArrayModel(cda);
    if (!model) return kInvalidPDNumber;
    return NextNumber(previous, DeviceNumberLimit(cda), [&](std::uint16_t number) {
        return model->pd_record_list[number].is_other_device && SA_PhysicalDeviceType(cda, number) == type;
    });
}

SA_PHYSICAL_DEVICE_TYPE SA_PhysicalDeviceType(PCDA cda, std::uint16_t number)
{
    using enum wire::DeviceType;
    switch (CachedDriveIdentify(cda, number).ValueOr(wire::IDENTIFY_PHYSICAL_DRIVE::device_type, kNone)) {
        case kSata:
        case kSas:
        case kNvme: return SA_PHYSICAL_DEVICE_TYPE::kDrive;
        case kExpander: return SA_PHYSICAL_DEVICE_TYPE::kExpander;
        case kEnclosureProcessor: return SA_PHYSICAL_DEVICE_TYPE::kEnclosureProcessor;
        case kOtherDevice7: return SA_PHYSICAL_DEVICE_TYPE::kController;
        case kOtherDevice8: return SA_PHYSICAL_DEVICE_TYPE::kOther;
        case kUnknown: return SA_PHYSICAL_DEVICE_TYPE::kUnknown;
        default: return SA_PHYSICAL_DEVICE_TYPE::kNoSuchDevice;
    }
}

char* SA_GetControllerBootVolumeID(PCDA cda, SA_BOOT_PRECEDENCE which, char* buffer, std::size_t size)
{
    const CdaLock lock(cda);
    TextResult text(buffer, size, kBootVolumeRule);
    if (!text || !CachedIdentifyController(cda).ValueOr(Identify::boot_volumes, false)) return buffer;

    const auto parameters = CachedControllerParameters(cda);
    if (which == SA_BOOT_PRECEDENCE::kPrimary) text.AppendHex(parameters.ValueOr(Parameters::primary_boot_lun, {}));
    if (which == SA_BOOT_PRECEDENCE::kSecondary) text.AppendHex(parameters.ValueOr(Parameters::secondary_boot_lun, {}));
    return buffer;
}

std::uint8_t BootPriorityOf(PCDA cda, std::string_view id)
{
    if (id.empty()) return 0;
    std::uint8_t priority = 0;
    for (const SA_BOOT_PRECEDENCE which : {SA_BOOT_PRECEDENCE::kPrimary, SA_BOOT_PRECEDENCE::kSecondary}) {
        BootVolumeID boot_id;
        if (id == SA_GetControllerBootVolumeID(cda, which, boot_id.data(), boot_id.size()))
            priority |= ToUnderlying(which);
    }
    return priority;
}

std::uint16_t SA_GetControllerBootVolumeNumber(PCDA cda, SA_BOOT_PRECEDENCE which, SA_BOOT_DEVICE_TYPE type)
{
    const CdaLock lock(cda);
    BootVolumeID wanted;
    // An empty id would match every device whose own id cannot be read.
    if (*SA_GetControllerBootVolumeID(cda, which, wanted.data(), wanted.size()) == '\0') return kInvalidNumber;

    const auto matches = [&](auto* get_id) {
        return [&, get_id](std::uint16_t number) {
            BootVolumeID id;
            get_id(cda, number, id.data(), id.size());
            return id == wanted;
        };
    };
    switch (type) {
        case SA_BOOT_DEVICE_TYPE::kLogicalDrive:
            return Enumerate(SA_EnumerateControllerBootableLogicalDrives, cda)
                .Find(matches(SA_GetLogicalDriveUniqueVolumeID));
        case SA_BOOT_DEVICE_TYPE::kPhysicalDrive:
            return Enumerate(SA_EnumerateControllerBootablePhysicalDrives, cda)
                .Find(matches(SA_GetPhysicalDriveBootVolumeID));
        case SA_BOOT_DEVICE_TYPE::kRemoteVolume:
            return NextNumber(kInvalidNumber, SA_GetControllerRemoteVolumeCount(cda),
                              matches(SA_GetRemoteVolumeUniqueID));
    }
    return kInvalidNumber;
}
