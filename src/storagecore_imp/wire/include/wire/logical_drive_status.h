// What a logical drive is called, and how it is doing.
#pragma once

#include "unconfirmed_values.h"
#include "wire/device_map.h"
#include "wire/states.h"

namespace wire {

/// Reply to IDENTIFY LOGICAL DRIVE.
struct IDENTIFY_LOGICAL_DRIVE : Record<118> {
    static constexpr U16<6> cylinders{};
    static constexpr U8<8> heads{};
    static constexpr U8<20> sectors_per_track{};
    static constexpr Bytes<30, 64> sVolumeLabel{};  ///< any byte may occur, also in the middle
    static constexpr Bytes<102, 16> bPage83Identifier{};
};

/// Reply to SENSE LOGICAL DRIVE STATUS. It may be longer than this record.
struct LOGICAL_DRIVE_STATUS : Record<3265> {
    static constexpr U32<1020> dwTotalStructureLength{};
    static constexpr U32<1044> dwFixedStructureLength{};  ///< tells whether volatile_key_flags and sed_flags exist

    static constexpr Field<LogicalDriveStatus, 0> status{};
    static constexpr U16<5> missing_drive_count{};
    static constexpr U32<421> blocks_left_32{};  ///< 0xFFFFFFFF: see blocks_left_64
    static constexpr U64<988> blocks_left_64{};
    static constexpr Flag<535> media_exchanged{};  ///< ACCEPT MEDIA EXCHANGE enables the failed drive
    static constexpr Flag<537> resumable{};        ///< RESUME LOGICAL DRIVE enables the failed drive
    static constexpr Bit<538, 7> erasing{};

    // Drives
    static constexpr U16<1018> map_bits{};  ///< the length of each map, and of the progress table
    static constexpr MapField<1004> failed_drives{};
    static constexpr MapField<unconfirmed::kRebuildMapPointerOffset> rebuilding_drives{};
    static constexpr Bytes<unconfirmed::kShortRebuildMapOffset, kShortMapBytes> short_rebuilding_drives{};
    static constexpr MapField<1008> spares_in_use{};
    static constexpr U8<unconfirmed::kShortRebuildingDriveOffset> short_rebuilding_drive{};  ///< 0xFF: none
    static constexpr U16<unconfirmed::kRebuildingDriveOffset> rebuilding_drive{};            ///< 0xFFFF: none
    /// Where the table with one percentage byte per device lies; 0: no table.
    static constexpr U16<unconfirmed::kRebuildProgressPointerOffset> rebuild_progress_offset{};

    // Encryption
    static constexpr U8<unconfirmed::kEncryptionFlagsOffset> encryption_flags{};
    static constexpr Bit<unconfirmed::kEncryptionFlagsOffset, 0> encrypted{};
    static constexpr U8<1051> volatile_key_flags{};
    static constexpr Bit<1051, 0> volatile_keys{};
    static constexpr Bit<1051, 1> volatile_key_backup{};
    static constexpr Bits<1051, 2, 3> volatile_key_state{};
    static constexpr U8<unconfirmed::kSedFlagsOffset> sed_flags{};
    static constexpr Bit<unconfirmed::kSedFlagsOffset, 0> sed_encrypted{};
    static constexpr Bit<unconfirmed::kSedFlagsOffset, 1> sed_operation_pending{};
};

}  // namespace wire
