// Planning where the logical drives of an array lie. A check validates a plan, and its change applies the same plan.
#pragma once

#include "storagecore/editable_array.h"
#include "storc_config_controller/editable_records.h"

constexpr std::uint64_t SubtractOrZero(std::uint64_t from, std::uint64_t part) { return from > part ? from - part : 0; }

/// A copy of an editable array and of its logical drives.
struct ArrayLayout {
    enum class Problem : std::uint8_t { kNone, kBadParityGroupMode, kInvalidRaidLevel };

    EDITABLE_ARRAY array;
    std::array<EDITABLE_LOGICAL_DRIVE, kMaxLogicalDrivesSupported> slots{};  ///< In the order of their offsets.
    std::size_t first_affected = 0;
    std::size_t affected_count = 0;
    Problem problem = Problem::kNone;  ///< With a problem the plan is unfinished.

    std::span<EDITABLE_LOGICAL_DRIVE> Drives() { return {slots.data(), array.logical_drive_count}; }
    std::span<const EDITABLE_LOGICAL_DRIVE> Drives() const { return {slots.data(), array.logical_drive_count}; }
    /// The drives whose place or shape the plan has set.
    std::span<const EDITABLE_LOGICAL_DRIVE> Affected() const
    {
        return Drives().subspan(first_affected, affected_count);
    }

    /// The position in Drives(); their count for a drive that is not there.
    std::size_t PositionOf(std::uint16_t ld_number) const;
    /// Where a further logical drive would start.
    std::uint64_t NextOffset() const;
    /// What is left on each data drive from there on.
    std::uint64_t FreeBlocksPerDrive() const;
    /// Whether every affected drive ends within the data drives.
    bool Fits() const;
    bool AffectsExistingDrives() const;
    /// How many places in the controller's queue the plan needs on top of those that are taken.
    std::size_t FurtherTransformations() const;
};

/// Whether its level and parity groups tell how many blocks it needs.
bool IsSizable(const EDITABLE_LOGICAL_DRIVE& drive);
std::uint16_t UsableDrives(const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive);

// The plans are pure functions.

/// `changed` is one of the drives with another level, strip or size. The drives behind it follow its end.
ArrayLayout PlanReshaping(ArrayLayout layout, const EDITABLE_LOGICAL_DRIVE& changed);
/// `drive` comes to lie behind the others.
ArrayLayout PlanArrival(ArrayLayout layout, EDITABLE_LOGICAL_DRIVE drive);
/// The drives behind it close up.
ArrayLayout PlanDeparture(ArrayLayout layout, std::uint16_t ld_number);
/// `array` is the same array with more or fewer data drives. All logical drives are laid out anew from block 0.
ArrayLayout PlanRestriping(ArrayLayout layout, const EDITABLE_ARRAY& array, SA_PARITY_GROUP_MODE mode,
                           bool supports_raid6);
/// `array` is the same array with as many data drives. Every logical drive keeps its blocks.
ArrayLayout PlanReplacement(ArrayLayout layout, const EDITABLE_ARRAY& array);

// The caller of these holds `cda_lock`.

/// The array as it is staged, with no drive affected.
ArrayLayout StagedLayout(PCDA cda, const EDITABLE_ARRAY& array);
/// Stages the plan, and queues the transformations that it amounts to.
void ApplyLayout(PCDA cda, const ArrayLayout& layout);
