/*
 * Checks the simulated driver interface at its lowest level: which APIs open, how controllers are
 * listed, which commands a planned failure or a hold hits, and how disk commands are answered.
 * Requests and replies are literal bytes at fixed offsets. Misuse that the simulator notices
 * becomes an objection, which the test that provokes it collects with TakeObjections.
 */
#include <future>

#include "raw_driver.h"

namespace raw {
namespace {

using sim::Bmic;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(Simulator, EachDriverListsItsOwnControllersAndMarksTheRestUnused)
{
    sim::Controller only = sim::ModernController(3);
    only.pci = {.segment = 0x0102, .bus = 0x3B, .device = 2, .function = 1};
    Install(only);
    const auto discover = [](const char* api) {
        // Room for a header of 96 bytes and ten entries of 168: 96 + 10 × 168 = 1776. Entry 9,
        // checked below, is the last.
        Answer answer{.data = Bytes(1776)};
        EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(Handle(api).handle, 0, 0x10, 2, answer.data.data(), &answer.result), 0);
        return answer;
    };
    const Answer listed = discover("smartpqi.api");
    EXPECT_EQ(listed.Text(0, 9), std::string("smartpqi", 9));
    EXPECT_EQ(listed.Number(96, 4), 3U);
    // Bus 0x3B comes first, then device and function in one byte, 2 × 8 + 1 = 0x11, then the
    // segment 0x0102 with its low byte first.
    EXPECT_THAT(listed.Slice(96 + 108, 4), ElementsAre(0x3B, 0x11, 0x02, 0x01));
    EXPECT_EQ(listed.Number(96 + 9 * 168, 4), 0xFFFFFFFFU);
    EXPECT_EQ(discover("nhpsa.api").Number(96, 4), 0xFFFFFFFFU);
}

TEST_F(Simulator, OpensOnlyTheApisThatTheDriversRegistered)
{
    EXPECT_NE(Handle("other.api").result, 0);
    EXPECT_NE(Handle("nhpsa.api", "org.other").result, 0);
    // One open is skipped and the next one fails, so the three below give 0, 7 and 0.
    sim::FailInit({.skip = 1, .times = 1}, 7);
    EXPECT_EQ(Handle().result, 0);
    EXPECT_EQ(Handle().result, 7);
    EXPECT_EQ(Handle().result, 0);
}

TEST_F(Simulator, ObjectsToAHandleThatIsNotOpen)
{
    // The temporary closes its handle at the end of this statement, so the copy kept here is
    // already stale.
    const vmk_MgmtUserHandle closed = Handle().handle;
    EXPECT_NE(vmk_MgmtUserDestroy(closed), 0);
    EXPECT_THAT(sim::TakeObjections(), ElementsAre(HasSubstr("not open")));
}

TEST_F(Simulator, UnknownCommandGetsCheckCondition)
{
    const Answer answer = Read(0xFE);
    // Status 2 is SCSI's check condition. The sense data starts at byte 44: key 5 is an illegal
    // request and code 0x20 an unknown operation code.
    EXPECT_EQ(answer.record[28], 2);
    EXPECT_EQ(answer.record[44 + 2], 0x05);
    EXPECT_EQ(answer.record[44 + 12], 0x20);
}

TEST_F(Simulator, FaultsHitOnlyTheChosenCommands)
{
    // The first two reads miss the rule, by controller and by drive. The third uses up its one
    // failure, so the fourth succeeds.
    modern.Fail(Bmic::kSenseConfiguration, {.drive = 1, .times = 1}, sim::DriverFailure(9));
    EXPECT_TRUE(Read(0x50, 1, "nhpsa.api").Good());
    EXPECT_TRUE(Read(0x50, 0).Good());
    EXPECT_EQ(Read(0x50, 1).driver_status, 9);
    EXPECT_TRUE(Read(0x50, 1).Good());

    traffic.FailNth(2, sim::InvokeFailure(-3));
    modern.Overwrite(Bmic::kIdentifyController, 200, {'X'});
    EXPECT_EQ(Read(0x11).Text(200, 3), "XIM");
    EXPECT_EQ(Read(0x11).result, -3);
    modern.Heal();
    EXPECT_EQ(Read(0x11).Text(200, 3), "SIM");
    // The failed read counts as well as the good one; those of the other drive and the other
    // controller do not.
    EXPECT_EQ(modern.Count(Bmic::kSenseConfiguration, {.drive = 1}), 2U);
}

TEST_F(Simulator, HeldCommandWaitsWhileOthersPass)
{
    // Declared before the hold and so destroyed after it: the destructor of a future from
    // std::async blocks until its read ends.
    std::future<Answer> held;
    sim::Hold hold = modern.HoldNext(Bmic::kNextEvent);
    held = std::async(std::launch::async, [] { return Read(0xD0); });
    ASSERT_TRUE(hold.WaitUntilReached());
    EXPECT_EQ(Read(0xD0).Number(4, 2), 0U);
    modern.Do(sim::TripSmart, 2);
    hold.Release();
    // The reply is made after the release, so it holds the event that was logged while the command
    // waited.
    EXPECT_EQ(held.get().Number(4, 2), 4U);
}

TEST_F(Simulator, BlocksReadBackAndNoWritePassesTheEnd)
{
    modern.Edit([](sim::Controller& state) { state.logical_drives.at(1).blocks = 8; });
    const auto transfer = [](std::uint8_t operation, std::uint8_t block, std::uint8_t fill) {
        // Transfers one block of 512 bytes to or from logical drive 1. For a read, the fill of 1
        // shows that the zeros of block 6 came from the drive and not from an untouched buffer.
        return Send({operation, 0, 0, 0, 0, 0, 0, 0, 0, block, 0, 0, 0, 1, 0, 0}, Bytes(512, fill),
                    {1, 0, 0, 0x40, 0, 0, 0, 0});
    };
    EXPECT_TRUE(transfer(0x8A, 7, 0xAB).Good());
    EXPECT_EQ(transfer(0x88, 7, 1).data, Bytes(512, 0xAB));
    EXPECT_EQ(transfer(0x88, 6, 1).data, Bytes(512, 0));
    EXPECT_FALSE(transfer(0x8A, 8, 0xAB).Good());
    EXPECT_THAT(sim::TakeObjections(), ElementsAre(HasSubstr("block 8")));
}

TEST_F(Simulator, AddressFromThePhysicalReportReachesItsDrive)
{
    sim::Controller only = sim::ModernController();
    sim::AddDevice(only, 261, sim::Ssd());
    Install(only);
    // The 32 bytes are a header of 8 and one entry of 24, which is the length the header gives,
    // high byte first.
    const Answer report = Send({0xC3, 2, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, Bytes(32));
    EXPECT_THAT(report.Slice(0, 4), ElementsAre(0, 0, 0, 24));
    EXPECT_THAT(report.Slice(8 + 6, 2), ElementsAre(5, 2));
    EXPECT_EQ(Send({0x12, 0, 0, 0, 36, 0}, Bytes(36), report.Slice(8, 8)).Text(8, 15), "ATA     SSD480A");

    // This stops the drive, so the test-unit-ready command of six zero bytes then gets sense key
    // 2, not ready.
    EXPECT_TRUE(Send({0x1B, 0, 0, 0, 0, 0}, {}, report.Slice(8, 8)).Good());
    EXPECT_EQ(Send(Bytes(6), {}, report.Slice(8, 8)).record[44 + 2], 0x02);
}

}  // namespace
}  // namespace raw
