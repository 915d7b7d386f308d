// The properties of a logical drive, and of the volumes that other controllers own. What cannot be read is 0 unless
// stated; a number is then kInvalidNumber, and a text is empty.
#pragma once

#include "storagecore/types.h"

// The smallest buffers that the text getters fill.
inline constexpr std::size_t kMinVolumeLabelBufferLength = 65;
inline constexpr std::size_t kMinUniqueVolumeIDBufferLength = 33;

/// The parts of SA_GetLogicalDriveRAIDInfo.
namespace raid_info {
constexpr std::uint32_t Pack(SA_RAID_LEVEL level, std::uint8_t parity_groups)
{
    return ToUnderlying(level) | parity_groups << 8U;
}
constexpr SA_RAID_LEVEL Level(std::uint32_t info) { return static_cast<SA_RAID_LEVEL>(info & 0xFF); }
/// 0 at a level without parity groups.
constexpr std::uint8_t ParityGroups(std::uint32_t info) { return info >> 8 & 0xFF; }
}  // namespace raid_info

/// The parts of SA_GetLogicalDriveBasicInfo.
namespace ld_info {
constexpr std::uint32_t Pack(SA_VOLUME_KIND kind, SA_ACCELERATOR accelerator)
{
    return ToUnderlying(kind) | ToUnderlying(accelerator) << 4U;
}
constexpr SA_VOLUME_KIND Kind(std::uint32_t info) { return static_cast<SA_VOLUME_KIND>(info & 0xF); }
constexpr SA_ACCELERATOR Accelerator(std::uint32_t info) { return static_cast<SA_ACCELERATOR>(info >> 4 & 0x7); }
}  // namespace ld_info

/// The parts of SA_GetLogicalDriveGeometry.
namespace ld_geometry {
constexpr std::uint32_t Pack(std::uint32_t cylinders, std::uint32_t heads, std::uint32_t sectors_per_track)
{
    return cylinders << 16 | heads << 8 | sectors_per_track;
}
constexpr std::uint16_t Cylinders(std::uint32_t geometry) { return static_cast<std::uint16_t>(geometry >> 16); }
constexpr std::uint8_t Heads(std::uint32_t geometry) { return geometry >> 8 & 0xFF; }
constexpr std::uint8_t SectorsPerTrack(std::uint32_t geometry) { return geometry & 0xFF; }
}  // namespace ld_geometry

enum class SA_LOGICAL_DRIVE_SIZE_TYPE : std::uint8_t {
    kBlocks = 0,
    kBytes = 1,
    kStripBlocks = 2,
    kStripBytes = 3,
    kFullStripeBlocks = 4,  ///< The data strips of one parity group.
    kFullStripeBytes = 5,
    kBlockSize = 16,  ///< As is every value without a name.
};

SC_BEGIN_INTERFACE

bool SA_IsLogicalDrivePresent(PCDA cda, std::uint16_t ld_number);
std::uint16_t SA_EnumerateControllerLogicalDrives(PCDA cda, std::uint16_t previous);
/// Counts in the order in which the logical drives lie on the array.
std::uint16_t SA_GetArrayLogicalDriveNumberFromIndex(PCDA cda, std::uint16_t array_number, std::uint16_t index);
std::uint16_t SA_GetLogicalDriveArray(PCDA cda, std::uint16_t ld_number);
/// The other half of a split mirror.
std::uint16_t SA_GetLogicalDriveSplitMirrorNumber(PCDA cda, std::uint16_t ld_number);

/// See raid_info.
std::uint32_t SA_GetLogicalDriveRAIDInfo(PCDA cda, std::uint16_t ld_number);
/// See ld_info.
std::uint32_t SA_GetLogicalDriveBasicInfo(PCDA cda, std::uint16_t ld_number);
std::uint64_t SA_GetLogicalDriveSize(PCDA cda, std::uint16_t ld_number, SA_LOGICAL_DRIVE_SIZE_TYPE type);
/// See ld_geometry.
std::uint32_t SA_GetLogicalDriveGeometry(PCDA cda, std::uint16_t ld_number);

/// 32 hexadecimal digits. Returns the buffer.
char* SA_GetLogicalDriveUniqueVolumeID(PCDA cda, std::uint16_t ld_number, char* buffer, std::size_t size);
/// Not trimmed; an unprintable byte inside the label reads as a blank. Returns the buffer.
char* SA_GetLogicalDriveVolumeLabel(PCDA cda, std::uint16_t ld_number, char* buffer, std::size_t size);

// Booting

std::uint16_t SA_EnumerateControllerBootableLogicalDrives(PCDA cda, std::uint16_t previous);
bool __SA_CheckBootLogicalDrive(PCDA cda, std::uint16_t ld_number);
/// Bit 0: the primary boot volume. Bit 1: the secondary one.
std::uint8_t SA_GetLogicalDriveBootPriority(PCDA cda, std::uint16_t ld_number);

// Remote volumes, numbered from 0

std::uint16_t SA_GetControllerRemoteVolumeCount(PCDA cda);
bool __SA_CheckBootRemoteVolume(PCDA cda, std::uint16_t volume_number);
/// 32 hexadecimal digits. Returns the buffer.
char* SA_GetRemoteVolumeUniqueID(PCDA cda, std::uint16_t volume_number, char* buffer, std::size_t size);

SC_END_INTERFACE
