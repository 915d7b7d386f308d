// The rules that the status of an array on the controller shares with that of an editable one. All need the lock.
#pragma once

#include "storagecore/array.h"
#include "storc_cda_main/records.h"

/// Takes an array's logical drives in their order, and watches for gaps between them.
class LayoutWalk {
public:
    explicit LayoutWalk(const ArrayRecord& array) : alignment_(array.alignment_blocks) {}

    SA_ARRAY_STATUS Step(std::uint64_t offset, std::uint64_t blocks)
    {
        const bool adjoins = offset >= end_ && offset - end_ <= alignment_;
        end_ = offset + blocks;
        return adjoins ? 0 : array_status::kGaps;
    }

    /// The block behind the last logical drive so far.
    std::uint64_t end() const { return end_; }

private:
    std::uint32_t alignment_;
    std::uint64_t end_ = 0;
};

/// What a logical drive's status code, LU cache and self-encrypting drives add.
SA_ARRAY_STATUS LogicalDriveConditions(PCDA cda, std::uint16_t ld_number);

/// What the physical drives add. Only the drives in `failed` count as failed, and every spare, failed or not, must
/// hold `blocks_needed`.
SA_ARRAY_STATUS DriveConditions(PCDA cda, const ArrayRecord& array, const DeviceSet& data, const DeviceSet& spares,
                                const DeviceSet& failed, std::uint64_t blocks_needed);

SA_ARRAY_STATUS BlockSizeCondition(std::uint32_t block_size);

constexpr SA_ARRAY_STATUS ConditionsOrOk(SA_ARRAY_STATUS conditions)
{
    return conditions != 0 ? conditions : array_status::kOk;
}
