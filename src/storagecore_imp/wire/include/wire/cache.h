// The controller's own cache and its backup power.
#pragma once

#include "wire/record.h"

namespace wire {

/// The state of the flash-backed cache module. The meaning of the values is the module's own.
struct GREEN_BACKUP_STATUS : Record<16> {
    static constexpr U8<0> first_byte{};
    static constexpr U16<1> first_word{};
    static constexpr U32<3> first_dword{};
    static constexpr U32<7> second_dword{};
    static constexpr U8<11> second_byte{};
    static constexpr U8<12> third_byte{};
    static constexpr U16<13> second_word{};
    static constexpr U8<15> fourth_byte{};
};

/// Reply to SENSE CACHE with index 0, and the data of SET CACHE. Sizes count units of 2^size_shift.
struct CACHE_CONFIG_STATUS : Record<512> {
    static constexpr U32<16> dwTotalStructureLength{};  ///< also the length of a write
    static constexpr U32<24> dwFixedStructureLength{};  ///< tells which of the later fields exist

    // Which logical drives use the cache. A set bit means that the drive does not.
    static constexpr U32<0> uncached_drives{};  ///< drives 0 to 31, where there is no bitmap
    static constexpr Flag<8> no_drive_cached{};
    static constexpr U16<9> uncached_bitmap_offset{};  ///< 0: no bitmap
    static constexpr U16<20> uncached_bitmap_bits{};

    // Sizes
    static constexpr U16<4> read_size{};
    static constexpr U16<6> write_size{};
    static constexpr U16<38> total_size{};
    static constexpr Flag<210> cache_present{};
    static constexpr Bits<217, 0, 5> size_shift{};
    static constexpr U16<218> non_battery_backed_size{};
    static constexpr U8<226> read_percent{};
    static constexpr Bit<32, 31> has_previous_ratio{};
    static constexpr U16<269> previous_read_size{};
    static constexpr U16<271> previous_write_size{};

    // Settings
    static constexpr Bit<15, 1> no_battery_write_cache_disabled{};
    static constexpr Bit<15, 2> wait_for_cache_room{};
    static constexpr Bit<230, 2> supports_wait_for_cache_room{};

    // State
    static constexpr U32<32> status_flags{};
    static constexpr Bit<32, 0> enabled{};
    static constexpr Bit<32, 1> temporarily_disabled{};
    static constexpr Bit<32, 2> permanently_disabled{};
    static constexpr Bit<32, 3> first_warning{};
    static constexpr Bit<32, 4> second_warning{};
    static constexpr Bit<32, 17> third_warning{};
    static constexpr Bit<32, 19> incompatible_module{};
    static constexpr U16<36> error_code{};  ///< why the cache is disabled
    static constexpr Bit<250, 0> holds_data{};

    // Backup power. The maps have one bit per source.
    static constexpr U16<40> backup_source_count{};
    static constexpr U16<42> charged_backup_sources{};
    static constexpr U16<208> failed_backup_sources{};
    static constexpr U16<228> present_backup_sources{};
    static constexpr Field<GREEN_BACKUP_STATUS, 232> green_backup{};
    static constexpr U8<256> backup_source_type{};

    /// The status flags that report an error of any other kind.
    static constexpr std::uint32_t kOtherErrorFlags = 0x7FF4EFE0;
};

/// Reply to SENSE BACKUP POWER.
struct BACKUP_POWER_SOURCE : Record<512> {
    static constexpr U16<0> summary{};
    static constexpr Array<std::uint16_t, 2, 8> readings{};  ///< all of those below
    static constexpr U16<2> first_value{};
    static constexpr U16<4> design_voltage{};
    static constexpr Field<std::int16_t, 6> temperature{};
    static constexpr U16<8> voltage{};
    static constexpr Field<std::int16_t, 10> current{};
    static constexpr Array<std::uint16_t, 12, 3> further_values{};
};

}  // namespace wire
