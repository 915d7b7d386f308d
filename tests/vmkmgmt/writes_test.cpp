// The tests of the commit count on these refusals.
#include "raw_driver.h"

namespace raw {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// kSet creates a logical drive under an unused number, while kChange moves or grows one that
// exists.
constexpr std::uint8_t kSense = 0x50, kSet = 0x51, kChange = 0x54;

/// Two mirrors of 81,600 blocks, end to end on drives with room for 200,000.
class ConfigurationWrites : public support::SimulatedMachineTest {
protected:
    ConfigurationWrites()
    {
        // Of 265,536 blocks, 65,536 are not available to logical drives. The mirrors take blocks 0
        // to 81,599 and 81,600 to 163,199, which leaves 36,800 free.
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 2, sim::Hdd(265'536));
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}, 81'600);
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}, 81'600);
        Install(built);
    }

    /// Sends the record of a logical drive, or for an unused number that of drive 0, with another place and size.
    static bool Write(std::uint8_t command, std::uint8_t number, std::uint32_t start, std::uint64_t blocks)
    {
        Bytes record = Read(kSense, number < 2 ? number : 0).Slice(0, 652);
        Put(record, 66, &start, 4);
        Put(record, 16, &blocks, 8);
        return Send({0x27, number, 0, 0, 0, 0, command}, record).Good();
    }
};

TEST_F(ConfigurationWrites, RecordThatWouldCostDataIsObjectedTo)
{
    // Each row is refused for one reason, most by a single block: 163,199 is the last block of
    // logical drive 1, 163,200 + 36,801 and 118,401 + 81,600 both give 200,001, and 81,599 is one
    // block less than the drive has.
    const struct {
        std::uint8_t command, number;
        std::uint32_t start;
        std::uint64_t blocks;
        const char* objection;
    } kCases[] = {
        {kSet, 2, 163'199, 1000, "overlaps logical drive 1"},
        {kSet, 2, 163'200, 36'801, "passes the end"},
        {kSet, 1, 81'600, 90'000, "created anew"},
        {kChange, 0, 0, 81'601, "overlaps logical drive 1"},
        {kChange, 1, 118'401, 81'600, "passes the end"},
        {kChange, 1, 81'600, 81'599, "shrink"},
    };
    const auto before = controller.LogicalDrives();
    for (const auto& row : kCases) {
        EXPECT_FALSE(Write(row.command, row.number, row.start, row.blocks));
        EXPECT_THAT(sim::TakeObjections(), ElementsAre(HasSubstr(row.objection)));
    }
    EXPECT_EQ(controller.LogicalDrives(), before);
    EXPECT_TRUE(controller.State().events.empty());
}

TEST_F(ConfigurationWrites, TransformingDriveCountsAtItsTarget)
{
    // This just fits, as 118,400 + 81,600 is 200,000.
    ASSERT_TRUE(Write(kChange, 1, 118'400, 81'600));
    EXPECT_EQ(Read(0x12, 1).Number(0), 10U);
    // Command 0x55 still gives the start from before the move.
    EXPECT_EQ(Read(0x55, 1).Number(66, 4), 81'600U);
    // Block 170,000 lies in the target, which runs from 118,400 to 199,999, so it is taken
    // although the move has not ended.
    EXPECT_FALSE(Write(kSet, 2, 170'000, 1000));
    EXPECT_THAT(sim::TakeObjections(), ElementsAre(HasSubstr("overlaps")));

    // The place being left is free up to the target: 81,600 + 36,800 = 118,400.
    ASSERT_TRUE(Write(kSet, 2, 81'600, 36'800));
    const Answer created = Read(kSense, 2);
    EXPECT_EQ(created.Number(74, 4), 36'800U);
    EXPECT_EQ(created.Number(78, 4), 36'800U);
    EXPECT_EQ(Read(0x11).Number(154, 2), 3U);
    // One event for each of the two accepted writes; the refused one logs nothing.
    EXPECT_EQ(controller.State().events.size(), 2U);
}

}  // namespace
}  // namespace raw
