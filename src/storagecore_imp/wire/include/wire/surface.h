// The controller's background checks: the surface scan, and the monitoring and performance (MNP) analysis.
#pragma once

#include <optional>

#include "wire/record.h"
#include "wire/states.h"

namespace wire {

/// A table with one `Entry` per logical drive, which lies where the u32 at `Pointer` says. A pointer of 0 means that
/// there is no table. As a plain field it is the pointer itself.
template <std::size_t Pointer, class Entry>
struct TableField : U32<Pointer> {
    static constexpr Field<Entry, 0> entry{};

    /// The bytes of one entry; empty unless the table exists and the whole entry lies inside the reply.
    template <class Byte>
    static BasicView<Byte> Locate(BasicView<Byte> reply, std::size_t index)
    {
        const std::size_t position = reply.get(U32<Pointer>{});
        const auto bytes = reply.sub(position + index * sizeof(Entry), sizeof(Entry));
        return position != 0 && bytes.holds(entry) ? bytes : BasicView<Byte>{};
    }

    static std::optional<Entry> Read(View reply, std::size_t index)
    {
        const View bytes = Locate(reply, index);
        return bytes.empty() ? std::nullopt : std::optional<Entry>(bytes.get(entry));
    }

    static void Write(MutableView reply, std::size_t index, const Entry& value)
    {
        Locate(reply, index).set(entry, value);
    }
};

/// When a logical drive's last pass ended.
struct SURFACE_PASS_DATE : Record<4> {
    static constexpr U8<0> day{};
    static constexpr U8<1> month{};
    static constexpr U16<2> year{};
};

/// Reply to SENSE SURFACE STATUS. It may be longer than this record.
struct SURFACE_STATUS : Record<6904> {
    static constexpr U32<1422> dwTotalStructureLength{};
    static constexpr U32<1430> dwFixedStructureLength{};  ///< tells whether initialization_percents exists

    static constexpr U32<100> scan_priority{};  ///< the idle delay, 0 (off) to 300
    static constexpr U8<1446> max_parallel_scans{};
    static constexpr U8<1447> parallel_scans{};

    static constexpr U16<1390> initializing_drive{};
    static constexpr U8<1392> initializing_drive_percent{};

    static constexpr U16<1426> table_entries{};
    static constexpr TableField<1394, std::uint16_t> status_words{};
    static constexpr TableField<1398, std::uint32_t> pass_durations{};
    static constexpr TableField<1442, std::uint8_t> initialization_percents{};
    static constexpr TableField<1458, SURFACE_PASS_DATE> pass_dates{};
    static constexpr TableField<1462, std::uint32_t> pass_times{};
};

/// The data of SET SURFACE DELAY.
struct SURFACE_DELAY : Record<512> {
    static constexpr U16<0> scan_priority{};
    static constexpr U8<2> parallel_scans{};
};

/// Reply to SENSE MNP STATUS.
struct MNP_STATUS : Record<16> {
    static constexpr U16<4> analysis_delay{};  ///< the lower half of a u32, of which no more is ever used
};

/// The data of SET MNP DELAY.
struct MNP_DELAY : Record<512> {
    static constexpr U16<0> analysis_delay{};
};

}  // namespace wire
