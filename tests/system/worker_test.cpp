/*
 * Runs the plug-in's background worker under a simulated host and checks when its passes send
 * commands, queue events, call the host back and stop. A test starts the host, changes a simulated
 * controller, and then either runs a whole pass with Pass, or wakes the worker and stops it midway
 * by holding a command. Results are read as a host reads them, from objects, properties and
 * events. Events and traffic pile up from the start, so tests empty them before the step they
 * measure.
 */
#include <gmock/gmock.h>

#include <barrier>
#include <future>
#include <thread>

#include "sim/incidents.h"
#include "support/host.h"

namespace {

using namespace PI;
using namespace support;
using namespace std::chrono_literals;
using testing::IsEmpty;

using Worker = PluginTest;

TEST_F(Worker, AnIdlePassSendsTwoCommandsAController)
{
    host.Start();
    // Without this the start's own traffic would count. The 4 below are two commands for each of
    // two controllers, and as both counts are 4, an idle pass sends nothing but event reads.
    traffic.ClearLog();
    host.Wake();
    host.AwaitNotification(0);
    EXPECT_EQ(traffic.Count(sim::Bmic::kNextEvent), 4U);
    EXPECT_EQ(traffic.Count(), 4U);
    EXPECT_THAT(host.TakeEvents(), IsEmpty());
}

TEST_F(Worker, ARebuildIsFollowedWithoutEventsUntilItEnds)
{
    const sim::Remote modern(1);
    host.Start();
    modern.Do(sim::FailDrive, 3);
    modern.Do(sim::StepRebuild, 1, 0);
    // This pass and the discarded events use up the failure itself, so what follows shows only the
    // effect of progress from 0 to 40.
    host.Pass();
    host.TakeEvents();

    modern.Do(sim::StepRebuild, 1, 40);
    host.Pass();
    EXPECT_THAT(host.TakeEvents(), IsEmpty());
    EXPECT_EQ(ChoiceOf(host.LogicalDrive(1, 1), PROP_ACTIVITY), VAL_REBUILDING);
    EXPECT_NEAR(ValueOf(host.LogicalDrive(1, 1), PROP_REBUILD_PROGRESS).m_Range.m_Value, 40, 1);

    modern.Do(sim::StepRebuild, 1, 100);
    host.Pass();
    EXPECT_EQ(ChoiceOf(host.LogicalDrive(1, 1), PROP_ACTIVITY), VAL_IDLE);
}

TEST_F(Worker, ASerialLogRecordIsPrintedAndCausesARescan)
{
    host.Start();
    // Cleared after the start, so that the identify command counted at the end can only belong to
    // the rescan.
    controller.ClearLog();
    testing::internal::CaptureStdout();
    controller.Do(sim::LogEvent, {.event_class = 11, .message = "fan noise"});
    host.Pass();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Controller only had a serial log event: fan noise\n");
    EXPECT_GT(controller.Count(sim::Bmic::kIdentifyController), 0U);
}

// A drive fails, and the only record that its controller logs has no event for the host. The pass with the period
// rescans the controller for the record and finds the failure. That change of state wakes the worker, whose next pass
// calls the host back: nothing else would, however many periods went by.
TEST_F(Worker, AChangeOfStateThatARescanFindsBringsACallback)
{
    const sim::Remote modern(1);
    host.Start();
    host.Pass();
    host.TakeEvents();
    // Both changes are made in one edit, so no pass can see the failed drive together with the
    // events that FailDrive logs; the assignment replaces those.
    modern.Edit([](sim::Controller& edited) {
        sim::FailDrive(edited, 3);
        edited.events = {kRecordWithoutHostEvent};
    });
    // The count before the wait keeps earlier callbacks from satisfying it, and 20 seconds leave
    // room for two periods.
    const unsigned seen = host.Notifications();
    // The worker's period is ten seconds.
    ASSERT_TRUE(host.NotifiesWithin(seen, 20s)) << "the host was not called back";
    EXPECT_EQ(ChoiceOf(host.Drive(3, 1), PROP_STATUS), VAL_FAILED);
    EXPECT_THAT(host.TakeEvents(), IsEmpty());
}

TEST_F(Worker, AThrowingCallbackDoesNotEndIt)
{
    auto& callback = host.Plugin().m_ChangeNotification;
    // The capture copies the old callback before the assignment replaces it. It runs first, so the
    // host still learns of the notification. An exception that left the thread's function would
    // end the whole process through std::terminate, so the test can only finish if the worker
    // catches it.
    callback = [notify = callback](IPLUGINAPI* plugin) {
        notify(plugin);
        throw std::runtime_error("the host's own trouble");
    };
    host.Start();
    host.Pass();
}

TEST_F(Worker, ShutdownRightAfterTheStartDoesNotWaitForThePeriod)
{
    Install(sim::LegacyController());
    // Repetition lets the shutdown meet the worker at different points of its start. The limit of
    // 9 seconds is below the period of ten, so a shutdown that slept through a period fails.
    for (int round = 0; round < 50; ++round) {
        host.Start();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
        ASSERT_LT(std::chrono::steady_clock::now() - start, 9s);
    }
}

TEST_F(Worker, ShutdownLetsThePassFinishThoughItsScanWakesTheWorkerAgain)
{
    host.Start();
    controller.Do(sim::FailDrive, 1);
    // The hold must be in place before Wake, or the pass could read its events before the test
    // stops it.
    sim::Hold drain = controller.HoldNext(sim::Bmic::kNextEvent);
    host.Wake();
    ASSERT_TRUE(drain.WaitUntilReached());

    auto shutdown = std::async(std::launch::async, [&] { return host.Send(DEINITIALIZE); });
    // A timeout is the wanted result here: the shutdown is still waiting for the pass that the
    // hold keeps open.
    EXPECT_EQ(shutdown.wait_for(50ms), std::future_status::timeout);
    drain.Release();
    EXPECT_EQ(shutdown.wait_for(9s), std::future_status::ready);
    EXPECT_THAT(host.TakeEvents(), testing::Not(IsEmpty()));
}

TEST_F(Worker, APassThatAnOperationOvertakesDoesNotReportItFinished)
{
    std::vector<std::size_t> volumes_seen;
    auto& callback = host.Plugin().m_ChangeNotification;
    // Records how many logical drives controller 0 shows at the moment of each callback.
    callback = [&, notify = callback](IPLUGINAPI* plugin) {
        volumes_seen.push_back(host.Objects(OBJ_LOGICAL_DRIVE, 0).size());
        notify(plugin);
    };
    host.Start();
    // Holding controller 1 keeps the pass unfinished while the deletion on controller 0 overtakes
    // it. A callback that still saw the deleted drive would put a 1 or more in the list.
    sim::Hold second_drain = sim::Remote(1).HoldNext(sim::Bmic::kNextEvent);
    host.Wake();
    ASSERT_TRUE(second_drain.WaitUntilReached());

    EXPECT_EQ(host.Execute(host.LogicalDrive(0).m_ID, Operation(OP_DELETE)), ERR_SUCCESS);
    second_drain.Release();
    host.AwaitNotification(0);
    EXPECT_EQ(host.Check(kPluginObject, Operation(OP_GET_EVENTS)), ERR_SUCCESS);
    // The shutdown comes before the check, so no callback can add to the vector while it is read.
    host.Send(DEINITIALIZE);
    EXPECT_THAT(volumes_seen, testing::Each(0U));
}

// Nothing waits for an operation's wake-up before the worker runs: its first pass ends the operation.
TEST_F(Worker, TheFirstPassEndsAnOperationThatCameBeforeTheStart)
{
    ASSERT_EQ(host.Initialize(), ERR_SUCCESS);
    ASSERT_EQ(host.Execute(host.LogicalDrive(0).m_ID, Operation(OP_DELETE)), ERR_SUCCESS);
    const auto busy = [&] { return std::ranges::any_of(host.Topology(), &CObject::m_Locked); };
    ASSERT_TRUE(busy());

    // The worker runs only from this request on, so the objects stay locked until now. Five
    // seconds is less than a period, so the first pass has to come without waiting for one.
    ASSERT_EQ(host.Send(SET_ADAPTER_IDS, 0, &host.adapters), ERR_SUCCESS);
    ASSERT_TRUE(host.NotifiesWithin(0, 5s)) << "no pass ended it";
    EXPECT_FALSE(busy());
    EXPECT_THAT(host.Objects(OBJ_LOGICAL_DRIVE, 0), IsEmpty());
}

// ThreadSanitizer does most of the checking here.
TEST_F(Worker, SeveralHostThreadsWorkThroughRescansAndAShutdown)
{
    host.Start();
    const ObjectID adapter = host.Adapter(1).m_ID;
    const ObjectID volume = host.LogicalDrive(1, 1).m_ID;
    // The two IDs are taken once, before the rescans, so a job may find that its object is no
    // longer known by that ID.
    const auto served = testing::AnyOf(ERR_SUCCESS, ERR_INVALID_OBJECT_ID);
    const std::function<void()> jobs[] = {
        [&] { host.Topology(); },
        [&] { host.Json(); },
        [&] { host.TakeEvents(); },
        [&] { EXPECT_THAT(host.Execute(adapter, Operation(OP_SCAN_CONFIGURATION)), served); },
        [&] { EXPECT_THAT(host.Set(volume, Property(PROP_NAME, "Renamed")), served); },
        [&] { EXPECT_EQ(host.Send(SET_ADAPTER_IDS, 0, &host.adapters), ERR_SUCCESS); },
    };

    // Six jobs and the test's own thread make seven arrivals a round.
    std::barrier round(std::ssize(jobs) + 1);
    constexpr int kRounds = 8;
    // Declared after the jobs and the barrier, so the threads are joined before the things they
    // refer to are destroyed.
    std::vector<std::jthread> threads;
    for (const auto& job : jobs) {
        threads.emplace_back([&round, &job] {
            for (int i = 0; i < kRounds; ++i) {
                round.arrive_and_wait();
                job();
            }
        });
    }
    // Starts at 1 because this loop covers seven of the eight rounds; the last arrival, below,
    // sets the jobs running against the shutdown.
    for (int i = 1; i < kRounds; ++i) {
        controller.Do(sim::TripSmart, 0);
        round.arrive_and_wait();
        host.Pass();
    }
    EXPECT_EQ(TextOf(host.LogicalDrive(1, 1), PROP_NAME), "Renamed");
    round.arrive_and_wait();
    EXPECT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
}

TEST_F(Worker, EventsCanBeCollectedWhileARescanHoldsTheModel)
{
    host.Start();
    controller.Do(sim::FailDrive, 1);
    // The pass has read the event by the time it identifies the controller, so the hold stops it
    // between the two. TakeEvents must return while the rescan is stuck, as nothing releases the
    // hold before then.
    sim::Hold rescan = controller.HoldNext(sim::Bmic::kIdentifyController);
    host.Wake();
    ASSERT_TRUE(rescan.WaitUntilReached());
    EXPECT_THAT(host.TakeEvents(), IsEmpty()) << "events appear only with the model that shows them";
}

}  // namespace
