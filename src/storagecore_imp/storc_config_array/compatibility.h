// Which drives may serve together in one array. The caller holds `cda_lock`.
#pragma once

#include <optional>

#include "storc_config_controller/editable_records.h"

/// The bits of a compatibility mask. Each is cleared when the drives differ in that respect.
namespace drive_compat {
inline constexpr std::uint8_t kRotation = 0x1;
inline constexpr std::uint8_t kMedia = 0x2;
inline constexpr std::uint8_t kInterface = 0x4;
inline constexpr std::uint8_t kBlockSize = 0x8;
inline constexpr std::uint8_t kConnectorKind = 0x10;  ///< Whether they are on a boot connector.
inline constexpr std::uint8_t kAll = 0xFF;
}  // namespace drive_compat

/// Compares the drive with one that has the given SA_GetPhysicalDriveBasicInfo, logical block size and connector.
std::uint8_t __SA_PhysicalDriveCompat(PCDA cda, std::uint16_t pd_number, std::uint32_t basic_info,
                                      std::uint64_t block_size, bool on_boot_connector);
std::uint8_t __SA_PhysicalDriveCompatWithArrayDrive(PCDA cda, std::uint16_t array_pd_number, std::uint16_t pd_number);
/// Any drive suits an array without data drives.
std::uint8_t CompatibilityWithArray(PCDA cda, const EDITABLE_ARRAY& array, std::uint16_t pd_number);

/// The answers of one check to a drive that is unlike the others.
template <class Reason>
struct CompatibilityRefusals {
    Reason block_size;
    Reason connector_kind;
    Reason drive_type;

    std::optional<Reason> For(std::uint8_t mask) const
    {
        if (mask == drive_compat::kAll) return std::nullopt;
        if ((mask & drive_compat::kBlockSize) == 0) return block_size;
        return (mask & drive_compat::kConnectorKind) == 0 ? connector_kind : drive_type;
    }
};

template <class Reason>
CompatibilityRefusals(Reason, Reason, Reason) -> CompatibilityRefusals<Reason>;

/// The kinds of self-encrypting drive. Those of several drives are ORed.
namespace sed_type {
inline constexpr std::uint8_t kNone = 0x1;
inline constexpr std::uint8_t kFirstKind = 0x2;
inline constexpr std::uint8_t kSecondKind = 0x4;

constexpr bool IsEncrypting(std::uint8_t types) { return (types & (kFirstKind | kSecondKind)) != 0; }
constexpr bool IsMixed(std::uint8_t types) { return (types & (types - 1)) != 0; }
}  // namespace sed_type

/// Takes a result of SA_GetPhysicalDriveEncryptionInfo.
std::uint8_t _SA_GetPhysicalDriveArraySEDType(std::uint32_t encryption_info);
std::uint8_t SedTypeOf(PCDA cda, std::uint16_t pd_number);
/// Of the data drives and the spares.
std::uint8_t _SA_GetEditableArrayCommonSEDType(PCDA cda, const EDITABLE_ARRAY& array);

enum class SedCompatibility : std::uint8_t { kCompatible = 0, kTypeDiffers = 1, kNotUsable = 2 };

/// `controller_status` is a result of SA_GetControllerSEDEncryptionStatus. Every drive is compatible while the
/// controller does not manage self-encrypting drives.
SedCompatibility SedCompatibilityOf(PCDA cda, std::uint16_t pd_number, std::uint8_t array_sed_type,
                                    std::uint64_t controller_status);

bool _SA_IsSSDArray(PCDA cda, std::uint16_t array_number);
/// An SSD that is not on a boot connector.
bool SuitsLuCache(PCDA cda, std::uint16_t pd_number);
inline constexpr std::uint16_t kLuCacheBlockSize = 512;

bool IsOnBootConnector(PCDA cda, std::uint16_t pd_number);
std::uint64_t LogicalBlockSizeOf(PCDA cda, std::uint16_t pd_number);
