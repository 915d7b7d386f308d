#include <mntent.h>

#include <algorithm>
#include <boost/format.hpp>
#include <climits>
#include <memory>
#include <string_view>

#include "input_file.h"
#include "partitions/tables.h"
#include "vekx/partitions.h"

namespace VEKX {
namespace {

using Partitions = std::vector<CSystemPartition>;

constexpr const char* kUnknownLabel = "Unknown";
constexpr const char* kSwapMountPoint = "Swap";

// Records

std::string DeviceName(const std::string& disk, std::size_t number)
{
    const bool ends_in_digit = disk.back() >= '0' && disk.back() <= '9';
    return (boost::format(ends_in_digit ? "%sp%d" : "%s%d") % disk % number).str();
}

void AppendMbrPartitions(const std::string& disk, const std::vector<ipart>& entries, Partitions& partitions)
{
    std::size_t number = 0;
    for (const ipart& entry : entries) {
        ++number;
        if (!entry.IsPartition()) continue;
        partitions.push_back({.m_Label = kUnknownLabel,
                              .m_Start = entry.first_sector,
                              .m_Length = entry.sectors,
                              .m_MountPoint = entry.IsSwap() ? kSwapMountPoint : "",
                              .m_DeviceName = DeviceName(disk, number)});
    }
}

void AppendGptPartitions(const std::string& disk, const std::vector<gpart>& entries, Partitions& partitions)
{
    std::size_t number = 0;
    for (const gpart& entry : entries) {
        ++number;
        if (entry.kind == gpart::Kind::kUnused) continue;
        const bool swap = entry.kind == gpart::Kind::kSwap;
        partitions.push_back({.m_Label = swap ? kUnknownLabel : "",
                              .m_Start = entry.first_sector,
                              .m_Length = entry.last_sector + 1 - entry.first_sector,
                              .m_MountPoint = swap ? kSwapMountPoint : "",
                              .m_DeviceName = DeviceName(disk, number)});
    }
}

// Mount points

constexpr std::string_view kIgnoredFileSystems[] = {"ignore", "proc", "devfs", "devpts"};
constexpr int kLongestMountLine = 4 * PATH_MAX;

struct MountTableCloser {
    void operator()(FILE* table) const { endmntent(table); }
};
using MountTable = std::unique_ptr<FILE, MountTableCloser>;

MountTable OpenFirst(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (MountTable table{setmntent(path.c_str(), "r")}) return table;
    }
    return nullptr;
}

void ApplyMount(const mntent& mount, Partitions& partitions)
{
    const std::string_view device = mount.mnt_fsname;
    const std::string_view type = mount.mnt_type;
    const std::string_view directory = mount.mnt_dir ? mount.mnt_dir : "";
    if (std::ranges::count(kIgnoredFileSystems, type) != 0 || device == "none" || directory.empty()) return;

    const auto partition = std::ranges::find(partitions, device, &CSystemPartition::m_DeviceName);
    if (partition == partitions.end()) return;
    if (type == "swap") {
        partition->m_MountPoint = kSwapMountPoint;
    } else if (directory.starts_with('/')) {
        partition->m_MountPoint = directory;
    }
}

void JoinMountTable(const MountTable& table, Partitions& partitions)
{
    if (!table) return;
    std::vector<char> line(kLongestMountLine);
    mntent mount{};
    while (getmntent_r(table.get(), &mount, line.data(), kLongestMountLine)) ApplyMount(mount, partitions);
}

}  // namespace

void CSystemPartitionTable::GetPartitions(Partitions& partitions) const
{
    partitions.clear();
    if (m_DiskPath.empty()) return;

    const PartitionEntries entries = readparts(InputFile(m_DiskPath).Descriptor());
    AppendMbrPartitions(m_DiskPath, entries.mbr, partitions);
    AppendGptPartitions(m_DiskPath, entries.gpt, partitions);
    JoinMountTable(OpenFirst(m_MountTables), partitions);
}

}  // namespace VEKX
