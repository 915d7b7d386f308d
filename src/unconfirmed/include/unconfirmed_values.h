// The values that only a real controller or a real ESXi host can confirm. The simulated controller is built on the same
// values, so no test can show that one of them is wrong: check each before the first run on hardware.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace unconfirmed {

// Driver interface

/// The reverse-domain identifier under which both drivers register their management APIs; a CMake setting.
inline constexpr char kDriverVendor[32] = KEST_DRIVER_VENDOR;

// Logical drives

/// Offsets in LOGICAL_DRIVE_STATUS.
inline constexpr std::size_t kShortRebuildMapOffset = 811;       ///< the 128-bit map of drives that wait for a rebuild
inline constexpr std::size_t kShortRebuildingDriveOffset = 987;  ///< the drive being rebuilt, as a byte
inline constexpr std::size_t kRebuildingDriveOffset = 1002;      ///< the drive being rebuilt, as a u16
inline constexpr std::size_t kRebuildMapPointerOffset = 1006;    ///< the offset of the extended rebuild map
inline constexpr std::size_t kRebuildProgressPointerOffset = 1016;  ///< the offset of the per-drive progress table
inline constexpr std::size_t kEncryptionFlagsOffset = 1026;         ///< the byte of controller-encryption flags
inline constexpr std::size_t kSedFlagsOffset = 1056;                ///< the byte of self-encrypting-drive flags

/// Offsets in LU_CACHE_RAM_INFO, and in each of its entries.
inline constexpr std::size_t kLuCacheRamBytesOffset = 3;  ///< the two u32 amounts of memory
inline constexpr std::size_t kLuCacheLimitsOffset = 11;   ///< the entries of the algorithms 0 to 3
inline constexpr std::size_t kLuCacheLimitsSize = 7;
inline constexpr std::size_t kLuCacheBytesPerLineOffset = 0;
inline constexpr std::size_t kLuCacheReservedBytesOffset = 1;
inline constexpr std::size_t kLuCacheLinesExponentOffset = 5;
inline constexpr std::size_t kLuCacheDataLinesExponentOffset = 6;

// Physical drives, ports and enclosures

/// Where the allowed discovery protocols of connector 0, and the allowed link widths, lie in the row of feature pages.
inline constexpr std::size_t kAllowedProtocolsOffset = 183;
inline constexpr std::size_t kAllowedLinkWidthsOffset = 200;

/// The 80 characters without which the controller refuses the full reset of a drive's MNP statistics.
inline constexpr char kMnpResetSignature[81] =
    "RESET THE MONITOR AND PERFORMANCE STATISTICS OF THIS DRIVE TO THE FACTORY STATE.";

// Controller

/// The bit that offers rapid initialization for levels without parity.
inline constexpr unsigned kFeatureNonParityRapidInitializationBit = 3;    ///< of feature-page byte 55
inline constexpr unsigned kIdentifyNonParityRapidInitializationBit = 24;  ///< of the IDENTIFY CONTROLLER u32 at 268

/// The target of CLEAR CONFIGURATION that stands for all logical drives.
inline constexpr std::uint32_t kClearAllTarget = 0xFFFFFFFF;

// Encryption

/// The recovery question that marks an express set-up. It is no secret, but every tool that manages the controller
/// must use the same 255 characters.
inline constexpr char kExpressModeMarker[256] =
    "This controller was set up for encryption in express mode. Its password, its master k"
    "ey and the answer to this question were drawn at random and are not kept, so there is"
    " nothing to recover. To leave express mode, clear the encryption configuration first.";

// Adapter models

/// The PCI subsystem device ids of the two product families whose adapters are displayed under the family's name.
inline constexpr std::array<std::uint16_t, 2> kHbaFamilySubsystemIDs{0x1101, 0x1102};
inline constexpr std::array<std::uint16_t, 5> kRaidFamilySubsystemIDs{0x1201, 0x1202, 0x1203, 0x1204, 0x1205};

/// The one model that reports failed encryption hardware because it has none. The host is spared that event.
inline constexpr std::uint16_t kSubsystemIDWithoutEncryption = kHbaFamilySubsystemIDs[0];

}  // namespace unconfirmed
