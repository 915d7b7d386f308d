#include <gmock/gmock.h>

#include <future>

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
    controller.ClearLog();
    testing::internal::CaptureStdout();
    controller.Do(sim::LogEvent, {.event_class = 11, .message = "fan noise"});
    host.Pass();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Controller only had a serial log event: fan noise\n");
    EXPECT_GT(controller.Count(sim::Bmic::kIdentifyController), 0U);
}

TEST_F(Worker, AThrowingCallbackDoesNotEndIt)
{
    auto& callback = host.Plugin().m_ChangeNotification;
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
    sim::Hold drain = controller.HoldNext(sim::Bmic::kNextEvent);
    host.Wake();
    ASSERT_TRUE(drain.WaitUntilReached());

    auto shutdown = std::async(std::launch::async, [&] { return host.Send(DEINITIALIZE); });
    EXPECT_EQ(shutdown.wait_for(50ms), std::future_status::timeout);
    drain.Release();
    EXPECT_EQ(shutdown.wait_for(9s), std::future_status::ready);
    EXPECT_THAT(host.TakeEvents(), testing::Not(IsEmpty()));
}

TEST_F(Worker, EventsCanBeCollectedWhileARescanHoldsTheModel)
{
    host.Start();
    controller.Do(sim::FailDrive, 1);
    sim::Hold rescan = controller.HoldNext(sim::Bmic::kIdentifyController);
    host.Wake();
    ASSERT_TRUE(rescan.WaitUntilReached());
    EXPECT_THAT(host.TakeEvents(), IsEmpty()) << "events appear only with the model that shows them";
}

}  // namespace
