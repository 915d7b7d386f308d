// How a logical drive is laid out, as the controller reports it and as it is told.
#pragma once

#include "wire/device_map.h"

namespace wire {

/// A 32-bit block count or block number with this value stands for its 64-bit twin.
inline constexpr std::uint32_t kSee64BitField = 0xFFFFFFFF;

enum class FaultTolerance : std::uint16_t { kNone = 0, kMirror = 2, kParity = 3, kDoubleParity = 5, kTripleMirror = 6 };

enum class DriveLayout : std::uint8_t { kPlain = 2, kParityGroups = 7 };

enum class MirrorOperation : std::uint8_t { kNone = 0, kSplit = 1, kJoin = 2, kRollBack = 14 };

/// The translated fixed-disk parameter table. Its bytes add up to 0.
struct DRIVE_PARAMETER_TABLE : Record<16> {
    static constexpr U16<0> cylinders{};
    static constexpr U8<2> heads{};
    static constexpr U16<5> write_precompensation{};
    static constexpr U8<8> control{};
    static constexpr U16<12> landing_zone{};
    static constexpr U8<14> sectors_per_track{};
    static constexpr U8<15> checksum{};
};

/// Reply to SENSE (ORIGINAL) CONFIGURATION, and the data of SET and CHANGE CONFIGURATION and JOIN SPLIT MIRROR.
struct LOGICAL_DRIVE_CONFIG : Record<652> {
    static constexpr U32<256> dwTotalStructureLength{};  ///< also the length of a write
    static constexpr U32<0> signature{};
    static constexpr U8<82> version{};
    static constexpr U8<84> tool_version_major{};
    static constexpr U8<85> tool_version_minor{};
    static constexpr U8<86> tool_id{};
    static constexpr U16<4> compatibility_port{};
    static constexpr U16<62> operating_system{};
    static constexpr U8<71> reserved_for_new_drive{};
    static constexpr U8<72> controller_order{};

    // RAID level
    static constexpr Field<DriveLayout, 6> layout{};
    static constexpr U16<8> controller_data_drive_count{};  ///< of all arrays together
    static constexpr U16<10> data_drive_count{};            ///< 0: the number is unused, or the drive is to be deleted
    static constexpr Field<FaultTolerance, 12> fault_tolerance{};
    static constexpr U16<14> redundant_drive_count{};
    static constexpr U8<29> parity_groups{};
    static constexpr U16<50> strip_size_blocks{};

    // Size and place
    static constexpr U16<24> block_size{};
    static constexpr U32<74> size_blocks_32{};
    static constexpr U64<16> size_blocks_64{};
    static constexpr U32<66> start_block_32{};
    static constexpr U64<234> start_block_64{};
    static constexpr U32<78> blocks_per_drive_32{};
    static constexpr U64<242> blocks_per_drive_64{};
    static constexpr Field<DRIVE_PARAMETER_TABLE, 30> drive_parameters{};
    static constexpr U8<44> sectors_per_track{};  ///< inside drive_parameters

    // Drives
    static constexpr U32<46> drive_map_32{};  ///< superseded, and written as 0
    static constexpr U32<52> spare_map_32{};  ///< superseded, and written as 0
    static constexpr Bytes<98, kShortMapBytes> pbBigDriveAssignmentMap{};
    static constexpr Bytes<114, kShortMapBytes> pbBigSpareAssignmentMap{};
    static constexpr MapField<250, pbBigDriveAssignmentMap.offset> data_drives{};
    static constexpr MapField<252, pbBigSpareAssignmentMap.offset> spare_drives{};
    static constexpr U16<254> drive_order_offset{};                ///< written as 0
    static constexpr U8<131> drive_order_valid{};                  ///< written as 0
    static constexpr U16<260> wMaximumPhysicalDevicesSupported{};  ///< the number of bits in each extended map

    // Settings and state
    static constexpr Bit<26, 0> auto_replace_spares{};
    static constexpr Bit<26, 3> io_bypass{};
    static constexpr Bit<26, 5> io_bypass_advanced_writes{};
    static constexpr Bit<28, 0> rapid_initialization{};
    static constexpr Bit<28, 1> opo_initialization{};
    static constexpr Bit<57, 1> has_original_configuration{};
    static constexpr Bit<57, 4> sed_encryption{};
    static constexpr Bit<73, 1> hidden{};
    static constexpr U8<87> role{};  ///< the next three bits
    static constexpr Bit<87, 0> created_by_tool{};
    static constexpr Bit<87, 1> split_mirror_backup{};
    static constexpr Bit<87, 2> is_lu_cache{};

    // Split mirror
    static constexpr Field<MirrorOperation, 56> mirror_operation{};
    static constexpr U32<58> sibling_signature{};  ///< 0: none
    static constexpr U32<89> split_time{};
    static constexpr U16<232> mirror_partner{};  ///< the other logical drive of a split or a join

    // LU cache
    static constexpr Flag<268> lu_cache_paired{};
    static constexpr Bit<268, 1> lu_cache_active{};
    static constexpr U16<271> lu_cache_partner{};
    static constexpr Bits<273, 0, 3> lu_cache_algorithm{};
    static constexpr Bits<274, 0, 2> lu_cache_write_policy{};

    /// The newest version that this software understands.
    static constexpr std::uint8_t kNewestVersion = 20;
};

/// The data of LABEL LOGICAL DRIVE.
struct LABEL_LOGICAL_DRIVE : Record<512> {
    static constexpr U32<0> marker{};  ///< kMarker
    static constexpr Text<4, 64> label{};

    static constexpr std::uint32_t kMarker = 0xFFFFFFFF;
};

/// Reply to SENSE MIRROR PAIRS; longer with the extended map. A device's entry is its partner in a two-way mirror, and
/// the index of its group at the other levels that have groups.
struct MIRROR_DRIVE_PAIR_INFO : Record<1292> {
    static constexpr U16<512> extended_table_offset{};  ///< without the extended drive map, the table starts the reply
    static constexpr U16<514> wMaximumPhysicalDevicesSupported{};
    static constexpr U32<516> dwTotalStructureLength{};

    /// For a view that starts at the table.
    static constexpr Array<std::uint16_t, 0, kDeviceNumbers> table{};
};

/// Reply to SENSE EXPANSION ABILITY.
struct EXPANSION_ABILITY : Record<118> {
    static constexpr U32<0> capabilities{};
    static constexpr Bit<0, 5> transforms_without_memory{};
    static constexpr U32<4> transformation_memory_kb{};
    static constexpr U32<44> dwTotalStructureLength{};
    static constexpr U32<48> dwFixedStructureLength{};  ///< tells whether queued_transformations exists
    static constexpr U8<53> queued_transformations{};

    bool CanTransform() const { return get(transformation_memory_kb) != 0 || get(transforms_without_memory); }
};

enum class ClearKind : std::uint32_t { kAllLogicalDrives = 1, kDriveMetadata = 2, kNvram = 4 };

/// The data of CLEAR CONFIGURATION.
struct CLEAR_CONFIGURATION : Record<512> {
    static constexpr Field<ClearKind, 0> kind{};
    static constexpr U32<4> target{};  ///< the device number, with kDriveMetadata
};

}  // namespace wire
