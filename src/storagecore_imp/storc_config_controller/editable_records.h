// The records of an editable configuration. Reach them through storc_config_controller/editable.h.
//
// A CRC is taken over their bytes, so they spell out their alignment gaps: no byte may be indeterminate.
#pragma once

#include <array>
#include <span>

#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"
#include "storagecore/editable_configuration.h"
#include "storc_common/flag_set.h"
#include "syscore/memory.h"

template <std::size_t Size>
using AlignmentGap = std::array<std::uint8_t, Size>;

/// The entry of a device that cannot be configured and belongs to no array is all zero.
struct EDITABLE_PHYSICAL_DRIVE {
    SA_PHYSICAL_DRIVE_USAGE usage = SA_PHYSICAL_DRIVE_USAGE::kNone;
    AlignmentGap<1> gap{};
    std::uint16_t physical_block_size = 0;
    std::uint32_t logical_block_size = 0;
    std::uint64_t total_blocks = 0;
    std::uint64_t configurable_blocks = 0;

    bool IsPresent() const { return configurable_blocks != 0; }
};

enum class ArrayFlag : std::uint16_t {
    kNew = 0x1,
    kHasNewLogicalDrive = 0x2,
    kIoBypass = 0x4,
    kSplitMirror = 0x8,  ///< A primary, a backup or an orphan.
    kLuCache = 0x10,
    kOnBootConnector = 0x20,  ///< Such drives do not mix with others.
    kSedEncrypted = 0x40,     ///< One of its logical drives is.
};

/// The bits of SA_GetPhysicalDriveBasicInfo that an array's drives have in common: interface, media and rotation.
inline constexpr std::uint32_t kCommonDriveTypeMask = 0x77F;
inline constexpr std::uint16_t kDefaultBlockSize = 512;

struct EDITABLE_ARRAY {
    FlagSet<ArrayFlag> flags;
    std::uint16_t editable_array_number = kInvalidArrayNumber;  ///< Its index in the list; deletions lower it.
    std::uint32_t common_drive_type = 0;
    std::uint16_t common_block_size = 0;
    std::uint16_t live_array_number = kInvalidArrayNumber;  ///< Its number in the array model; a new array has none.
    std::uint32_t alignment_size_blocks = 0;
    std::uint64_t common_drive_size_blocks = 0;   ///< Of the smallest data drive.
    std::uint64_t offset_to_creatable_space = 0;  ///< The first aligned block behind the existing logical drives.
    std::uint16_t data_drive_count = 0;
    std::uint16_t spare_drive_count = 0;
    std::uint16_t logical_drive_count = 0;
    std::array<std::uint16_t, kMaxPhysicalDrivesPerLogicalDriveSupported> data_drives{};
    std::array<std::uint16_t, kMaxPhysicalDrivesPerLogicalDriveSupported> spare_drives{};
    std::array<std::uint16_t, kMaxLogicalDrivesSupported> logical_drives{};
    std::uint8_t common_sed_type = 0;
    AlignmentGap<1> gap{};

    // The entries in use.
    std::span<const std::uint16_t> DataDrives() const { return {data_drives.data(), data_drive_count}; }
    std::span<const std::uint16_t> SpareDrives() const { return {spare_drives.data(), spare_drive_count}; }
    std::span<const std::uint16_t> LogicalDrives() const { return {logical_drives.data(), logical_drive_count}; }

    bool IsNew() const { return flags.Has(ArrayFlag::kNew); }
};

enum class LogicalDriveFlag : std::uint64_t {
    kLocked = 0x1,  ///< Its settings are final.
    kNew = 0x2,
    kLevelSet = 0x8,
    kExisting = 0x10,
    kStripSet = 0x20,
    kSizeSet = 0x40,
    kOffsetSet = 0x80,
    kPlaced = 0x100,

    // What the commit has to write
    kLabelUnchanged = 0x200,
    kSparesChanged = 0x400,
    kAcceleratorChanged = 0x800,
    kLuCacheChanged = 0x1000,
    kVolatileKeysChanged = 0x2000,
    kEnableSedEncryption = 0x4000,

    // The encryption that is wanted
    kEncrypted = 0x8000,
    kKeepData = 0x10000,
    kEncryptDiscardingData = 0x20000,  ///< Derived, like the transformations.
    kVolatileKeys = 0x40000,
    kVolatileKeyBackup = 0x80000,

    // Its kind; none of them for a data drive
    kLuCache = 0x100000,
    kSplitMirrorPrimary = 0x200000,
    kSplitMirrorBackup = 0x400000,
    kSplitMirrorOrphan = 0x800000,

    // How an existing drive differs from the live one. See _SA_RefreshEditableLogicalDriveTransformationFlags.
    kStartsLater = 0x1000000,
    kStartsEarlier = 0x2000000,
    kResized = 0x4000000,
    kMoved = 0x8000000,  ///< To another array.
    kDrivesReplaced = 0x10000000,
    kDrivesAdded = 0x20000000,    ///< More than were removed.
    kDrivesRemoved = 0x40000000,  ///< More than were added.
    kMigrated = 0x80000000,       ///< To another level, group count or strip size.
    kEncode = 0x1'0000'0000,      ///< To be encrypted, keeping its data.
    kEndsEarlier = 0x2'0000'0000,
    kEndsLater = 0x4'0000'0000,

    kLayoutChange = 0xFF000000,       ///< kStartsLater to kMigrated.
    kTransformation = 0x1'FF00'0000,  ///< Those and kEncode: each such drive takes a place in the controller's queue.
};

inline constexpr auto kEditableLDNewDrive = LogicalDriveFlag::kNew;
inline constexpr auto kEditableLDLUCache = LogicalDriveFlag::kLuCache;
inline constexpr auto kEditableLDTransformation = LogicalDriveFlag::kTransformation;

struct EDITABLE_LOGICAL_DRIVE {
    FlagSet<LogicalDriveFlag> flags;
    std::uint16_t ld_number = kInvalidLDNumber;
    std::uint16_t editable_array_number = kInvalidArrayNumber;
    std::uint16_t lu_cache_ld_number = kInvalidLDNumber;  ///< The cache of a data drive, or the data drive of a cache.
    std::uint8_t lu_cache_policy = 0;
    std::uint8_t lu_cache_algorithm = 0;
    std::uint32_t lu_cache_line_size_blocks = 0;
    SA_RAID_LEVEL RAID_level = SA_RAID_LEVEL::kNotSet;
    std::uint8_t num_parity_groups = 0;
    AlignmentGap<2> gap1{};
    std::uint32_t strip_size_blocks = 0;
    std::uint16_t block_size_bytes = 0;
    AlignmentGap<2> gap2{};
    std::uint64_t physical_drive_offset_block = 0;
    std::uint64_t physical_drive_blocks_per_drive = 0;
    std::uint64_t drive_size_blocks = 0;
    std::uint8_t sectors_per_track = 0;
    SA_ACCELERATOR logical_drive_accelerator = SA_ACCELERATOR::kNotSet;
    std::uint8_t logical_drive_initialization_method = 0;
    std::array<char, 64> logical_drive_label{};  ///< Not terminated when it is full.
    AlignmentGap<5> gap3{};

    bool IsNew() const { return flags.Has(kEditableLDNewDrive); }
    bool IsLocked() const { return flags.Has(LogicalDriveFlag::kLocked); }
    bool IsPlaced() const { return flags.Has(LogicalDriveFlag::kPlaced); }
    bool IsLuCache() const { return flags.Has(kEditableLDLUCache); }
    bool IsTransforming() const { return flags.Has(kEditableLDTransformation); }
    /// The first block behind it on each of its drives.
    std::uint64_t EndBlock() const { return physical_drive_offset_block + physical_drive_blocks_per_drive; }
};

enum class ConfigurationFlag : std::uint32_t {
    // The buffers that the commit has to write
    kWriteParameters = 0x1,
    kWriteSurfaceScan = 0x2,
    kWriteMnpDelay = 0x4,
    kWriteCacheConfiguration = 0x8,
    kWriteSurvivalPowerMode = 0x10,

    // Staged changes of the encryption
    kEncryptionModeChanged = 0x20,
    kCryptoOfficerPasswordStaged = 0x40,
    kUserPasswordStaged = 0x80,
    kMasterKeyStaged = 0x100,
    kPlaintextAllowedChanged = 0x200,
    kVolumeEncryptionChanged = 0x400,  ///< Also when a new logical drive is to stay plaintext.
    kEncryptionToggled = 0x800,
    kFirmwareLockChanged = 0x1000,
    kRecoveryStaged = 0x2000,
    kBootPasswordStaged = 0x4000,
    kBootPasswordStateChanged = 0x8000,
    kVolatileKeysChanged = 0x10000,
    kKeyCacheChanged = 0x20000,

    // The state that the encryption is to have
    kNeedsCryptoOfficer = 0x40000,
    kHasCryptoOfficerPassword = 0x80000,
    kHasMasterKey = 0x100000,
    kPlaintextAllowed = 0x200000,
    kEncryptionOn = 0x400000,  ///< A new logical drive starts encrypted.
    kFirmwareLocked = 0x800000,

    kEncryptionChange = 0x3FFE0,
    kAnyChange = 0x3FFFF,
};

struct EditableBootVolume {
    SA_BOOT_DEVICE_TYPE type = SA_BOOT_DEVICE_TYPE::kLogicalDrive;
    AlignmentGap<1> gap{};
    std::uint16_t dev_number = kInvalidNumber;

    bool operator==(const EditableBootVolume&) const = default;
};

enum class BootVolumeFlag : std::uint8_t { kPrimaryChanged = 0x1, kSecondaryChanged = 0x2 };

/// Sixteen characters and a terminator.
using EncryptionPassword = std::array<char, 17>;

/// The part of an editable configuration that its CRC covers byte for byte.
struct EditableState {
    FlagSet<ConfigurationFlag> flags;

    SA_REBUILD_PRIORITY controller_rebuild_priority{};
    SA_EXPAND_PRIORITY controller_transformation_priority{};
    SA_SPARE_ACTIVATION_MODE controller_spare_activation_mode{};
    AlignmentGap<1> gap1{};
    std::uint32_t controller_write_cache_bypass_threshold = 0;
    SA_SANITIZE_LOCK controller_sanitize_lock{};
    SA_NOTIFY_ON_ANY_BROADCAST controller_notify_on_any_broadcast{};
    EditableBootVolume controller_primary_boot_volume;
    EditableBootVolume controller_secondary_boot_volume;
    FlagSet<BootVolumeFlag> controller_bootable_volume_flags;
    AlignmentGap<1> gap2{};
    std::uint16_t controller_surface_scan_priority = 0;
    std::uint8_t controller_parallel_surface_scan_count = 0;
    std::uint8_t controller_performance_profile = 0;
    SA_SWITCH controller_parity_RAID_DPO{};
    SA_SWITCH controller_RAID6x_IRP{};
    SA_SWITCH controller_inconsistency_event_notification{};
    SA_SWITCH controller_pd_elevator_sort{};
    SA_QUEUE_DEPTH controller_max_drive_request_queue_depth{};
    std::uint8_t controller_fls_setting = 0;
    std::uint16_t controller_mnp_analysis_delay = 0;
    SA_SWITCH controller_survival_mode{};
    SA_SWITCH controller_nbwc{};
    SA_SWITCH controller_wait_for_cache_room{};
    std::uint8_t controller_read_cache_percent = 0;
    /// A byte for each drive type, with two bits for each usage. On a controller without such policies the first byte
    /// is the one SA_DRIVE_WRITE_CACHE_POLICY of all drives.
    std::array<std::uint8_t, kMaxDriveWriteCacheTypes> controller_drive_write_cache_policy{};

    SA_ENCRYPTION_MODE encryption = SA_ENCRYPTION_MODE::kNone;
    EncryptionPassword encryption_crypto_officer_password{};
    EncryptionPassword encryption_user_password{};
    std::array<char, 64> encryption_master_key{};
    std::array<char, 257> encryption_recovery_question{};
    std::array<char, 65> encryption_recovery_answer{};
    SA_BOOT_PASSWORD_STATE encryption_boot_password_state = SA_BOOT_PASSWORD_STATE::kNone;
    std::array<char, 33> encryption_boot_password{};
    /// What withdrawing a staged boot password goes back to.
    SA_BOOT_PASSWORD_STATE state_before_boot_password = SA_BOOT_PASSWORD_STATE::kNone;
    AlignmentGap<2> gap3{};
    std::uint64_t encryption_key_cache = 0;
    std::uint64_t controller_sed_encryption_status = 0;  ///< As it was at the creation.

    std::uint16_t editable_array_count = 0;
    std::uint16_t editable_ld_count = 0;
    std::uint16_t deleted_ld_count = 0;
    std::array<std::uint16_t, kMaxLogicalDrivesSupported> deleted_logical_drives{};
    AlignmentGap<2> gap4{};
    std::array<EDITABLE_PHYSICAL_DRIVE, kMaxPhysicalDrivesSupported> editable_physical_drives{};

    /// The existing drives that were deleted, in that order. A new drive may have taken one of their numbers.
    std::span<const std::uint16_t> DeletedLogicalDrives() const
    {
        return {deleted_logical_drives.data(), deleted_ld_count};
    }
};

struct EDITABLE_CONFIGURATION : EditableState {
    /// Wipes the credentials.
    ~EDITABLE_CONFIGURATION();

    std::uint32_t crc = 0;  ///< Of the state, the arrays and the logical drives as the controller had them.
    std::array<syscore::Owned<EDITABLE_ARRAY>, kMaxArraysSupported> editable_array_list;  ///< Without holes.
    std::array<syscore::Owned<EDITABLE_LOGICAL_DRIVE>, kMaxLogicalDrivesSupported> editable_ld_list;  ///< By number.

    // The login of the running commit
    SA_ENCRYPTION_ROLE commit_role = SA_ENCRYPTION_ROLE::kNone;
    EncryptionPassword commit_password{};
};

static_assert(std::has_unique_object_representations_v<EditableState>);
static_assert(std::has_unique_object_representations_v<EDITABLE_ARRAY>);
static_assert(std::has_unique_object_representations_v<EDITABLE_LOGICAL_DRIVE>);
