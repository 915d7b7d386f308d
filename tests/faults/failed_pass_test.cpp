// A pass of the worker's that fails on the way must leave what it had taken to the next: the controllers' events, the
// rescans it had marked, and the callback that a change waits for.

#include <gmock/gmock.h>

#include "sim/incidents.h"
#include "support/failing_new.h"
#include "system/array_numbers.h"

namespace {

using namespace support;
using namespace PI;
using namespace std::chrono_literals;
using testing::IsEmpty;
using testing::SizeIs;

using FailedPass = ArrayNumbersTest;
using FailedDrain = PluginTest;

// The first allocation of the pass comes as it reads the log of the first controller, which has the deletion's event.
TEST_F(FailedDrain, KeepsTheEventsOfTheControllers)
{
    host.Start();
    host.Pass();
    {
        const FailingNew failing(1, host.Worker());
        ASSERT_EQ(host.Execute(host.LogicalDrive(0).m_ID, Operation(OP_DELETE)), ERR_SUCCESS);
        host.Pass();
        EXPECT_TRUE(failing.HasStruck());
    }
    host.Pass();
    EXPECT_FALSE(std::ranges::any_of(host.Topology(), &CObject::m_Locked));
    EXPECT_THAT(host.Objects(OBJ_LOGICAL_DRIVE, 0), IsEmpty()) << "the controller's event was lost";
}

// A refusal wakes the worker once. The first allocation of its pass fails as it drains the logs: the pass goes on
// without the events, makes the refusal's rescan, and calls the host back well within the worker's period.
TEST_F(FailedPass, GoesOnWithoutTheEventsThatItCouldNotDrain)
{
    Load();
    RunAPass();
    MoveTheNumbers();
    const CObject data = DataArray();
    unsigned seen = host.Notifications();
    const FailingNew failing(1, host.Worker());
    EXPECT_EQ(Run(data, OP_GET_COLLECTION_FOR_HEAL_ARRAY), ERR_GENERAL);
    // On a busy machine a pass that was due before the refusal may take the failure, and call back first.
    for (int callback = 0; callback < 2 && NumberOf(Volume(1), PROP_ARRAY_NUMBER) != 1; ++callback) {
        ASSERT_TRUE(host.NotifiesWithin(seen, 2s)) << "the host was not called back";
        seen = host.Notifications();
    }
    EXPECT_TRUE(failing.HasStruck());
    EXPECT_EQ(NumberOf(Volume(1), PROP_ARRAY_NUMBER), 1U) << "the rescan never came";
}

// A free drive leaves with a record that the host has no event for. The woken pass, which cannot drain the logs, calls
// the host back without it; the pass with the period, whose rescan shows the drive gone, calls it back once more.
TEST_F(FailedPass, OwesACallbackForTheRecordsThatItCouldNotDrain)
{
    Load();
    RunAPass();
    const auto drives = [&] { return host.Objects(OBJ_PHYSICAL_DRIVE, kTarget).size(); };
    const std::size_t before = drives();
    target.Edit([](sim::Controller& edited) {
        edited.devices.erase(11);
        sim::LogEvent(edited, kRecordWithoutHostEvent);
    });
    unsigned seen = host.Notifications();
    {
        const FailingNew failing(1, host.Worker());
        host.Wake();
        ASSERT_TRUE(host.NotifiesWithin(seen, 2s));
        EXPECT_TRUE(failing.HasStruck());
    }
    EXPECT_EQ(drives(), before);
    seen = host.Notifications();
    // The worker's period is ten seconds.
    EXPECT_TRUE(host.NotifiesWithin(seen, 15s)) << "the host was not called back";
    EXPECT_EQ(drives(), before - 1);
}

// A deletion wakes the worker, whose passes run out of memory once they have taken the change: they go on without the
// events, but fail as they rebuild the index. The controller's log cannot be read, so nothing but the unfinished
// wake-up has the next pass, which comes with the period, call the host back and clear the busy flags.
TEST_F(FailedPass, FinishesTheChangeOfAFailedWokenPass)
{
    // Less than an entry of the index.
    constexpr std::size_t kShortage = 32;
    Load();
    RunAPass();
    target.Fail(sim::Bmic::kNextEvent);
    const unsigned seen = host.Notifications();
    {
        const ShortOfMemory shortage(kShortage, host.Worker());
        ASSERT_EQ(Run(Volume(0), OP_DELETE), ERR_SUCCESS);
        std::this_thread::sleep_for(1s);
        ASSERT_GT(ShortOfMemory::Struck(), 0) << "the passes did not fail";
        EXPECT_EQ(host.Notifications(), seen);
    }
    // The worker's period is ten seconds.
    EXPECT_TRUE(host.NotifiesWithin(seen, 15s)) << "the host was not called back";
    EXPECT_FALSE(AnythingBusy());
}

// The host asks for a rescan, which its private event alone calls for. Whichever of the first allocations of the pass
// fails, in the drain, the marking or the rescan itself, the rescan comes with a later pass.
TEST_F(FailedPass, StillMakesTheRescanThatTheHostAskedFor)
{
    for (long position = 1; position <= 120 && !HasFailure(); ++position) {
        SCOPED_TRACE("allocation " + std::to_string(position));
        host.Reload();
        Load();
        RunAPass();
        LoseLogicalDrive0();
        {
            const FailingNew failing(position, host.Worker());
            ASSERT_EQ(Run(Adapter(), OP_SCAN_CONFIGURATION), ERR_SUCCESS);
            host.Settle();
            ASSERT_TRUE(failing.HasStruck()) << "the pass allocates less";
        }
        host.Settle();
        EXPECT_FALSE(AnythingBusy());
        EXPECT_THAT(host.Objects(OBJ_LOGICAL_DRIVE, kTarget), SizeIs(1)) << "the rescan never came";
    }
}

}  // namespace
