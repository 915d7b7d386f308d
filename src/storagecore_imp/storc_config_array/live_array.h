// What the operations that change a live array at once have in common. The caller holds `cda_lock`.
#pragma once

#include "storagecore/controller.h"
#include "storagecore/editable_array.h"
#include "storc_config_array/conditions.h"
#include "storc_config_controller/configuration_record.h"
#include "storc_prop_logicaldrive/common.h"

/// SA_GetArrayStatusInfo, or 0 while a logical drive cannot be read: it may lie on the array.
SA_ARRAY_STATUS LiveArrayStatus(PCDA cda, std::uint16_t array_number);
constexpr bool IsSoundButForSpares(SA_ARRAY_STATUS status)
{
    return status == array_status::kOk || status == array_status::kSpareFailed;
}
bool IsSedLocked(PCDA cda);
bool HasLuCacheArray(PCDA cda);
/// An array is SED-encrypted when its first logical drive is.
bool IsArraySedEncrypted(PCDA cda, std::uint16_t array_number);

inline auto LogicalDrivesOf(PCDA cda, std::uint16_t array_number)
{
    return Enumerate(SA_EnumerateArrayLogicalDrives, cda, array_number);
}

/// How many copies of each block the logical drive keeps: 1 unless it is a mirror.
unsigned CopiesOf(PCDA cda, std::uint16_t ld_number);
inline constexpr unsigned kTwoWay = 2;
inline constexpr unsigned kThreeWay = 3;

bool HasFailed(PCDA cda, std::uint16_t pd_number);
DeviceSet WithoutFailedDrives(PCDA cda, const DeviceSet& drives);
std::uint64_t LiveConfigurableBlocks(PCDA cda, std::uint16_t pd_number);

/// The two drive maps of a logical drive's record.
struct Members {
    DeviceSet data;
    DeviceSet spares;
};

Members MembersIn(PCDA cda, const wire::LOGICAL_DRIVE_CONFIG& record);
/// In the form that the controller uses; the counts and the 32-bit maps stay. After false the record must not be sent.
[[nodiscard]] bool StoreMembers(PCDA cda, std::uint16_t ld_number, const Members& members,
                                wire::LOGICAL_DRIVE_CONFIG& record);

/// Marks a record as one that this software has written for a split mirror.
void StoreSplitMirrorVersion(wire::LOGICAL_DRIVE_CONFIG& record);

enum class AfterFailure : std::uint8_t { kStop, kGoOnOnceBegun, kGoOn };

/// Has `rewrite` change each of the logical drives, and adds up how far it says it came with each. The numbers come
/// from the array model, so `rewrite` must not re-initialize the data area.
template <class Numbers, class Rewrite>
SA_ARRAY_CHANGE_RESULT RewriteEach(const Numbers& ld_numbers, AfterFailure after_failure, const Rewrite& rewrite)
{
    using enum SA_ARRAY_CHANGE_RESULT;
    bool begun = false;
    bool failed = false;
    for (const std::uint16_t number : ld_numbers) {
        const SA_ARRAY_CHANGE_RESULT result = rewrite(number);
        begun = begun || result != kNothingDone;
        if (result == kDone) continue;
        failed = true;
        if (after_failure == AfterFailure::kStop || (after_failure == AfterFailure::kGoOnOnceBegun && !begun)) break;
    }
    if (!begun) return kNothingDone;
    return failed ? kPartlyDone : kDone;
}

/// The result of a logical drive that is changed by one write.
constexpr SA_ARRAY_CHANGE_RESULT DoneIf(bool written)
{
    return written ? SA_ARRAY_CHANGE_RESULT::kDone : SA_ARRAY_CHANGE_RESULT::kNothingDone;
}
