#include "vekx/partitions.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "bytes.h"
#include "support/temporary_folder.h"
#include "vekx/utf8.h"

static off_t unreachable_offset = -1;

// An image file has no bad sectors, so this program takes the C library's place for one call.
extern "C" [[gnu::visibility("default")]] off_t lseek(int fd, off_t offset, int whence) noexcept
{
    return offset == unreachable_offset ? -1 : syscall(SYS_lseek, fd, offset, whence);
}

namespace VEKX {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class Partitions : public testing::Test {
protected:
    /// Slots count from 1.
    void Slot(std::size_t sector, std::size_t slot, std::uint8_t type, std::uint32_t first, std::uint32_t sectors)
    {
        const std::size_t entry = sector * 512 + 430 + slot * 16;
        Put(disk, entry + 4, 1, type);
        Put(disk, entry + 8, 4, first);
        Put(disk, entry + 12, 4, sectors);
        Put(disk, sector * 512 + 510, 2, 0xAA55);
    }

    void Gpt(std::uint32_t count, std::uint32_t entry_size = 128)
    {
        disk.resize(40 * 512);
        Slot(0, 2, 0xEE, 1, 0xFFFFFFFF);
        Put(disk, 512 + 80, 4, count);
        Put(disk, 512 + 84, 4, entry_size);
    }

    void GptEntry(std::size_t number, const std::string& type, std::uint64_t first, std::uint64_t last)
    {
        const std::size_t entry = 1024 + (number - 1) * 128;
        disk.replace(entry, type.size(), type);
        Put(disk, entry + 32, 8, first);
        Put(disk, entry + 40, 8, last);
    }

    /// Each partition as "name start+length label:mount point".
    std::vector<std::string> List(const std::string& name = "sda") const
    {
        CSystemPartitionTable table(folder.Write(name, disk));
        table.m_MountTables = {folder.Path() / "mounts", folder.Path() / "mtab"};
        std::vector<CSystemPartition> partitions(1);
        table.GetPartitions(partitions);

        std::vector<std::string> lines;
        for (const CSystemPartition& p : partitions) {
            lines.push_back(p.m_DeviceName.substr(folder.Path().string().size() + 1) + ' ' + std::to_string(p.m_Start) +
                            '+' + std::to_string(p.m_Length) + ' ' + p.m_Label + ':' + p.m_MountPoint);
        }
        return lines;
    }

    const TemporaryFolder folder;
    std::string disk;
};

TEST_F(Partitions, MbrSlotsKeepTheirNumbersAndLogicalPartitionsFollow)
{
    Slot(0, 2, 0x0F, 10, 100);
    Slot(0, 3, 0x83, 2048, 4096);
    Slot(0, 4, 0x05, 50, 100);  // only the first extended partition counts
    Slot(50, 1, 0x83, 1, 1);
    Slot(10, 1, 0x82, 2, 7);
    Slot(10, 2, 0x85, 10, 9);
    Slot(20, 1, 0x05, 20, 9);  // from the extended partition, not from this record
    Slot(30, 1, 0x07, 0xFFFFFFFF, 0xFFFFFFFF);

    EXPECT_THAT(List(), ElementsAre("sda3 2048+4096 Unknown:", "sda5 12+7 Unknown:Swap",
                                    "sda6 4294967325+4294967295 Unknown:"));
    EXPECT_EQ(List("nvme0n1").at(0), "nvme0n1p3 2048+4096 Unknown:");
}

TEST_F(Partitions, AChainEndsWhereItTurnsBackOrBreaks)
{
    Slot(0, 1, 0x05, 1, 100);
    Slot(1, 1, 0x83, 5, 5);
    Slot(2, 2, 0x05, 1, 1);  // to itself
    for (const std::uint32_t link : {0, 1, 1000}) {
        Slot(1, 2, 0x05, link, 1);
        EXPECT_THAT(List(), ElementsAre("sda5 6+5 Unknown:")) << link;
    }

    Slot(0, 1, 0x05, 0, 100);
    Slot(0, 2, 0x83, 8, 8);
    EXPECT_THAT(List(), ElementsAre("sda2 8+8 Unknown:"));
}

TEST_F(Partitions, AnMbrHasAtMostSixty)
{
    Slot(0, 1, 0x05, 1, 100);
    for (std::uint32_t sector = 1; sector < 70; ++sector) {
        Slot(sector, 1, 0x83, 100, 1);
        Slot(sector, 2, 0x05, sector, 1);
    }
    EXPECT_EQ(List().back(), "sda60 156+1 Unknown:");
}

TEST_F(Partitions, GptEntriesAreNumberedByTheirPlace)
{
    Gpt(128);
    Slot(0, 1, 0x83, 64, 64);
    GptEntry(1, "\xAF", 34, 34);
    GptEntry(2, "", 40, 50);
    GptEntry(6, std::string(15, '\0') + '\1', 1UL << 40, (1UL << 40) + 9);
    GptEntry(128, "\x6D\xFD\x57\x06\xAB\xA4\xC4\x43\x84\xE5\x09\x33\xC8\x4B\x4F\x4F", 100, 199);
    EXPECT_THAT(List(), ElementsAre("sda1 34+1 :", "sda6 1099511627776+10 :", "sda128 100+100 Unknown:Swap"));

    unreachable_offset = 1024;
    EXPECT_THAT(List(), ElementsAre("sda6 1099511627776+10 :", "sda128 100+100 Unknown:Swap"));
    unreachable_offset = -1;

    Gpt(6);
    EXPECT_THAT(List(), ElementsAre("sda1 34+1 :"));
    Gpt(128);
    disk.resize(4 * 512 - 1);
    EXPECT_THAT(List(), ElementsAre("sda1 34+1 :"));
}

TEST_F(Partitions, AnUnsoundDiskHasNone)
{
    for (const auto& [count, size] : {std::pair{3U, 128U}, {129, 128}, {~0U, 128}, {128, 0}, {128, 64}, {128, 256}}) {
        Gpt(count, size);
        GptEntry(1, "\xAF", 34, 34);
        EXPECT_THAT(List(), IsEmpty()) << count << ' ' << size;
    }

    disk.clear();
    Slot(0, 1, 0x83, 1, 1);
    disk[511] = 0;
    EXPECT_THAT(List(), IsEmpty());
    disk.resize(511);
    EXPECT_THAT(List(), IsEmpty());

    for (const char* path : {"", "/no/such/disk"}) {
        std::vector<CSystemPartition> partitions(1);
        CSystemPartitionTable(path).GetPartitions(partitions);
        EXPECT_TRUE(partitions.empty());
    }
}

TEST_F(Partitions, TakeTheirMountPointsFromTheFirstTableThatOpens)
{
    for (std::size_t slot = 1; slot <= 4; ++slot) Slot(0, slot, 0x83, 1, 1);
    const std::string sda = folder.Path() / "sda";
    std::string table;
    for (const char* line :
         {"1 /old ext4", "1 /new\\040\xFF ext4", "2 none swap", "3 /proc proc", "3 relative ext4", "44 /other ext4"}) {
        table += sda + line + " rw 0 0\n";
    }
    folder.Write("mtab", table);
    EXPECT_THAT(List(), ElementsAre("sda1 1+1 Unknown:/new \xFF", "sda2 1+1 Unknown:Swap",
                                    "sda3 1+1 Unknown:", "sda4 1+1 Unknown:"));

    folder.Write("mounts", sda + "2 /data xfs rw 0 0\n");
    EXPECT_THAT(List(),
                ElementsAre("sda1 1+1 Unknown:", "sda2 1+1 Unknown:/data", "sda3 1+1 Unknown:", "sda4 1+1 Unknown:"));
}

TEST_F(Partitions, SeekingReachesBeyond32BitsAndReportsFailure)
{
    const int fd = open(folder.Write("sda", "").c_str(), O_RDONLY);
    EXPECT_EQ(sseek(fd, 1L << 24), 1);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 1L << 33);
    EXPECT_EQ(sseek(fd, 1L << 55), 0);
    close(fd);
    EXPECT_EQ(sseek(-1, 0), 0);
}

TEST(Utf8, CountsCharactersAndCopiesUpToANul)
{
    constexpr std::size_t kMalformed = -1;
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"a\0c"s, 3},
        {"\xC3\xA4\xE2\x82\xAC", 2},
        {"\xFC\x80\x80\x80\x80\x80", 1},
        {"\x80", kMalformed},
        {"\xFE\x80\x80\x80\x80\x80\x80", kMalformed},
        {"\xE0\x80", kMalformed},
        {"\xC3z", kMalformed},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(UTF8length(text), length) << text;

    std::string out = "stale";
    ToUTF8("a\xFF\0c"s, out);
    EXPECT_EQ(out, "a\xFF");
}

}  // namespace
}  // namespace VEKX
