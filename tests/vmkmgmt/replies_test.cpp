/*
 * Checks the simulated controllers' replies byte by byte, from identification and configuration to
 * status, events and LEDs. Tests change a controller's state through `modern`, then read it back
 * with raw commands and compare numbers at fixed offsets. Some offsets are read from the reply
 * first, because a 2-byte field says where a drive map starts. Reading an event removes it, so
 * Events also empties the log for the next step.
 */
#include "raw_driver.h"

namespace raw {
namespace {

using testing::ElementsAre;

// The tests meet 0 for a whole drive, 1 for a failed one, 3 with a member missing, 4 when a
// replacement awaits its rebuild and 5 during a rebuild.
std::uint64_t StatusOf(std::uint8_t logical_drive) { return Read(0x12, logical_drive).Number(0); }

/// Reads the event log to its end.
std::vector<std::string> Events()
{
    std::vector<std::string> events;
    // Class 0 means that no event is left. The message field has 438 bytes, and c_str cuts it at
    // its first zero.
    for (Answer event = Read(0xD0); event.Number(4, 2) != 0; event = Read(0xD0)) {
        events.push_back(std::to_string(event.Number(4, 2)) + '.' + std::to_string(event.Number(6, 2)) + '.' +
                         std::to_string(event.Number(8, 2)) + ' ' + event.Text(74, 438).c_str());
    }
    return events;
}

TEST_F(Simulator, ModernControllerHasFeaturePagesAndExtendedMaps)
{
    const Answer id = Read(0x11);
    EXPECT_EQ(id.Number(268, 4) >> 31, 1U);
    EXPECT_EQ(id.Number(154, 4), 384U << 16 | 2);
    // The fields at 162 and 166 hold the offsets of two maps. 0x7FF sets bits 0 to 10, and 0x30000
    // sets bits 16 and 17.
    EXPECT_EQ(id.Number(id.Number(162, 2), 4), 0x7FFU);
    EXPECT_EQ(id.Number(id.Number(166, 2), 4), 0x30000U);
    EXPECT_THAT(Send({0x26, 0, 0xFF, 0xFF, 0, 0, 0x61}, Bytes(601)).Slice(2, 6), ElementsAre(230, 0, 1, 1, 1, 0));

    const Answer raid5 = Read(0x50, 1);
    EXPECT_THAT(raid5.Slice(10, 6), ElementsAre(3, 0, 3, 0, 1, 0));
    // RAID 5 gives one drive's share to parity, so three members offer 2 × 838,848,000 blocks.
    EXPECT_EQ(raid5.Number(74, 4), 1'677'696'000U);
    EXPECT_EQ(raid5.Number(78, 4), 838'848'000U);
    // 0x1C sets bits 2, 3 and 4 for the members, and 0x20 sets bit 5 for the spare.
    EXPECT_EQ(raid5.Number(raid5.Number(250, 2)), 0x1CU);
    EXPECT_EQ(raid5.Number(raid5.Number(252, 2)), 0x20U);

    // A number without a logical drive still gets a good reply: its block size is 0, but the map
    // offsets are filled in. With the low byte first, the last check finds 652 at byte 256 and 384
    // at byte 260.
    const Answer unused = Read(0x50, 63);
    EXPECT_EQ(unused.Number(10, 2), 0U);
    EXPECT_EQ(unused.Slice(250, 12), raid5.Slice(250, 12));
    EXPECT_EQ(unused.Number(256, 6), 384ULL << 32 | 652);
}

TEST_F(Simulator, LegacyControllerHasNeither)
{
    const Answer id = Read(0x11, 0, "nhpsa.api");
    EXPECT_EQ(id.Number(240, 4), 292U);
    EXPECT_EQ(id.Number(268, 4) >> 31, 0U);
    const Answer raid1 = Read(0x50, 0, "nhpsa.api");
    // Both map offsets are zero, so the members stand in the short map at byte 98, where 0x03
    // means drives 0 and 1.
    EXPECT_EQ(raid1.Number(250, 4), 0U);
    EXPECT_EQ(raid1.Number(98), 0x03U);
}

TEST_F(Simulator, LargeDriveWithAHighNumberIdentifiesItself)
{
    modern.Do(sim::AddDevice, 300, sim::Hdd512e());
    const Answer drive = IdentifyDevice(44, 1);
    // 7,814,037,168 blocks do not fit in 32 bits, so the old field is filled with ones and the
    // wide one at 122 has the count.
    EXPECT_EQ(drive.Number(4, 4), 0xFFFFFFFFU);
    EXPECT_EQ(drive.Number(122, 8), 7'814'037'168U);
    EXPECT_EQ(drive.Number(1795), 3U);
    EXPECT_EQ(drive.Text(2543, 3), "CN0");
    // Without its high byte the number means drive 44, which does not exist.
    EXPECT_EQ(IdentifyDevice(44).Number(120), 0xFFU);
}

TEST_F(Simulator, SerialLogEventsWaitForWhoeverAsksForThem)
{
    modern.Do(sim::LogEvent, {11, 0, 1, "boot"});
    modern.Do(sim::TripSmart, 2);
    // The serial log event is older, yet a plain read passes over it. Only the read with 0x80 and
    // 1 in bytes 4 and 5 takes it.
    EXPECT_THAT(Events(), ElementsAre("4.0.1 Drive failure imminent, Port=CN0 Box=1 Bay=3"));
    EXPECT_EQ(Send({0x26, 0, 0, 0, 0x80, 1, 0xD0}, Bytes(512)).Text(74, 4), "boot");
    EXPECT_TRUE(modern.State().events.empty());
}

TEST_F(Simulator, ASettingLogsTheEventThatFitsItsChangeOrNone)
{
    constexpr std::uint8_t kEncryption = 0x1E, kSurfaceDelay = 0x60, kMnpDelay = 0x62, kClear = 0x6E, kPower = 0xEE;
    modern.Edit([](sim::Controller& state) { state.encryption.passwords[0] = "Officer-1"; });
    // The lock carries the password set above.
    Bytes lock_firmware(24);
    Put(lock_firmware, 0, "Officer-1", 9);
    Bytes clear_nvram(512);
    clear_nvram[0] = 4;

    EXPECT_TRUE(Send({0x27, 0, 0, 0, 0, 0, kPower}, {1, 0, 0, 0}).Good());
    // The same power mode again changes nothing and logs nothing, and neither do the two delays
    // and the clearing below. Seven writes thus leave three events.
    EXPECT_TRUE(Send({0x27, 0, 0, 0, 0, 0, kPower}, {1, 0, 0, 0}).Good());
    EXPECT_TRUE(Send({0x27, 0, 0, 0, 0, 2, kPower}, {0}).Good());
    EXPECT_TRUE(Send({0x27, 0, 0, 0, 0, 17, kEncryption}, lock_firmware).Good());
    EXPECT_TRUE(Send({0x27, 0, 0, 0, 0, 0, kSurfaceDelay}, Bytes(512, 1)).Good());
    EXPECT_TRUE(Send({0x27, 0, 0, 0, 0, 0, kMnpDelay}, Bytes(512, 1)).Good());
    EXPECT_TRUE(Send({0x27, 0, 0, 0, 0, 0, kClear}, clear_nvram).Good());
    EXPECT_THAT(Events(), ElementsAre("3.5.0 Power mode settings changed, Power Mode:Maximum Next Mode:Minimum "
                                      "Warning:None D-State:D0 P-Rate:100",
                                      "3.5.4 Survival mode disabled", "13.0.1 Controller firmware locked"));

    // The power mode chosen before was only the next one; the restart makes it the current one,
    // which logs the event again.
    modern.Do(sim::Reboot);
    EXPECT_THAT(Events(), ElementsAre("3.5.0 Power mode settings changed, Power Mode:Minimum Next Mode:Minimum "
                                      "Warning:None D-State:D0 P-Rate:100"));
}

TEST_F(Simulator, SpareStandsInUntilTheReplacementIsRebuilt)
{
    modern.Do(sim::FailDrive, 3);
    EXPECT_THAT(Events(), ElementsAre("4.0.0 Physical drive failure, Port=CN0 Box=1 Bay=4",
                                      "5.0.0 State change, logical drive 1, new state=DEGRADED"));
    modern.Do(sim::StepRebuild, 1, 25);
    Answer status = Read(0x12, 1);
    EXPECT_EQ(status.Number(0), 5U);
    // A quarter is done, so three quarters of 838,848,000 blocks are left.
    EXPECT_EQ(status.Number(421, 4), 629'136'000U);
    // 0x08 is drive 3, which is being replaced, and 0x20 is drive 5, the spare that stands in for
    // it.
    EXPECT_EQ(status.Number(status.Number(1004, 2)), 0x08U);
    EXPECT_EQ(status.Number(status.Number(1008, 2)), 0x20U);
    // Steps add up: 25 + 75 completes the rebuild onto the spare.
    modern.Do(sim::StepRebuild, 1, 75);
    EXPECT_EQ(StatusOf(1), 0U);

    // The new drive has to be rebuilt in its turn. Until then the status is 4, and afterwards the
    // spare's map is empty again.
    modern.Do(sim::InsertDrive, 3, sim::Hdd());
    EXPECT_EQ(StatusOf(1), 4U);
    modern.Do(sim::StepRebuild, 1, 100);
    status = Read(0x12, 1);
    EXPECT_EQ(status.Number(0), 0U);
    EXPECT_EQ(status.Number(status.Number(1008, 2)), 0U);
}

TEST_F(Simulator, AutoReplaceSpareBecomesAMember)
{
    modern.Edit([](sim::Controller& state) { state.logical_drives.at(1).auto_replace_spares = true; });
    modern.Do(sim::PullDrive, 2);
    EXPECT_EQ(IdentifyDevice(2).Number(102), 20U);
    modern.Do(sim::StepRebuild, 1, 100);
    // The spare, drive 5, takes the place of drive 2 for good, so it no longer counts as a spare.
    EXPECT_THAT(modern.LogicalDrives().at(1).drives, ElementsAre(3, 4, 5));
    EXPECT_TRUE(modern.LogicalDrives().at(1).spares.empty());
    EXPECT_EQ(IdentifyDevice(2).Number(120), 0xFFU);
}

TEST_F(Simulator, FailedLogicalDriveStaysFailedUntilItIsEnabled)
{
    modern.Do(sim::FailDrive, 0);
    modern.Do(sim::FailDrive, 1);
    // Refused while both halves of the mirror are gone. Once drive 1 is back the same command
    // works, but drive 0 is still failed, so the status becomes 3 and not 0.
    EXPECT_FALSE(Send({0x27, 0, 0, 0, 0, 0, 0x52}, {}).Good());
    modern.Do(sim::BringDriveOnline, 1);
    EXPECT_EQ(StatusOf(0), 1U);
    EXPECT_EQ(Read(0x12, 0).Number(537), 1U);
    EXPECT_FALSE(Send({0x27, 0, 0, 0, 0, 0, 0xE0}, {}).Good());
    EXPECT_TRUE(Send({0x27, 0, 0, 0, 0, 0, 0x52}, {}).Good());
    EXPECT_EQ(StatusOf(0), 3U);
}

TEST_F(Simulator, LedsReadBackUntilTheirTimeIsUp)
{
    Answer leds = Read(0x17);
    const std::size_t state = leds.Number(264, 2) + 4;
    // A time of 100 lasts for ten steps of AdvanceTime: the LED is lit after 9 and out after 10.
    leds.data[0] = 100;
    leds.data[state] = 1;
    ASSERT_TRUE(Send({0x27, 0, 0, 0, 0, 0, 0x16}, leds.data).Good());
    modern.Do(sim::AdvanceTime, 9);
    EXPECT_EQ(Read(0x17).Number(state), 1U);
    modern.Do(sim::AdvanceTime, 1);
    EXPECT_EQ(Read(0x17).Number(state), 0U);
}

TEST_F(Simulator, LargestControllerUsesEveryNumber)
{
    Install(sim::LargestMachine(1));
    const Answer id = Read(0x11);
    EXPECT_EQ(id.Number(154, 2), 64U);
    for (std::size_t byte = 0; byte < 48; ++byte) {
        // The 48 bytes hold 384 bits. An exclusive or of 0xFF means that each number is set in
        // exactly one of the two maps, so none is unused.
        EXPECT_EQ(id.Number(id.Number(162, 2) + byte) ^ id.Number(id.Number(166, 2) + byte), 0xFFU);
    }
    EXPECT_EQ(StatusOf(63), 0U);
}

}  // namespace
}  // namespace raw
