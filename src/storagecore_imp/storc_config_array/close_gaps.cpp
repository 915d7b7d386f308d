// Moving the logical drives of a live array together.
#include <algorithm>

#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/sizing.h"
#include "storagecore/update_buffers.h"
#include "storc_config_array/conditions.h"
#include "storc_config_array/extents.h"
#include "storc_config_controller/configuration_record.h"
#include "syscore/debug.h"

namespace {

using enum SA_CAN_CLOSE_ARRAY_GAPS;

constexpr TransformationRefusals kRefusals{kNotEnoughMemory, kNoBackupPower, kNotEnoughMemory, kCannotTransform};

struct Move {
    std::uint16_t ld_number = kInvalidLDNumber;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::uint64_t blocks = 0;

    bool IsNeeded() const { return from != to; }
};

/// Where each logical drive is and where it belongs, in the order of their offsets.
struct Moves {
    std::array<Move, kMaxLogicalDrivesSupported> slots;
    std::size_t count = 0;

    std::span<const Move> FromFirstNeeded() const
    {
        const std::span all(slots.data(), count);
        return {std::ranges::find_if(all, &Move::IsNeeded), all.end()};
    }
};

Moves Plan(PCDA cda, const ArrayRecord& array)
{
    Moves moves;
    std::uint64_t offset = 0;
    for (const std::uint16_t number : array.logical_drives()) {
        const LogicalDriveRecord& drive = cda->ld_record_list[number];
        moves.slots[moves.count++] = {number, drive.offset, offset, drive.blocks_per_drive};
        offset = _SA_GetNextLogicalDriveAlignedOffset(offset + drive.blocks_per_drive, array.alignment_blocks);
    }
    return moves;
}

/// Aligning a drive moves it up, towards the next one, which has not yet given way, or towards the end of the disks.
bool Collides(PCDA cda, std::uint16_t array_number, std::span<const Move> moves)
{
    const std::uint64_t drives =
        std::max<std::uint64_t>(drive_counts::Data(SA_GetArrayPhysicalDriveCounts(cda, array_number)), 1);
    std::uint64_t limit = SA_GetArraySize(cda, array_number, SA_ARRAY_SIZE_TYPE::kTotalBlocks) / drives;
    return std::any_of(moves.rbegin(), moves.rend(), [&](const Move& move) {
        return move.to + move.blocks > std::exchange(limit, move.from) && move.to > move.from;
    });
}

bool LandsOnAnotherArray(PCDA cda, std::uint16_t array_number, const Move& move)
{
    const Extent target{LiveExtent(cda, move.ld_number).disks, move.to, move.to + move.blocks};
    return Enumerate(SA_EnumerateControllerLogicalDrives, cda).Any([&](std::uint16_t other) {
        return SA_GetLogicalDriveArray(cda, other) != array_number && LiveExtent(cda, other).Overlaps(target);
    });
}

SA_CAN_CLOSE_ARRAY_GAPS CheckMoves(PCDA cda, std::uint16_t array_number, std::span<const Move> moves)
{
    if (!SA_ASSERT(!moves.empty(), "first_impacted_ld_number != 0xFFFF",
                   "Failed to determine which ld is the start of a gap")) {
        return kNoGaps;
    }
    for (const Move& move : moves) {
        if (const auto refusal = kRefusals.For(_SA_IsLogicalDriveTransformable(cda, move.ld_number))) return *refusal;
        if (LandsOnAnotherArray(cda, array_number, move)) return kCannotTransform;
    }
    return Collides(cda, array_number, moves) ? kCannotTransform : kAllowed;
}

bool Reposition(PCDA cda, std::uint16_t array_number, const Move& move)
{
    OwnedConfiguration record = ReadConfigurationForUpdate(cda, move.ld_number);
    if (!record) {
        SC_LOG_ERROR("Set config for ld %u failed\n", move.ld_number);
        return false;
    }
    StoreStartBlock(move.to, *record);
    return SA_ASSERT(SA_ChangeConfiguration(cda, move.ld_number, record.release()), "success",
                     "Failed to reposition ld %u of array %u", move.ld_number, array_number);
}

}  // namespace

SA_CAN_CLOSE_ARRAY_GAPS SA_CanCloseArrayGaps(PCDA cda, std::uint16_t array_number)
{
    constexpr SA_ARRAY_STATUS kBusy = array_status::kInitializing | array_status::kRecovering |
                                      array_status::kTransforming | array_status::kRekeying |
                                      array_status::kTransformationStaged;

    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    const auto array = FindArray(cda, array_number);
    if (!array || cda->array_model_incomplete) return kNoSuchArray;
    if ((SA_GetControllerSEDEncryptionStatus(cda) & sed_status::kLocked) != 0) return kSedLocked;
    if (!SupportsTransformation(cda, kControllerSupportsLogicalDriveMove)) return kNotSupported;
    if (SA_GetControllerCacheArrayCount(cda) != 0) return kLuCacheExists;
    if (array->kind != SA_VOLUME_KIND::kData) return kWrongArrayType;

    const SA_ARRAY_STATUS status = SA_GetArrayStatusInfo(cda, array_number);
    if ((status & kBusy) != 0) return kArrayBusy;
    if (status == array_status::kOk) return kNoGaps;
    if (status != array_status::kGaps) return kCannotTransform;
    if (!IsControllerOk(cda)) return kControllerNotReady;
    if (IsCacheUnusable(cda)) return kCacheNotUsable;
    return CheckMoves(cda, array_number, Plan(cda, *array).FromFirstNeeded());
}

SA_ARRAY_CHANGE_RESULT SA_CloseArrayGaps(PCDA cda, std::uint16_t array_number)
{
    using enum SA_ARRAY_CHANGE_RESULT;
    const CdaLock lock(cda);
    const SA_CAN_CLOSE_ARRAY_GAPS answer = SA_CanCloseArrayGaps(cda, array_number);
    LogCheckedCall(__func__, cda, {LoggedArgument(array_number)}, ToUnderlying(answer));
    if (answer != kAllowed) return kNothingDone;

    const Moves plan = Plan(cda, *FindArray(cda, array_number));
    const auto moves = plan.FromFirstNeeded();
    // Each drive moves into the space that the one before it has left, so none may follow a failure.
    const auto failed = std::ranges::find_if(
        moves, [&](const Move& move) { return move.IsNeeded() && !Reposition(cda, array_number, move); });
    if (failed == moves.begin()) return kNothingDone;

    SA_ReInitializeCDA(cda);
    return failed == moves.end() ? kDone : kPartlyDone;
}
