#pragma once

#include <cstdint>
#include <vector>

namespace VEKX {

/// An entry of an MBR or of an extended boot record (EBR).
struct ipart {
    std::uint8_t type = 0;
    std::uint64_t first_sector = 0;
    std::uint64_t sectors = 0;

    bool IsExtended() const;
    /// Neither empty nor extended.
    bool IsPartition() const;
    bool IsSwap() const;
};

/// An entry of a GPT.
struct gpart {
    enum class Kind { kUnused, kSwap, kOther };

    Kind kind = Kind::kUnused;
    std::uint64_t first_sector = 0;
    std::uint64_t last_sector = 0;
};

/// The entries of a disk, of which at most one list has any. A partition's number is its place in the list, from 1,
/// and all sectors count from the start of the disk.
struct PartitionEntries {
    std::vector<ipart> mbr;  ///< the four slots, used or not, and then the logical partitions
    std::vector<gpart> gpt;  ///< entries that cannot be read are unused
};

/// Reads as much of the disk's tables as is sound.
PartitionEntries readparts(int fd);

}  // namespace VEKX
