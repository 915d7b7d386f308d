/*
 * Stages settings of single logical drives and checks the code for each accepted or refused value:
 * labels, initialization methods, accelerators and the pairing with a cache drive. The later tests
 * build a cache array, put a cache drive on it, pair that with a data drive and only then lock it.
 * Pairing ties the two together, so a change or deletion made on one side shows on the other.
 * Codes differ between functions: the CanX queries here answer 1 when they allow, while the cache
 * setters return 2 on success.
 */
#include <string_view>

#include "staging.h"
#include "storc_config_logicaldrive/lu_cache.h"

namespace {

using namespace std::string_view_literals;
using Accelerator = SA_ACCELERATOR;
using Line = SA_LU_CACHE_LINE_SIZE;
using Policy = SA_LU_CACHE_WRITE_POLICY;

using LogicalDriveSettings = StagingTest;

TEST_F(LogicalDriveSettings, ALabelIsUpTo64PrintableCharacters)
{
    Begin();
    const std::string longest(64, '~');
    const std::string too_long(65, 'x');
    // The views carry an explicit length, so embedded zero bytes count. Zeros at the end are
    // accepted as padding, a zero between characters is refused like an unprintable one, and a
    // zero at the front makes the label empty.
    const std::pair<std::string_view, int> kCases[] = {
        {longest, 1}, {"a\0\0"sv, 1}, {"a\0b"sv, 6}, {"a\x7F", 6}, {"\xE4", 6}, {"", 7}, {"\0a"sv, 7}, {too_long, 8},
    };
    for (const auto& [label, code] : kCases) {
        EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveLabel(cda, 0, label.data(), label.size())), code) << label;
    }
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveLabel(cda, SA_CreateEditableLogicalDrive(cda), "a", 1)), 5);

    ASSERT_TRUE(SA_SetEditableLogicalDriveLabel(cda, 0, longest.data(), 64));
    EXPECT_EQ(Text(SA_GetEditableLogicalDriveLabel, 0), longest);
    // The shorter label must clear the other 62 characters, or the old ones would show behind it.
    ASSERT_TRUE(SA_SetEditableLogicalDriveLabel(cda, 0, "ab", 2));
    EXPECT_EQ(Text(SA_GetEditableLogicalDriveLabel, 0), "ab");
    EXPECT_FALSE(Staged(0).flags.Has(LogicalDriveFlag::kLabelUnchanged));
    char small[64];
    // The buffer is measured against the longest label with its terminator, so 64 bytes are
    // refused although "ab" would fit.
    EXPECT_EQ(Code(SA_GetEditableLogicalDriveLabel(cda, 0, small, sizeof small)), 4);
}

TEST_F(LogicalDriveSettings, InitializationMethodsAndTheirCombinedRefusal)
{
    Begin([](auto& built) { sim::AddDevice(built, 17, sim::NvmeSsd()); });
    const auto can = [&](std::uint16_t ld, SA_INITIALIZATION_METHOD method) {
        return Code(SA_CanSetEditableLogicalDriveInitializationMethod(cda, ld, method));
    };
    const std::uint16_t parity = NewDrive(0, Level::kRaid5);
    const std::uint16_t mirror = NewDrive(1, Level::kRaid1);
    const std::uint16_t flash = NewDrive(NewArray({kSsd}), Level::kRaid0);
    EXPECT_EQ(can(0, 0), 3);
    EXPECT_EQ(can(parity, 1), 1);
    EXPECT_EQ(can(parity, 3), 9);
    EXPECT_EQ(can(mirror, 1), 6);
    // Both refusals apply at once and their codes combine: 6, as for the RAID 0 on flash, and 9,
    // as for parity on these disks, give 15.
    EXPECT_EQ(can(mirror, 3), 15);
    EXPECT_EQ(can(flash, 3), 6);
    EXPECT_EQ(can(NewDrive(NewArray({17}), Level::kRaid0), 2), 14);

    ASSERT_TRUE(SA_SetEditableLogicalDriveInitializationMethod(cda, flash, 2));
    EXPECT_EQ(SA_GetEditableLogicalDriveFlags(cda, flash), 0x9U);
}

TEST_F(LogicalDriveSettings, TheDrivesOfAnArrayShareTheBypass)
{
    Begin();
    const auto can = [&](std::uint16_t ld, Accelerator accelerator) {
        return Code(SA_CanSetEditableLogicalDriveAccelerator(cda, ld, accelerator));
    };
    // Logical drive 0 shares its array with drive 1, which decides the code before the disk type
    // does. Drive 2 is alone on its array and fails on the disk type instead.
    EXPECT_EQ(can(0, Accelerator::kIoBypass), 5);
    EXPECT_EQ(can(2, Accelerator::kIoBypass), 8);
    EXPECT_EQ(can(2, Accelerator::kLuCache), 6);
    EXPECT_EQ(can(9, Accelerator::kNone), 2);

    const std::uint16_t array = NewArray({kSsd});
    const std::uint16_t first = NewLockedDrive(array, Level::kRaid0, 81'600);
    // Here 1 is the flag of a new array and 2 the bypass, which the array has without having been
    // asked for it.
    EXPECT_EQ(SA_GetEditableArrayFlags(cda, array), 3U);
    EXPECT_EQ(can(first, Accelerator::kIoBypass), 9);
    EXPECT_EQ(can(first, Accelerator::kNone), 1);
    EXPECT_EQ(SA_GetEditableLogicalDriveAccelerator(cda, NewPlacedDrive(array)), Accelerator::kIoBypass);
    // The same request was allowed while the drive was alone. With a second drive on the array,
    // one of them can no longer change the bypass for both.
    EXPECT_EQ(can(first, Accelerator::kNone), 7);
}

class LuCacheStaging : public StagingTest {
protected:
    // The machine already has the logical drives 0 to 2, so the one added by WithDataDrive gets
    // number 3.
    static constexpr std::uint16_t kData = 3;
    static constexpr std::uint64_t kDataBlocks = 81'600'000;

    static void WithDataDrive(sim::Controller& built)
    {
        sim::AddLogicalDrive(built, sim::Raid::k0, sim::AddDrives(built, 1), kDataBlocks);
    }

    std::uint16_t NewCacheArray(const sim::Numbers& drives)
    {
        const std::uint16_t array = SA_CreateEditableLUCacheArray(cda);
        // Drive 5 is no flash drive and is refused, which proves that the array was created for a
        // cache. EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(CanAdd(array, {5}), 27);
        EXPECT_TRUE(Add(array, drives));
        return array;
    }

    int CanPair(std::uint16_t data, std::uint16_t cache, Policy policy = Policy::kWriteBack)
    {
        return Code(SA_CanSetEditableLogicalDriveLUCache(cda, data, cache, policy));
    }
};

TEST_F(LuCacheStaging, ACacheIsLockedOnlyOnceItIsPaired)
{
    Begin(WithDataDrive);
    const std::uint16_t cache = NewDrive(NewCacheArray({kSsd}), Level::kRaid0);
    EXPECT_EQ(Code(SA_CanCreateEditableLUCacheArray(cda)), 5);
    EXPECT_EQ(SA_GetEditableLogicalDriveType(cda, cache), SA_VOLUME_KIND::kLuCache);
    // The minimum of 33,554,432 blocks of 512 bytes is 16 GiB.
    EXPECT_EQ(SizeOf(cache, Size::kMinBlocks), 33'554'432U);
    // Locking is refused until the pairing below has succeeded.
    EXPECT_EQ(Code(SA_CanLockEditableLogicalDrive(cda, cache)), 8);
    EXPECT_EQ(CanPair(cache, cache), 3);
    EXPECT_EQ(CanPair(kData, 0), 4);
    EXPECT_EQ(CanPair(kData, cache, Policy::kReadOnly), 12);
    EXPECT_EQ(CanPair(0, cache), 14);
    EXPECT_EQ(CanPair(kData, cache), 20);

    // Half the size of the data drive; at its initial size the cache was refused with 20.
    ASSERT_TRUE(Resize(cache, 40'800'000));
    EXPECT_EQ(Code(SA_SetEditableLogicalDriveLUCache(cda, kData, cache, Policy::kWriteBack)), 2);
    EXPECT_EQ(SA_GetEditableLogicalDriveLUCacheNumber(cda, kData), cache);
    EXPECT_EQ(SA_GetEditableLogicalDriveAccelerator(cda, kData), Accelerator::kLuCache);
    // Once paired, the cache may grow no larger than the data drive it serves.
    EXPECT_EQ(SizeOf(cache, Size::kMaxBlocks), kDataBlocks);
    EXPECT_EQ(CanPair(kData, cache), 9);
    EXPECT_EQ(CanPair(0, cache), 10);
    EXPECT_TRUE(SA_LockEditableLogicalDrive(cda, cache));

    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, cache));
    // Deleting the cache must also undo the pairing on the data drive, which would otherwise name
    // a drive that is gone.
    EXPECT_EQ(Staged(kData).lu_cache_ld_number, kInvalidLDNumber);
    EXPECT_EQ(SA_GetEditableLogicalDriveLUCacheWritePolicy(cda, kData), Policy::kNone);
}

TEST_F(LuCacheStaging, AnotherLineSizeRecomputesTheBlocksPerDrive)
{
    Begin(WithDataDrive);
    const std::uint16_t cache = NewDrive(NewCacheArray({kSsd, kSsd + 1}), Level::kRaid0, 40'800'000);
    ASSERT_EQ(Code(SA_SetEditableLogicalDriveLUCache(cda, kData, cache, Policy::kWriteThrough)), 2);
    EXPECT_EQ(Staged(cache).physical_drive_blocks_per_drive, 20'400'000U);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveLUCacheLineSize(cda, cache, Line{3})), 6);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveLUCacheLineSize(cda, cache, Line::k128KiB)), 7);
    // A line of 64 KiB is what the cache already has, so setting it again is refused.
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveLUCacheLineSize(cda, cache, Line::k64KiB)), 8);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveLUCacheLineSize(cda, 0, Line::k64KiB)), 3);

    // The call names the data drive, yet the new line size takes effect on its cache.
    EXPECT_EQ(Code(SA_SetEditableLogicalDriveLUCacheLineSize(cda, kData, Line::k256KiB)), 2);
    EXPECT_EQ(SA_GetEditableLogicalDriveLUCacheLineSize(cda, kData), Line::k256KiB);
    EXPECT_EQ(Staged(cache).strip_size_blocks, 512U);
    // 20,400,000 is a multiple of the old strip of 128 blocks but not of 512. Rounded up, 39,844
    // strips of 512 blocks give 20,400,128.
    EXPECT_EQ(Staged(cache).physical_drive_blocks_per_drive, 20'400'128U);
}

TEST_F(LuCacheStaging, AParityCacheSpreadsALineOverOneStripe)
{
    Begin([](auto& built) { sim::AddDevice(built, 17, sim::Ssd()); });
    const std::uint16_t array = NewCacheArray({kSsd, kSsd + 1, kSsd + 2});
    const std::uint16_t cache = NewDrive(array, Level::kRaid5);
    // Three drives at RAID 5 hold data on two, so a line of 65,536 bytes makes strips of 32,768.
    EXPECT_EQ(SizeOf(cache, Size::kStripBytes), 32'768U);

    // No line divides by three.
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, cache));
    // The array can take the drive only because the unfinished logical drive was deleted first.
    ASSERT_TRUE(Add(array, {17}));
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveRAIDLevel(cda, NewPlacedDrive(array), Level::kRaid5, 0)), 7);
}

TEST_F(LuCacheStaging, CapacitiesFollowTheControllersMemoryAndSaturate)
{
    Begin([](auto& built) {
        built.settings.lu_cache_ram.bytes = {0,    0,    0,                //
                                             0x00, 0x10, 0, 0,             // 4,096 bytes of memory
                                             0x00, 0x08, 0, 0,             // and 2,048 more
                                             0,    0,    0, 0, 0, 0,  0,   //
                                             4,    0x90, 0, 0, 0, 64, 60,  // 4 bytes a line beside 144
                                             4,    0,    0, 0, 0, 10, 0};
    });
    // (4,096 + 2,048 - 144) / 4 gives the 1,500 lines. At 128 blocks each that is 192,000 blocks,
    // rounded down to 23 * 8,160 = 187,680.
    EXPECT_EQ(_SA_GetAvailableEditableLUCacheLines(cda, 1, 128), 187'680U);  // 1,500 lines
    // 1,024 lines make 131,072 blocks, rounded down to 16 * 8,160 = 130,560.
    EXPECT_EQ(_SA_GetAvailableEditableLUCacheLines(cda, 2, 128), 130'560U);  // 2^10 lines
    EXPECT_EQ(_SA_GetAvailableEditableLUCacheLines(cda, 4, 128), 0U);
    EXPECT_EQ(LuCacheDataCapacity(cda, 1, 128), 0xFFFF'FFFF'FFFF'FFFFU);
    EXPECT_EQ(LuCacheDataCapacity(cda, 2, 128), 0U);
    // So little memory cannot support even the smallest cache, and the array refuses the logical
    // drive.
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveArray(cda, SA_CreateEditableLogicalDrive(cda), NewCacheArray({kSsd}))),
              23);
}

TEST_F(LuCacheStaging, ACacheThatMayHoldUnwrittenDataIsNotDeleted)
{
    const struct {
        std::uint8_t policy, status;
        int drive_code, array_code;
    } kCases[] = {{2, 0x01, 1, 1}, {3, 0x01, 16, 7}, {2, 0x20, 17, 8}, {3, 0x24, 1, 1}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(&row - kCases);
        Begin([&](auto& built) {
            WithDataDrive(built);
            sim::AddLogicalDrive(built, sim::Raid::k0, {kSsd}, 40'800'000).is_lu_cache = true;
            // Both partners get the same policy and status, so the pair is consistent from
            // whichever side it is read.
            built.logical_drives[4].lu_cache = {.partner = kData, .write_policy = row.policy, .status = row.status};
            built.logical_drives[kData].lu_cache = {.partner = 4, .write_policy = row.policy, .status = row.status};
        });
        EXPECT_EQ(Code(SA_CanDeleteEditableLogicalDrive(cda, 4)), row.drive_code);
        EXPECT_EQ(Code(SA_CanDeleteEditableArray(cda, SA_GetEditableLogicalDriveArray(cda, 4))), row.array_code);
    }
}

}  // namespace
