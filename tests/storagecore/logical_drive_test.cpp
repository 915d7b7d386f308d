/*
 * Checks how logical drive records are read: level, sizes, groups, identifiers, labels, cache
 * pairs and remote volumes. One fixture runs on both kinds of controller and builds volumes to
 * order. The other has a modern controller with two fixed volumes, whose replies are overwritten
 * byte by byte to pin down the offsets. Bytes must be in place before the getter reads them, or be
 * followed by a rescan, because replies are cached.
 */
#include "storagecore/logical_drive.h"

#include <bit>

#include "fixture.h"
#include "storagecore/lu_cache.h"
#include "storagecore/raid_groups.h"

namespace {

using sim::Bmic;
using sim::Numbers;
using sim::Raid;
using Size = SA_LOGICAL_DRIVE_SIZE_TYPE;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LogicalDrives : public BothKindsTest {
protected:
    /// The drives of each group. Creating the enumerator must give `result`.
    template <class Enumerator>
    std::vector<Numbers> Groups(std::uint16_t number, Enumerator enumerator, std::uint32_t result) const
    {
        // It stays null when the enumerator cannot be created. The loop below must then find no
        // group, and the destroy call must accept null.
        _SA_RAID_GROUP_INFO* info = nullptr;
        EXPECT_EQ(SA_CreateLogicalDriveRaidGroupEnumerator(cda, number, &info), result);
        std::vector<Numbers> groups;
        // With kInvalidNumber as the previous drive the enumerator gives the first drive of a
        // group, so the loop ends at the first group that has none.
        for (std::uint8_t group = 0; enumerator(info, group, kInvalidNumber) != kInvalidNumber; ++group) {
            groups.emplace_back();
            for (const std::uint16_t drive : Enumerate(enumerator, info, group)) groups.back().push_back(drive);
        }
        SA_DestroyLogicalDriveRaidGroupEnumerator(info);
        return groups;
    }
};
INSTANTIATE_TEST_SUITE_P(, LogicalDrives, kBothKinds, KindName);

class LogicalDriveRecords : public StorageCoreTest {
protected:
    LogicalDriveRecords()
    {
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 10);
        // The label is emptied so that no default text follows the few bytes that a test puts in
        // its place.
        sim::AddLogicalDrive(built, Raid::k5, {0, 1, 2}, 204'800).label.clear();
        sim::AddLogicalDrive(built, Raid::k1, {3, 4, 5, 6}, 204'800);
        Open(built);
    }

    // Only the replies for logical drive 0 change, so drive 1 can serve as the untouched one.
    // There is no rescan: call this before the first read, or rescan afterwards.
    void PutInReply(Bmic command, std::initializer_list<std::pair<std::size_t, sim::Bytes>> fields) const
    {
        for (const auto& [offset, bytes] : fields) controller.Overwrite(command, offset, bytes, {.drive = 0});
    }
};

TEST_P(LogicalDrives, EveryLevelIsRecognisedWithItsFullStripe)
{
    // A full stripe is the data drives of one parity group times the strip of 512 blocks. Nine
    // drives in three RAID 5 groups have two data drives in each, so 1024 and not 3072. The group
    // count stands above the level in `raid_info`, as in 0x305.
    const struct {
        Raid raid;
        std::size_t drives;
        std::uint8_t groups;
        std::uint32_t raid_info;
        std::uint64_t stripe_blocks;
    } kLevels[] = {
        {Raid::k0, 3, 0, 0x001, 1536},
        {Raid::k1, 2, 0, 0x002, 512},
        {Raid::k1, 6, 0, 0x003, 1536},
        {Raid::k5, 4, 0, 0x004, 1536},
        {Raid::k5, 9, 3, 0x305, 1024},
        {Raid::k6, 7, 0, 0x006, 2560},
        {Raid::k6, 8, 2, 0x207, 1024},
        {Raid::kTripleMirror, 3, 0, 0x008, 512},
        {Raid::kTripleMirror, 6, 0, 0x009, 1024},
    };
    // Every level gets drives of its own, so each volume is an array by itself and the array
    // number equals the volume number.
    sim::Controller built = WithDrives(0);
    for (const auto& level : kLevels) {
        sim::AddLogicalDrive(built, level.raid, sim::AddDrives(built, level.drives), 307'200, level.groups);
    }
    Open(built);

    for (std::uint16_t number = 0; const auto& level : kLevels) {
        SCOPED_TRACE(number);
        EXPECT_EQ(SA_GetLogicalDriveRAIDInfo(cda, number), level.raid_info);
        EXPECT_EQ(SA_GetLogicalDriveSize(cda, number, Size::kFullStripeBlocks), level.stripe_blocks);
        EXPECT_EQ(SA_GetLogicalDriveSize(cda, number, Size::kBytes), 157'286'400U);
        EXPECT_EQ(SA_GetLogicalDriveArray(cda, number), number);
        ++number;
    }
}

TEST_P(LogicalDrives, UnusedNumbersAreSkippedAndGiveNothing)
{
    sim::Controller built = WithDrives(2);
    for (int i = 0; i < 3; ++i) sim::AddLogicalDrive(built, Raid::k1, {0, 1}, 102'400);
    // The gap must not end the enumeration: index 1 of the array has to give number 2.
    built.logical_drives.erase(1);
    Open(built);

    EXPECT_THAT(All(SA_EnumerateControllerLogicalDrives), ElementsAre(0, 2));
    EXPECT_EQ(SA_GetArrayLogicalDriveNumberFromIndex(cda, 0, 1), 2);
    EXPECT_EQ(SA_GetArrayLogicalDriveNumberFromIndex(cda, 0, 2), 0xFFFF);
    support::DebugLog log;
    // Number 1 is in range but unused, while 64 and 0xFFFF lie outside it. All three must give the
    // same empty answers.
    for (const std::uint16_t number : Numbers{1, 64, 0xFFFF}) {
        EXPECT_FALSE(SA_IsLogicalDrivePresent(cda, number));
        EXPECT_FALSE(__SA_CheckBootLogicalDrive(cda, number));
        EXPECT_EQ(SA_GetLogicalDriveRAIDInfo(cda, number), 0U);
        EXPECT_EQ(SA_GetLogicalDriveBasicInfo(cda, number), 0U);
        EXPECT_EQ(SA_GetLogicalDriveSize(cda, number, Size::kBlockSize), 0U);
        EXPECT_EQ(SA_GetLogicalDriveArray(cda, number), 0xFFFF);
        EXPECT_EQ(SA_GetLogicalDriveLUCacheNumber(cda, number), 0xFFFF);
        EXPECT_EQ(Text(SA_GetLogicalDriveUniqueVolumeID, number), "");
    }
    // Two lines for two numbers: the unused number 1 is not reported as out of range.
    EXPECT_THAT(log.Take(), Contains(HasSubstr("ld number out of range")).Times(2));
}

TEST_P(LogicalDrives, GroupsListTheirDrives)
{
    sim::Controller built = WithDrives(21);
    sim::AddLogicalDrive(built, Raid::k1, {0, 1, 2, 3, 4, 5});
    sim::AddLogicalDrive(built, Raid::k5, {6, 7, 8, 9, 10, 11}, 0, 2);
    sim::AddLogicalDrive(built, Raid::kTripleMirror, {12, 13, 14, 15, 16, 17});
    sim::AddLogicalDrive(built, Raid::k5, {18, 19, 20});
    Open(built);

    const auto mirrors = SA_EnumerateMirrorGroupPhysicalDrives;
    const auto parities = SA_EnumerateParityGroupPhysicalDrives;
    // Mirror groups are interleaved: with three groups, group 0 has the first and the fourth
    // drive. Parity groups are runs of neighbours. The triple mirror has two groups, so its drives
    // lie two apart: 12, 14, 16.
    EXPECT_THAT(Groups(0, mirrors, 3), ElementsAre(Numbers{0, 3}, Numbers{1, 4}, Numbers{2, 5}));
    EXPECT_THAT(Groups(1, parities, 0x200), ElementsAre(Numbers{6, 7, 8}, Numbers{9, 10, 11}));
    EXPECT_THAT(Groups(2, mirrors, 2), ElementsAre(Numbers{12, 14, 16}, Numbers{13, 15, 17}));
    // The enumerator is created, hence the 3, but it holds mirrors, so a walk over parity groups
    // finds none.
    EXPECT_THAT(Groups(0, parities, 3), ElementsAre());
    EXPECT_THAT(Groups(3, parities, 0), ElementsAre());

    // Drive 6 in a group that does not exist, then in one that is full without it.
    for (const std::uint8_t group : sim::Bytes{2, 1}) {
        // Drive 6 belongs in group 0 of groups 0 and 1. The entry is a word of two bytes, at 6 * 2
        // = 12 on the older kind. Either wrong value must void the whole enumerator, not just one
        // group.
        controller.Overwrite(Bmic::kSenseMirrorPairs, IsModern() ? 536 : 12, {group, 0}, {.times = 1});
        EXPECT_THAT(Groups(1, parities, 0), ElementsAre());
    }
}

TEST_F(LogicalDriveRecords, GroupsAreWholeOrAbsentWhenMemoryRunsOut)
{
    // This loads the records first, so that the allocations counted below are those of the
    // enumerator alone.
    ASSERT_TRUE(SA_IsLogicalDrivePresent(cda, 1));
    // The nth allocation fails, for n = 1, 2 and so on, until a run finishes without reaching it.
    // That covers each allocation in turn without knowing how many there are.
    for (long n = 1;; ++n) {
        const support::FailingAllocation failure(n);
        _SA_RAID_GROUP_INFO* info = nullptr;
        const std::uint32_t groups = SA_CreateLogicalDriveRaidGroupEnumerator(cda, 1, &info);
        EXPECT_EQ(groups, failure.HasStruck() ? 0U : 2U) << n;
        EXPECT_EQ(info == nullptr, failure.HasStruck()) << n;
        SA_DestroyLogicalDriveRaidGroupEnumerator(info);
        if (!failure.HasStruck()) break;
    }
}

TEST_F(LogicalDriveRecords, ConfigurationIsReadAtItsOffsets)
{
    // These bytes describe a RAID 60 with 8 drives, 4 of them redundant, in 2 groups. Each group
    // has (8 - 4) / 2 = 2 data drives, so a full stripe is 2 * 128 = 256 blocks, or 1,048,576
    // bytes with blocks of 4096.
    PutInReply(Bmic::kSenseConfiguration, {{6, {7}},
                                           {10, {8, 0, 5, 0, 4, 0}},
                                           {16, {0x10, 0, 0, 0, 2, 0, 0, 0}},
                                           {24, {0x00, 0x10}},
                                           {29, {2}},
                                           {50, {128, 0}},
                                           {74, {0xFF, 0xFF, 0xFF, 0xFF}},
                                           {268, {1, 0, 0, 1, 0, 0xFB, 0xFE}}});

    EXPECT_EQ(SA_GetLogicalDriveRAIDInfo(cda, 0), 0x207U);
    const std::pair<Size, std::uint64_t> kSizes[] = {
        {Size::kBlocks, 0x2'0000'0010}, {Size::kBytes, 0x2000'0001'0000}, {Size::kStripBlocks, 128},
        {Size::kStripBytes, 524'288},   {Size::kFullStripeBlocks, 256},   {Size::kFullStripeBytes, 1'048'576},
        {Size::kBlockSize, 4096},       {static_cast<Size>(6), 4096},
    };
    for (const auto& [type, size] : kSizes) EXPECT_EQ(SA_GetLogicalDriveSize(cda, 0, type), size);
    EXPECT_EQ(SA_GetLogicalDriveLUCacheNumber(cda, 0), 1);
    EXPECT_EQ(SA_GetLogicalDriveLUCacheInfo(cda, 0), 0x13U);
}

TEST_F(LogicalDriveRecords, IdentifyDataIsReadAtItsOffsets)
{
    const sim::Bytes id{0x60, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xEF};
    // The geometry packs 0x1234 cylinders, 64 heads (0x40) and 63 sectors (0x3F) into one number.
    // In the label, the bytes 0 and 1 come back as spaces, and the text ends before 0x80.
    PutInReply(Bmic::kIdentifyLogicalDrive,
               {{6, {0x34, 0x12, 64}}, {20, {63}}, {30, {' ', 'D', 0, 'b', 1, ' ', 0x80, 0}}, {102, id}});
    controller.Overwrite(Bmic::kSenseControllerParameters, 156, id);
    controller.Overwrite(Bmic::kSenseControllerParameters, 172, id);
    Rescan();

    EXPECT_EQ(SA_GetLogicalDriveGeometry(cda, 0), 0x1234403FU);
    EXPECT_EQ(Text(SA_GetLogicalDriveVolumeLabel, 0), " D b  ");
    EXPECT_EQ(Text(SA_GetLogicalDriveUniqueVolumeID, 0), "600102030405060708090A0B0C0D0EEF");
    // The identifier stands in both boot places, at 156 and at 172, and the priority 3 combines 1
    // and 2.
    EXPECT_EQ(SA_GetLogicalDriveBootPriority(cda, 0), 3);
    EXPECT_EQ(SA_GetLogicalDriveBootPriority(cda, 1), 0);

    // 32 digits need 33 characters with the terminator. A buffer that is one too small is cleared
    // instead of getting a shortened identifier.
    std::string small(32, '#');
    SA_GetLogicalDriveUniqueVolumeID(cda, 0, small.data(), small.size());
    EXPECT_EQ(small, std::string(32, '\0'));
}

TEST_F(LogicalDriveRecords, LuCachePairKnowsItsSettingsAndCounters)
{
    // The partner is named on drive 0 only, but the getter must answer for both sides. The number
    // of dirty lines exceeds 32 bits, so a narrowed read would show.
    controller.Edit([](sim::Controller& state) {
        state.logical_drives[0].lu_cache = {.partner = 1, .write_policy = 3, .line_blocks = 512};
        state.logical_drives[0].cached = false;
        state.logical_drives[1].lu_cache = {
            .write_policy = 3, .line_blocks = 512, .status = 32, .dirty_lines = 0x5'0000'0007};
        state.logical_drives[1].is_lu_cache = true;
    });
    Rescan();

    EXPECT_EQ(SA_GetLogicalDriveLUCacheInfo(cda, 1), 0x479U);
    EXPECT_EQ(SA_GetLogicalDriveBasicInfo(cda, 0), 0x41U);
    EXPECT_EQ(SA_GetLogicalDriveBasicInfo(cda, 1) & 0xF, 2U);
    EXPECT_EQ(SA_GetLogicalDriveLUCacheNumber(cda, 1), 0);
    EXPECT_EQ(SA_GetLogicalDriveLUCacheStatusInfo(cda, 1), 32U);
    EXPECT_EQ(SA_GetLogicalDriveLUCacheDirtyLinesCount(cda, 1), 0x5'0000'0007U);
    EXPECT_THAT(All(SA_EnumerateControllerBootableLogicalDrives), ElementsAre(0));
}

TEST_F(LogicalDriveRecords, OldLuCacheStatisticsAreSummedUp)
{
    using Words = std::array<std::uint64_t, 12>;
    const auto read = [this](std::uint8_t version) {
        // Every counter holds its own offset.
        sim::Bytes reply(112);
        // An expected value below therefore names the offset it came from.
        for (const std::uint8_t offset : sim::Bytes{8, 16, 24, 32, 40, 48, 56, 64, 76, 84, 92, 100})
            reply[offset] = offset;
        reply[0] = version;
        controller.Heal();
        controller.Overwrite(Bmic::kSenseCache, 0, reply, {.index = 0x10000});
        Rescan();
        _SA_LU_CACHE_STATISTICS statistics{};
        EXPECT_TRUE(SA_GetLogicalDriveLUCacheStats(cda, 0, &statistics));
        return std::bit_cast<Words>(statistics);
    };
    EXPECT_EQ(read(99), (Words{8, 16, 24, 32, 92, 76, 40, 48, 56, 64, 100, 84}));
    // Neither 72 nor 168 is the offset of a counter, so with the older version these two words can
    // only be sums, and two other words have no source and stay 0.
    EXPECT_EQ(read(98), (Words{8, 16, 24, 32, 0, 72, 40, 48, 56, 64, 0, 168}));
}

TEST_F(LogicalDriveRecords, RemoteVolumesAreCountedAndNamed)
{
    // The second volume has an identifier of zero: it is still counted and named, but it is not
    // bootable. Each eight-byte number is padded with zeros to sixteen bytes in the text.
    controller.Edit([](sim::Controller& state) { state.remote_volumes = {0x1111'1111'1111'1111, 0}; });
    EXPECT_EQ(SA_GetControllerRemoteVolumeCount(cda), 2);
    EXPECT_EQ(Text(SA_GetRemoteVolumeUniqueID, 0), "11111111111111110000000000000000");
    EXPECT_EQ(Text(SA_GetRemoteVolumeUniqueID, 2), "");
    EXPECT_TRUE(__SA_CheckBootRemoteVolume(cda, 0));
    EXPECT_FALSE(__SA_CheckBootRemoteVolume(cda, 1));
}

}  // namespace
