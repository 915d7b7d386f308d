// Matching the volumes that the operating system sees with the controller's logical and physical drives.
#include "storagecore/logical_drive.h"
#include "storagecore/physical_device_commands.h"
#include "storagecore/physical_drive.h"
#include "storc_cda_main/internal.h"
#include "storc_common/text_result.h"
#include "syscore/debug.h"
#include "syscore/descriptor_list.h"
#include "wire/scsi.h"

namespace {

constexpr char kBinaryId = 'B';
constexpr char kTextId = 'S';

struct SerialNumberPage : wire::Record<44> {
    static constexpr wire::Text<4, 40> serial_number{};
};

/// What a drive can be recognized by.
struct DriveNames {
    char model[kMinGetPhysicalDriveModelBufferLength]{};
    char serial_number[kMinGetPhysicalDriveSerialNumberBufferLength]{};
    SerialNumberPage vpd;
    char wwid[kWWIDTextBufferLength]{};
    syscore::Owned<_SA_PHYSICAL_DRIVE_LUN_INFO> luns;  ///< In place of the WWID, for a multi-LUN drive.
};

DriveNames NamesOf(PCDA cda, std::uint16_t number)
{
    DriveNames names;
    if (!SA_PhysicalDriveVPDPage(cda, number, wire::kUnitSerialNumberPage, names.vpd.data(), names.vpd.size())) {
        names.vpd.clear();
    }
    SA_GetPhysicalDriveModel(cda, number, names.model, sizeof names.model);
    SA_GetPhysicalDriveSerialNumber(cda, number, names.serial_number, sizeof names.serial_number);
    if ((SA_GetPhysicalDriveBasicInfo(cda, number) & pd_info::kMultiLun) != 0) {
        _SA_PHYSICAL_DRIVE_LUN_INFO* luns = nullptr;
        SA_GetPhysicalDriveLunInfo(cda, number, &luns);
        names.luns.reset(luns);
    } else {
        SA_GetPhysicalDriveWWID(cda, number, names.wwid, sizeof names.wwid, true);
    }
    return names;
}

/// An id that could not be read must not match a volume that has none.
template <std::size_t Size>
bool HasId(const DeviceDescriptor* volume, const char (&id)[Size])
{
    return id[0] != '\0' && __SA_CheckStorageVolumeUniqueIdMatch(volume, id, Size);
}

bool HasModelAndSerialNumber(const DeviceDescriptor* volume, const DriveNames& drive)
{
    char model[sizeof drive.model]{};
    char serial_number[sizeof drive.serial_number]{};
    SC_GetDeviceSystemProperty(volume, kDevicePropertyVolumeLongText, model, sizeof model - 1);
    SC_GetDeviceSystemProperty(volume, kDevicePropertyVolumeShortText, serial_number, sizeof serial_number - 1);

    const auto is_serial_number = [&](std::string_view text) { return !text.empty() && text == serial_number; };
    return model[0] != '\0' && std::string_view(drive.model).find(model) != std::string_view::npos &&
           (is_serial_number(drive.serial_number) ||
            is_serial_number(Trimmed(drive.vpd.get(SerialNumberPage::serial_number))));
}

bool BelongsTo(const DeviceDescriptor* volume, const DriveNames& drive)
{
    if (HasModelAndSerialNumber(volume, drive)) return true;
    if (!drive.luns) return HasId(volume, drive.wwid);
    return std::ranges::all_of(std::span(drive.luns->luns, drive.luns->lun_count),
                               [&](const _SA_PHYSICAL_DRIVE_LUN& lun) { return HasId(volume, lun.wwid_text); });
}

}  // namespace

bool __SA_CheckStorageVolumeUniqueIdMatch(const DeviceDescriptor* volume, const char* unique_id, std::uint16_t size)
{
    const std::uint16_t length = SC_GetDeviceSystemPropertySize(volume, kDevicePropertyUniqueID);
    if (length == 0) return unique_id[0] == '\0';
    if (!SA_ASSERT(size >= length, "unique_vol_id_buffer_size >= sv_descriptor_unique_id_size",
                   "Destination for storage volume unique ID not large enough")) {
        return false;
    }

    const Reply record(length);
    const syscore::OwnedArray<char> buffer(size);
    if (!record || !buffer) return false;
    SC_GetDeviceSystemProperty(volume, kDevicePropertyUniqueID, record.data(), length);

    const wire::View id = record.view().sub(1);
    TextResult text(buffer.data(), size);
    switch (record[0]) {
        case kBinaryId: text.AppendHex(id.sub(0, (size - 1) / 2).bytes()); break;
        case kTextId: text.Append({reinterpret_cast<const char*>(id.data()), id.size()}); break;
        default: SC_LOG_ERROR("Unsupported StorageVolume unique id format\n"); return false;
    }
    return std::string_view(buffer.data()) == unique_id;
}

DeviceDescriptorList* SA_RequestStorageVolumeDescriptorList(PCDA /*cda*/)
{
    return SC_CreateStorageVolumeDeviceDescriptorList();
}

DeviceDescriptor* SA_RequestStorageVolumeDescriptorForLogicalDrive(PCDA cda, const DeviceDescriptorList* list,
                                                                   std::uint16_t ld_number)
{
    if (!list) return nullptr;
    char id[kMinUniqueVolumeIDBufferLength];
    SA_GetLogicalDriveUniqueVolumeID(cda, ld_number, id, sizeof id);
    for (const DeviceListNode* node = list->first; node; node = node->next) {
        if (HasId(node->descriptor, id)) return SC_CopyDeviceDescriptor(node->descriptor);
    }
    return nullptr;
}

DeviceDescriptor** SA_RequestStorageVolumeDescriptorForPhysicalDrive(PCDA cda, const DeviceDescriptorList* list,
                                                                     std::uint16_t pd_number, std::uint16_t* count)
{
    if (!count) return nullptr;
    *count = 0;
    const CdaLock lock(cda);
    syscore::OwnedArray<DeviceDescriptor*> copies(kMaxPhysicalDriveLunsSupported);
    if (!lock || !list || !copies) return nullptr;

    const DriveNames drive = NamesOf(cda, pd_number);
    for (const DeviceListNode* node = list->first; node && *count < copies.size(); node = node->next) {
        if (!BelongsTo(node->descriptor, drive)) continue;
        if (DeviceDescriptor* copy = SC_CopyDeviceDescriptor(node->descriptor)) copies[(*count)++] = copy;
    }
    return *count > 0 ? copies.release() : nullptr;
}
