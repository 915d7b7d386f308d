#include "partitions/tables.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "byte_reader.h"
#include "vekx/partitions.h"

namespace VEKX {
namespace {

constexpr std::int64_t kSectorSize = 512;

namespace mbr {

constexpr std::uint32_t kSlots = 4;
constexpr std::uint32_t kEntrySize = 16;
constexpr std::size_t kMostEntries = 60;
constexpr std::string_view kValidSignature = "\x55\xAA";

// The sector
constexpr Field kEntries{446, 64};
constexpr Field kSignature{510, 2};

// An entry
constexpr Field kType{4, 1};
constexpr Field kFirstSector{8, 4};
constexpr Field kSectors{12, 4};

constexpr std::uint8_t kEmptyType = 0x00;
constexpr std::uint8_t kProtectiveType = 0xEE;
constexpr std::uint8_t kExtendedTypes[] = {0x05, 0x85, 0x0F};
constexpr std::uint8_t kSwapTypes[] = {0x82, 0xC3, 0x42};

}  // namespace mbr

namespace gpt {

constexpr std::uint64_t kHeaderSector = 1;
constexpr std::uint64_t kFirstEntrySector = 2;
constexpr std::uint32_t kEntrySize = 128;
constexpr std::uint32_t kEntriesPerSector = kSectorSize / kEntrySize;
constexpr std::uint64_t kMostEntries = 128;

// The header
constexpr Field kEntryCount{80, 4};
constexpr Field kSizeOfEntry{84, 4};

// An entry
constexpr Field kType{0, 16};
constexpr Field kFirstSector{32, 8};
constexpr Field kLastSector{40, 8};

constexpr std::string_view kSwapType = "\x6D\xFD\x57\x06\xAB\xA4\xC4\x43\x84\xE5\x09\x33\xC8\x4B\x4F\x4F";

}  // namespace gpt

/// None unless it arrives whole.
std::optional<std::string> ReadSector(int fd, std::uint64_t sector)
{
    std::string bytes(kSectorSize, '\0');
    if (!sseek(fd, static_cast<std::int64_t>(sector))) return std::nullopt;
    if (read(fd, bytes.data(), bytes.size()) != kSectorSize) return std::nullopt;
    return bytes;
}

// MBR

/// The four entries of an MBR or EBR as they stand there, or none if the sector is no such thing.
std::vector<ipart> ReadSlots(int fd, std::uint64_t sector)
{
    const std::optional<std::string> bytes = ReadSector(fd, sector);
    if (!bytes || ByteReader(*bytes).Bytes(mbr::kSignature) != mbr::kValidSignature) return {};

    std::vector<ipart> slots;
    for (std::uint32_t slot = 0; slot < mbr::kSlots; ++slot) {
        const ByteReader entry = ByteReader(*bytes).Slice(mbr::kEntries).Entry(slot, mbr::kEntrySize);
        slots.push_back(
            {entry.Number<std::uint8_t>(mbr::kType), entry.Number(mbr::kFirstSector), entry.Number(mbr::kSectors)});
    }
    return slots;
}

/// Only the first extended entry of a sector leads anywhere.
std::optional<std::uint64_t> LinkOf(const std::vector<ipart>& slots)
{
    const auto link = std::ranges::find_if(slots, &ipart::IsExtended);
    return link == slots.end() ? std::nullopt : std::optional(link->first_sector);
}

/// Follows the chain of EBRs in the extended partition that starts at `base`. The links count from there, and each
/// partition from its own EBR.
void AppendLogicalPartitions(int fd, std::uint64_t base, std::vector<ipart>& entries)
{
    std::set<std::uint64_t> seen{0};
    for (std::uint64_t sector = base; seen.insert(sector).second;) {
        const std::vector<ipart> slots = ReadSlots(fd, sector);
        for (const ipart& slot : slots) {
            if (!slot.IsPartition()) continue;
            if (entries.size() == mbr::kMostEntries) return;
            entries.push_back({slot.type, sector + slot.first_sector, slot.sectors});
        }
        const std::optional<std::uint64_t> link = LinkOf(slots);
        if (!link) return;
        sector = base + *link;
    }
}

// GPT

gpart::Kind KindOf(std::string_view type)
{
    // All sixteen bytes, not the first alone: a type GUID may begin with a zero byte and still name a partition.
    if (type.find_first_not_of('\0') == std::string_view::npos) return gpart::Kind::kUnused;
    return type == gpt::kSwapType ? gpart::Kind::kSwap : gpart::Kind::kOther;
}

std::vector<gpart> ReadGpt(int fd)
{
    const std::optional<std::string> header = ReadSector(fd, gpt::kHeaderSector);
    if (!header) return {};
    const std::uint64_t count = ByteReader(*header).Number(gpt::kEntryCount);
    if (count > gpt::kMostEntries || ByteReader(*header).Number(gpt::kSizeOfEntry) != gpt::kEntrySize) return {};

    std::vector<gpart> entries;
    for (std::uint64_t i = 0; i < count / gpt::kEntriesPerSector; ++i) {
        // An unreadable sector counts as unused entries, so that those behind it keep their numbers.
        const std::string sector = ReadSector(fd, gpt::kFirstEntrySector + i).value_or(std::string(kSectorSize, '\0'));
        for (std::uint32_t place = 0; place < gpt::kEntriesPerSector; ++place) {
            const ByteReader entry = ByteReader(sector).Entry(place, gpt::kEntrySize);
            entries.push_back(
                {KindOf(entry.Bytes(gpt::kType)), entry.Number(gpt::kFirstSector), entry.Number(gpt::kLastSector)});
        }
    }
    return entries;
}

}  // namespace

bool ipart::IsExtended() const { return std::ranges::count(mbr::kExtendedTypes, type) != 0; }
bool ipart::IsPartition() const { return type != mbr::kEmptyType && !IsExtended(); }
bool ipart::IsSwap() const { return std::ranges::count(mbr::kSwapTypes, type) != 0; }

int sseek(int fd, std::int64_t sector)
{
    off_t position = 0;
    if (sector < 0 || __builtin_mul_overflow(sector, kSectorSize, &position)) return 0;
    return lseek(fd, position, SEEK_SET) == position ? 1 : 0;
}

PartitionEntries readparts(int fd)
{
    std::vector<ipart> entries = ReadSlots(fd, 0);
    if (std::ranges::count(entries, mbr::kProtectiveType, &ipart::type) != 0) return {.gpt = ReadGpt(fd)};
    if (const std::optional<std::uint64_t> extended = LinkOf(entries)) AppendLogicalPartitions(fd, *extended, entries);
    return {.mbr = std::move(entries)};
}

}  // namespace VEKX
