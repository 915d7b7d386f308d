// What a drive and its LUNs are called.
#include <algorithm>

#include "storagecore/physical_drive.h"
#include "storc_cda_main/cached.h"
#include "storc_common/text_result.h"
#include "syscore/debug.h"

using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

#define SIZE_OF_FIELD(field) "sizeof(((PhysicalDriveRecord*)0)->identify_physical_drive_buffer." #field ")"

constexpr TextRule kModelRule{
    kMinGetPhysicalDriveModelBufferLength,
    {"drive_model_buffer != NULL", "Destination for pd model NULL"},
    {"buffer_size > " SIZE_OF_FIELD(sFullLengthDeviceModel), "Destination for pd model not large enough"}};
constexpr TextRule kVendorRule{
    kMinGetPhysicalDriveVendorIDBufferLength,
    {"vendor_buffer != NULL", "Destination for pd vendor NULL"},
    {"buffer_size >= kMinGetPhysicalDriveVendorIDBufferLength", "Destination for pd vendor not large enough"}};
constexpr TextRule kProductRule{
    kMinGetPhysicalDriveProductIDBufferLength,
    {"product_buffer != NULL", "Destination for pd product NULL"},
    {"buffer_size >= kMinGetPhysicalDriveProductIDBufferLength", "Destination for pd product not large enough"}};
constexpr TextRule kSerialNumberRule{
    kMinGetPhysicalDriveSerialNumberBufferLength,
    {"serial_number_buffer != NULL", "Destination for pd s/n NULL"},
    {"buffer_size > " SIZE_OF_FIELD(sDriveSerialNumber), "Destination for pd s/n not large enough"}};
constexpr TextRule kFirmwareRule{
    kMinGetPhysicalDriveFirmwareVersionBufferLength,
    {"firmware_version_buffer != NULL", "Destination for pd fw version NULL"},
    {"buffer_size > " SIZE_OF_FIELD(sDriveFirmwareRevision), "Destination for pd fw version not large enough"}};
constexpr TextRule kMinFirmwareRule{
    kMinGetPhysicalDriveFirmwareVersionBufferLength,
    {"min_firmware_version_buffer != NULL", "Destination for pd minimum fw version NULL"},
    {"buffer_size > " SIZE_OF_FIELD(sMinimumGoodFirmwareRevision),
     "Destination for pd minimum fw version not large enough"}};
constexpr TextRule kUniqueIdRule{kMinGetPhysicalDriveUniqueVolumeIDBufferLength,
                                 {"volume_id_buffer != NULL", "Destination for pd unique volume ID NULL"},
                                 {"buffer_size >= kMinGetPhysicalDriveUniqueVolumeIDBufferLength",
                                  "Destination for pd unique volume ID not large enough"}};
constexpr TextRule kBootIdRule{kUniqueIdRule.minimum_size,
                               kUniqueIdRule.null,
                               {"buffer_size > 2*" SIZE_OF_FIELD(bDeviceUniqueID), kUniqueIdRule.too_small.message}};

/// The length of a SAS address, and so of the shortest WWID and the shortest unique id.
constexpr std::size_t kShortIdLength = 8;

template <class Field>
void AppendField(TextResult text, PCDA cda, std::uint16_t pd_number, Field field)
{
    if (text) text.AppendTrimmed(CachedDriveIdentify(cda, pd_number).ValueOr(field, {}));
}

wire::ByteSpan SignificantWwid(wire::ByteSpan wwid)
{
    while (wwid.size() > kShortIdLength && wwid.back() == 0) wwid = wwid.first(wwid.size() - 1);
    return wwid;
}

wire::ByteSpan SignificantUniqueId(wire::ByteSpan id, bool nvme)
{
    const auto second_half_is = [id](std::uint8_t filler) {
        return std::ranges::all_of(id.subspan(kShortIdLength), [filler](std::uint8_t byte) { return byte == filler; });
    };
    return nvme && !second_half_is(0) && !second_half_is(' ') ? id : id.first(kShortIdLength);
}

bool IsNvme(PCDA cda, std::uint16_t pd_number)
{
    return (SA_GetPhysicalDriveBasicInfo(cda, pd_number) & pd_info::kNvme) != 0;
}

/// The header and `entries` zeroed entries in one block.
_SA_PHYSICAL_DRIVE_LUN_INFO* AllocateLunInfo(std::size_t entries)
{
    static_assert(sizeof(_SA_PHYSICAL_DRIVE_LUN_INFO) % alignof(_SA_PHYSICAL_DRIVE_LUN) == 0);
    void* block = _SA_malloc(sizeof(_SA_PHYSICAL_DRIVE_LUN_INFO) + entries * sizeof(_SA_PHYSICAL_DRIVE_LUN));
    if (!block) return nullptr;
    auto* info = new (block) _SA_PHYSICAL_DRIVE_LUN_INFO{};
    info->luns = reinterpret_cast<_SA_PHYSICAL_DRIVE_LUN*>(info + 1);
    std::uninitialized_value_construct_n(info->luns, entries);
    return info;
}

}  // namespace

char* SA_GetPhysicalDriveModel(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    AppendField({buffer, size, kModelRule}, cda, pd_number, Identify::sFullLengthDeviceModel);
    return buffer;
}

char* SA_GetPhysicalDriveVendorID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    AppendField({buffer, size, kVendorRule}, cda, pd_number, Identify::vendor_id);
    return buffer;
}

char* SA_GetPhysicalDriveProductID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    AppendField({buffer, size, kProductRule}, cda, pd_number, Identify::product_id);
    return buffer;
}

char* SA_GetPhysicalDriveSerialNumber(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    AppendField({buffer, size, kSerialNumberRule}, cda, pd_number, Identify::sDriveSerialNumber);
    return buffer;
}

char* SA_GetPhysicalDriveFirmwareVersion(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    AppendField({buffer, size, kFirmwareRule}, cda, pd_number, Identify::sDriveFirmwareRevision);
    return buffer;
}

char* SA_GetPhysicalDriveMinFirmwareVersion(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    AppendField({buffer, size, kMinFirmwareRule}, cda, pd_number, Identify::sMinimumGoodFirmwareRevision);
    return buffer;
}

char* SA_GetPhysicalDriveUniqueVolumeID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kUniqueIdRule);
    if (!text) return buffer;
    if (const auto identify = CachedDriveIdentify(cda, pd_number)) {
        text.AppendHex(SignificantUniqueId(identify->get(Identify::bDeviceUniqueID), IsNvme(cda, pd_number)));
    }
    return buffer;
}

char* SA_GetPhysicalDriveBootVolumeID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kBootIdRule);
    if (text) text.AppendHex(CachedDriveIdentify(cda, pd_number).ValueOr(Identify::bDeviceUniqueID, {}));
    return buffer;
}

char* SA_GetPhysicalDriveWWID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size, bool as_text)
{
    SA_ASSERT(buffer, "wwid_buffer != NULL", "Destination for pd WWID NULL");
    TextResult text(buffer, size);
    if (!text) return buffer;
    const auto drive = FindModelledDrive(cda, pd_number);
    if (!drive) return buffer;

    const wire::ByteSpan wwid = drive->identify_physical_drive_buffer.get(Identify::bWWID);
    if (as_text) {
        const wire::ByteSpan significant = SignificantWwid(wwid);
        SA_ASSERT(size > 2 * significant.size(), "buffer_size > 2 * wwid_member_size",
                  "Destination for pd WWID (hex string) not large enough");
        text.AppendHex(significant);
    } else {
        SA_ASSERT(size >= wwid.size(), "buffer_size >= " SIZE_OF_FIELD(bWWID),
                  "Destination for pd WWID (binary) may not be large enough");
        wire::MutableView(buffer, size).assign(wwid);
    }
    return buffer;
}

SA_GET_LUN_INFO SA_GetPhysicalDriveLunInfo(PCDA cda, std::uint16_t pd_number, _SA_PHYSICAL_DRIVE_LUN_INFO** lun_info)
{
    using enum SA_GET_LUN_INFO;
    if (!lun_info) return kNullArgument;
    *lun_info = nullptr;
    const auto drive = FindDrive(cda, pd_number);
    if (!drive) return kNoSuchDrive;

    const Identify& identify = drive->identify_physical_drive_buffer;
    const std::size_t luns = std::max<std::size_t>(identify.get(Identify::lun_count), 1);
    _SA_PHYSICAL_DRIVE_LUN_INFO* info = AllocateLunInfo(luns);
    if (!info) return kOutOfMemory;

    const bool nvme = IsNvme(cda, pd_number);
    const auto add = [&](std::size_t lun, wire::ByteSpan wwid, wire::ByteSpan unique_id, std::uint64_t blocks) {
        _SA_PHYSICAL_DRIVE_LUN& entry = info->luns[lun];
        entry.lun = static_cast<std::uint8_t>(lun);
        std::ranges::copy(wwid, entry.wwid.begin());
        TextResult(entry.wwid_text, sizeof entry.wwid_text).AppendHex(SignificantWwid(wwid));
        TextResult(entry.unique_volume_id, sizeof entry.unique_volume_id)
            .AppendHex(SignificantUniqueId(unique_id, nvme));
        entry.size_blocks = blocks;
        entry.size_bytes = blocks * identify.get(Identify::block_size);
        ++info->lun_count;
    };

    add(0, identify.get(Identify::bWWID), identify.get(Identify::bDeviceUniqueID), drive->total_blocks);
    for (std::size_t lun = 1; lun <= drive->extra_luns.size(); ++lun) {
        const ExtraLun& extra = drive->extra_luns[lun - 1];
        if (extra.valid) add(lun, extra.wwid, extra.unique_id, extra.total_blocks);
    }
    *lun_info = info;
    return kSuccess;
}
