#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vekx/export.h"

namespace VEKX {

/// One partition of a disk. Sectors have 512 bytes.
struct CSystemPartition {
    std::string m_Label;         ///< "Unknown", or empty for a GPT partition other than swap
    std::uint64_t m_Start = 0;   ///< in sectors from the start of the disk
    std::uint64_t m_Length = 0;  ///< in sectors

    // These four are the host's to fill.
    std::string m_Name;
    std::string m_FileSystem;
    std::int32_t m_Type = 0;
    std::string m_Description;

    std::string m_MountPoint;  ///< a directory, "Swap", or empty
    std::string m_DeviceName;  ///< such as /dev/sda1 or /dev/nvme0n1p1
};

/// The partition table of one disk, MBR or GPT.
class VEKX_API CSystemPartitionTable {
public:
    explicit CSystemPartitionTable(std::string disk_path) : m_DiskPath(std::move(disk_path)) {}

    /// Reads the disk and the mount table afresh, and lists the partitions in the order of the table: at most 60 of
    /// an MBR and 128 of a GPT. What cannot be read is left out, and no failure is reported.
    void GetPartitions(std::vector<CSystemPartition>& partitions) const;

    std::string m_DiskPath;
    std::vector<std::string> m_MountTables{"/proc/mounts", "/etc/mtab"};  ///< the first that opens is read
};

/// Places a descriptor on a sector of 512 bytes. Returns 1 on success, else 0.
VEKX_API int sseek(int fd, std::int64_t sector);

}  // namespace VEKX
