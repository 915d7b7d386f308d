// The names of logical drives and remote volumes, and their part in booting.
#include "storc_common/text_result.h"
#include "storc_prop_controller/inventory.h"
#include "storc_prop_logicaldrive/common.h"

namespace {

using Identify = wire::IDENTIFY_LOGICAL_DRIVE;

constexpr TextRule kLabelRule{
    kMinVolumeLabelBufferLength,
    {"volume_label_buffer != NULL", "Destination for ld volume label NULL"},
    {"buffer_size > sizeof(((LogicalDriveRecord*)0)->identify_logical_drive_buffer.sVolumeLabel)",
     "Destination for ld volume label not large enough"},
};

constexpr TextRule kVolumeIdRule{
    kMinUniqueVolumeIDBufferLength,
    {"volume_id_buffer != NULL", "Destination for ld unique volume ID NULL"},
    {"buffer_size > 2*sizeof(((PIDENTIFY_LOGICAL_DRIVE)0)->bPage83Identifier)",
     "Destination for ld unique volume ID not large enough"},
};

constexpr TextRule kRemoteVolumeIdRule{
    kMinUniqueVolumeIDBufferLength,
    {"volume_id_buffer != NULL", "Destination for remote volume unique ID NULL"},
    {"buffer_size > 2*sizeof(((RemoteVolumeRecord*)0)->device_unique_id)",
     "Destination for remote volume unique volume ID not large enough"},
};

/// The identify data of a drive that is present.
Locked<Identify> FindIdentify(PCDA cda, std::uint16_t ld_number)
{
    return {cda, [&] {
                return FindLogicalDrive(cda, ld_number) ? CachedLogicalDriveIdentify(cda, ld_number).get() : nullptr;
            }};
}

bool IsBootable(SA_LOGICAL_DRIVE_STATUS status)
{
    using enum wire::LogicalDriveStatus;
    constexpr std::array kUnbootable{
        kFailed,  kNotConfigured, kWrongDriveReplaced, kDriveBadlyConnected, kNotYetAvailable, kScsiIdConflict,
        kEjected, kErasing};
    return std::ranges::count(kUnbootable, status) == 0;
}

}  // namespace

char* SA_GetLogicalDriveVolumeLabel(PCDA cda, std::uint16_t ld_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kLabelRule);
    if (!text) return buffer;

    const auto identify = FindIdentify(cda, ld_number);
    wire::ByteSpan label = identify.ValueOr(Identify::sVolumeLabel, {});
    while (!label.empty() && !IsPrintable(label.back())) label = label.first(label.size() - 1);
    for (const std::uint8_t byte : label) {
        const char character = IsPrintable(byte) ? static_cast<char>(byte) : ' ';
        text.Append({&character, 1});
    }
    return buffer;
}

char* SA_GetLogicalDriveUniqueVolumeID(PCDA cda, std::uint16_t ld_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kVolumeIdRule);
    if (text) text.AppendHex(FindIdentify(cda, ld_number).ValueOr(Identify::bPage83Identifier, {}));
    return buffer;
}

bool __SA_CheckBootLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const SA_VOLUME_KIND kind = LogicalDriveKind(cda, ld_number);
    return (kind == SA_VOLUME_KIND::kData || kind == SA_VOLUME_KIND::kSplitMirrorPrimary) &&
           IsBootable(LogicalDriveStatusCode(cda, ld_number));
}

std::uint16_t SA_EnumerateControllerBootableLogicalDrives(PCDA cda, std::uint16_t previous)
{
    const CdaLock lock(cda);
    return Enumerate(SA_EnumerateControllerLogicalDrives, cda)
        .Find([cda](std::uint16_t number) { return __SA_CheckBootLogicalDrive(cda, number); }, previous);
}

std::uint8_t SA_GetLogicalDriveBootPriority(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    char id[kMinUniqueVolumeIDBufferLength];
    return BootPriorityOf(cda, SA_GetLogicalDriveUniqueVolumeID(cda, ld_number, id, sizeof id));
}

std::uint16_t SA_GetControllerRemoteVolumeCount(PCDA cda)
{
    const auto count = Cached(cda, SA_RequestRemoteVolumeRecords, &CDA::remote_volume_count);
    return count ? *count : 0;
}

bool __SA_CheckBootRemoteVolume(PCDA cda, std::uint16_t volume_number)
{
    const auto volume = FindRemoteVolume(cda, volume_number);
    return volume && volume->device_unique_id.front() != 0;
}

char* SA_GetRemoteVolumeUniqueID(PCDA cda, std::uint16_t volume_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kRemoteVolumeIdRule);
    if (!text) return buffer;
    if (const auto volume = FindRemoteVolume(cda, volume_number)) text.AppendHex(volume->device_unique_id);
    return buffer;
}
