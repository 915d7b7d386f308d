// Finding drives, and what a drive belongs to.
#include <string_view>

#include "storagecore/controller.h"
#include "storagecore/features.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storc_cda_main/cached.h"
#include "storc_prop_controller/inventory.h"
#include "syscore/debug.h"
#include "syscore/descriptor_list.h"

namespace {

using BootVolumeId = std::array<char, kBootVolumeIDSize>;

constexpr std::string_view kBlankBootVolumeId = "00000000000000000000000000000000";

BootVolumeId BootVolumeIdOf(PCDA cda, std::uint16_t pd_number)
{
    BootVolumeId id;
    SA_GetPhysicalDriveBootVolumeID(cda, pd_number, id.data(), id.size());
    return id;
}

/// For a drive that the controller left out of its list of all devices.
void AttachOwnDescriptor(CDA& cda, std::uint16_t pd_number)
{
    const syscore::OwnedDescriptorList list(SC_CreatePhysicalDriveDescriptorList(cda.descriptor.get(), &pd_number, 1));
    if (!list.empty()) cda.pd_record_list[pd_number].descriptor.reset(SC_CopyDeviceDescriptor(*list.begin()));
}

}  // namespace

std::uint16_t SA_EnumerateControllerPhysicalDrives(PCDA cda, std::uint16_t previous)
{
    const auto model = CachedArrayModel(cda);
    if (!model) return kInvalidPDNumber;
    return NextNumber(previous, DeviceNumberLimit(cda),
                      [&](std::uint16_t pd_number) { return model->pd_record_list[pd_number].is_drive; });
}

std::uint16_t SA_EnumerateControllerBootablePhysicalDrives(PCDA cda, std::uint16_t previous)
{
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsMixedMode(cda)) return kInvalidPDNumber;
    return Enumerate(SA_EnumerateControllerPhysicalDrives, cda)
        .Find([cda](std::uint16_t pd_number) { return __SA_CheckBootPhysicalDrive(cda, pd_number); }, previous);
}

bool __SA_CheckBootPhysicalDrive(PCDA cda, std::uint16_t pd_number)
{
    // Only the low bit of the severity is asked for, which a minor and a failed drive share.
    constexpr std::uint32_t kBootable = pd_status::kExposedToOs | ToUnderlying(SA_DRIVE_SEVERITY::kMinor);
    if (pd_number == kInvalidPDNumber) return false;
    const CdaLock lock(cda);
    return (SA_GetPhysicalDriveStatusInfo(cda, pd_number) & (kBootable | pd_status::kErasing)) == kBootable &&
           BootVolumeIdOf(cda, pd_number).data() != kBlankBootVolumeId;
}

std::uint8_t SA_GetPhysicalDriveBootPriority(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    if (!__SA_CheckBootPhysicalDrive(cda, pd_number)) return 0;
    return BootPriorityOf(cda, BootVolumeIdOf(cda, pd_number).data());
}

std::uint16_t SA_GetPhysicalDriveArray(PCDA cda, std::uint16_t pd_number)
{
    const auto model = CachedArrayModel(cda);
    if (!model || pd_number >= DeviceNumberLimit(cda)) return kInvalidArrayNumber;

    std::uint16_t first = kInvalidArrayNumber;
    for (std::uint16_t number = 0; number < model->array_count; ++number) {
        const ArrayRecord& array = model->array_record_list[number];
        // A shared spare stays listed in every array that it guarded, but holds the data of only one.
        if (array.activated_spares.Has(pd_number)) return number;
        if (array.data_drives.Has(pd_number) || array.spare_drives.Has(pd_number)) first = std::min(first, number);
    }
    return first;
}

const DeviceDescriptor* SA_GetPhysicalDriveDescriptor(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    const DeviceDescriptor* descriptor = nullptr;
    if (lock && pd_number < kMaxPhysicalDrivesSupported) {
        const syscore::OwnedDescriptor& attached = cda->pd_record_list[pd_number].descriptor;
        if (!SA_RequestPhysicalDriveDescriptors(cda) || !attached) AttachOwnDescriptor(*cda, pd_number);
        descriptor = attached.get();
    }
    SA_ASSERT(descriptor, "pd_descriptor != NULL", "Unable to get descriptor for pd number: %d", pd_number);
    return descriptor;
}
