#pragma once

#include "wire/identify_controller.h"

namespace wire {

/// Reply to SENSE CONTROLLER PARAMETERS, and the data of SET CONTROLLER PARAMETERS.
struct CONTROLLER_PARAMETERS : Record<340> {
    static constexpr U32<188> dwTotalStructureLength{};  ///< also the length of a write

    static constexpr Bit<5, 2> irp_disabled{};
    static constexpr Bit<5, 3> dpo_disabled{};
    static constexpr Bit<5, 4> inconsistency_event_notification{};
    static constexpr U16<6> queue_depth{};  ///< 2, 4, 8, 16 or 32; anything else is automatic
    static constexpr Flag<10> elevator_sort{};
    static constexpr U8<14> rebuild_priority{};  ///< 0 to kHighestPriority
    static constexpr U8<15> expand_priority{};   ///< 0 to kHighestPriority
    static constexpr Bit<123, 2> mixed_mode_pending{};
    static constexpr Bit<123, 3> hba_mode_pending{};
    static constexpr Bit<125, 0> drive_write_cache{};
    static constexpr Bit<125, 7> predictive_spare_activation{};
    static constexpr Bytes<156, 16> primary_boot_lun{};
    static constexpr Bytes<172, 16> secondary_boot_lun{};
    static constexpr Bit<200, 14> notify_on_any_broadcast{};
    static constexpr Bit<200, 16> event_log_keeps_newest{};
    static constexpr U16<204> fls_setting{};
    static constexpr Array<OperatingMode, 207, 16> pending_connector_modes{};  ///< by connector number
    static constexpr U8<223> os_bootable_drive_count{};
    static constexpr U32<224> write_cache_bypass_threshold{};

    static constexpr U32<228> clock_century{};
    static constexpr U32<232> clock_year{};   ///< within the century
    static constexpr U32<236> clock_month{};  ///< 1 to 12
    static constexpr U32<240> clock_day{};
    static constexpr U32<244> clock_hour{};
    static constexpr U32<248> clock_minute{};
    static constexpr U32<252> clock_second{};

    static constexpr Bits<279, 0, 4> current_sanitize_lock{};
    static constexpr Bits<279, 4, 4> pending_sanitize_lock{};
    /// By drive type. Each byte holds two bits per usage: configured, unconfigured, HBA.
    static constexpr Array<std::uint8_t, 280, 6> drive_write_cache_policies{};
    static constexpr U16<286> expander_minimum_scan_duration{};
    static constexpr U16<288> expander_maximum_scan_duration{};
    static constexpr U8<290> current_pcie_ordering{};  ///< 0 strict, 1 relaxed
    static constexpr U8<291> pending_pcie_ordering{};

    static constexpr std::uint8_t kHighestPriority = 118;
};

}  // namespace wire
