/*
 * Checks how controller events are fetched one by one, and how a queue with its own thread polls
 * for them and passes them to registered sinks. The queue has to be started before its refresh
 * period or a sink can be set, and it must be stopped before the inboxes that the sinks write to
 * are destroyed. Log puts an event into the simulated controller; the queue takes it from there,
 * drops cached replies that it makes stale and calls the sink, whose messages the test waits for
 * with Take.
 */
#include "storagecore/events.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>

#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/logical_drive_status.h"
#include "storagecore/requests.h"
#include "syscore/memory.h"

namespace {

using sim::Bmic;
using Start = SA_START_EVENT_QUEUE;
using Stop = SA_STOP_EVENT_QUEUE;
using Switch = SA_SWITCH_EVENT_QUEUE;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Keeps the messages that reach a sink.
class Inbox {
public:
    // Runs on the queue's thread, with the inbox passed as context. The text is copied under the
    // lock, so the inbox keeps nothing of the event itself.
    static void Sink(PCDA, const _ControllerEvent* event, void* context)
    {
        auto& inbox = *static_cast<Inbox*>(context);
        const std::lock_guard lock(inbox.mutex_);
        inbox.messages_.emplace_back(event->get(_ControllerEvent::message));
        inbox.arrived_.notify_all();
    }

    /// Waits for `count` messages, and hands over all that have come.
    std::vector<std::string> Take(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // The limit turns a missing event into a failed comparison instead of a test that hangs.
        // After it, whatever has come is handed over, even if that is less than `count`.
        arrived_.wait_for(lock, std::chrono::minutes(1), [&] { return messages_.size() >= count; });
        return std::exchange(messages_, {});
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> messages_;
};

class Events : public StorageCoreTest {
protected:
    Events()
    {
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 2);
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1});
        Open(built);
    }
    // The body runs before the members are destroyed, so the queue can no longer reach an inbox
    // that is gone. Without a queue the call does no harm.
    ~Events() override { SA_StopEventQueue(cda); }

    syscore::Owned<_ControllerEvent> Fetch(std::uint8_t filter = 0, bool serial_log = false) const
    {
        return syscore::Owned<_ControllerEvent>(SA_GetNextControllerEvent(cda, filter, serial_log));
    }

    void Log(sim::Event event) const { controller.Do(sim::LogEvent, std::move(event)); }

    void StartQueue(std::uint8_t filter = 0)
    {
        ASSERT_EQ(SA_StartEventQueue(cda, filter), Start::kSuccess);
        // The calls that set the period or a sink return true for failure, hence the inverted
        // check. The short period keeps the tests quick.
        ASSERT_FALSE(SA_SetEventQueueRefreshPeriod(cda, 1));
    }

    void Listen() { ASSERT_FALSE(SA_RegisterEventSink(cda, Inbox::Sink, &inbox)); }

    Inbox inbox;
    Inbox serial_inbox;
};

TEST_F(Events, RecordIsReadAtItsOffsetsAndEndsWithItsLastByte)
{
    // The record is filled to its last byte and holds no terminating zero, so only its own end can
    // stop the message.
    sim::Bytes reply(512, 'x');
    std::ranges::copy(sim::Bytes{0xA1, 0xA2, 0xA3, 0xA4, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05}, reply.begin());
    reply[74] = 'A';
    controller.Overwrite(Bmic::kNextEvent, 0, reply);

    const auto event = Fetch(3, true);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->get(_ControllerEvent::event_class_code), 0x0102);
    EXPECT_EQ(event->get(_ControllerEvent::event_subclass_code), 0x0304);
    EXPECT_EQ(event->get(_ControllerEvent::event_detail_code), 0x0506);
    // The message starts at offset 74, and 512 - 74 = 438 characters: the A and 437 times x.
    EXPECT_EQ(event->get(_ControllerEvent::message), "A" + std::string(437, 'x'));
    EXPECT_THAT(event->bytes, ::testing::ElementsAreArray(reply));

    EXPECT_TRUE(Fetch(2, false));
    const auto sent = controller.Commands();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].cdb[6], 0xD0);
    EXPECT_EQ(sent[0].length, 512U);
    // The filter sits from bit 4 up and bit 0 is set in both requests. Filter 3 with the serial
    // log gives 0x8000 + 0x30 + 1; filter 2 without it gives 0x21.
    EXPECT_EQ(sent[0].index, 0x8031U);
    EXPECT_EQ(sent[1].index, 0x0021U);
}

TEST_F(Events, NothingIsMadeUpWhenNoEventComes)
{
    Log({0, 0, 1, "only the detail is set"});
    // Filter 4 is out of range, and the call returns before any command is sent.
    EXPECT_FALSE(Fetch(4));
    EXPECT_EQ(controller.Count(), 0U);
    for (const sim::Fault& fault : {sim::CheckCondition(), sim::NoData()}) {
        // The fault strikes once. The failed fetch returns nothing and leaves the event in the
        // log, so the first fetch after the loop still finds it.
        controller.Fail(Bmic::kNextEvent, {.times = 1}, fault);
        EXPECT_FALSE(Fetch());
    }
    // Class and subclass are zero here, but a detail code of 1 is enough to make it an event. Only
    // when all is read does the fetch come back empty.
    EXPECT_TRUE(Fetch());
    EXPECT_FALSE(Fetch());
}

TEST_F(Events, UnaskedSerialLogEventIsLoggedAndHandedOver)
{
    support::DebugLog log;
    // Class 11 marks a serial log event. It is expected when asked for; otherwise it is still
    // returned, but with one line in the debug log.
    controller.Overwrite(Bmic::kNextEvent, 4, {11});
    EXPECT_TRUE(Fetch(0, true));
    EXPECT_TRUE(Fetch(0, false));
    EXPECT_THAT(log.Take(), ElementsAre(HasSubstr("unexpected serial log event")));
}

TEST_F(Events, QueueAnswersByItsState)
{
    EXPECT_EQ(SA_StartEventQueue(cda, 4), Start::kInvalidFilter);
    EXPECT_EQ(SA_StopEventQueue(cda), Stop::kNoQueue);
    EXPECT_EQ(SA_PauseEventQueue(cda), Switch::kNoQueue);
    EXPECT_TRUE(SA_SetEventQueueRefreshPeriod(cda, 1));
    EXPECT_TRUE(SA_RegisterEventSink(cda, Inbox::Sink, &inbox));
    EXPECT_TRUE(SA_RegisterSerialLogSink(cda, Inbox::Sink, &inbox));

    StartQueue();
    // The filter is invalid too, but a queue that is already there is reported first.
    EXPECT_EQ(SA_StartEventQueue(cda, 4), Start::kAlreadyStarted);
    // With a sink for the serial log alone the queue does not poll, as the count at the end shows.
    EXPECT_FALSE(SA_RegisterSerialLogSink(cda, Inbox::Sink, &inbox));
    EXPECT_EQ(SA_ResumeEventQueue(cda), Switch::kAlreadySo);
    EXPECT_EQ(SA_PauseEventQueue(cda), Switch::kSuccess);
    EXPECT_EQ(SA_PauseEventQueue(cda), Switch::kAlreadySo);
    EXPECT_EQ(SA_StopEventQueue(cda), Stop::kSuccess);
    EXPECT_EQ(controller.Count(), 0U) << "it polled without an event sink";
}

TEST_F(Events, FailedStartLeavesNoQueue)
{
    for (long n = 1; n <= 4; ++n) {
        // Makes the n-th allocation fail. It stays in force for both calls, and the stop proves
        // that a half-built queue has been taken down again.
        const support::FailingAllocation failure(n);
        EXPECT_EQ(SA_StartEventQueue(cda, 0), Start::kFailed) << n;
        EXPECT_EQ(SA_StopEventQueue(cda), Stop::kNoQueue) << n;
    }
}

TEST_F(Events, EachEventReachesItsOwnSinkOnceTheQueueRuns)
{
    StartQueue(2);
    // The pause holds the queue back until the events and both sinks are in place, so none is
    // delivered early.
    ASSERT_EQ(SA_PauseEventQueue(cda), Switch::kSuccess);
    Log({1, 1, 1, "first"});
    Log({11, 0, 0, "serial"});
    Log({1, 1, 2, "second"});
    Listen();
    ASSERT_FALSE(SA_RegisterSerialLogSink(cda, Inbox::Sink, &serial_inbox));
    EXPECT_EQ(controller.Count(), 0U);

    ASSERT_EQ(SA_ResumeEventQueue(cda), Switch::kSuccess);
    EXPECT_THAT(inbox.Take(2), ElementsAre("first", "second"));
    EXPECT_THAT(serial_inbox.Take(1), ElementsAre("serial"));
    // Filter 2 gives 0x21, and 0x8000 asks for serial log events as well.
    EXPECT_EQ(controller.Commands(Bmic::kNextEvent).at(0).index, 0x8021U);
}

TEST_F(Events, EventDropsOnlyWhatItMakesStale)
{
    // Which of three cached replies are read again: Cache configuration, Power mode, Subsystem parameters.
    const std::pair<sim::Event, std::string_view> kStale[] = {
        {{2, 4, 7, ""}, "C"},    {{2, 3, 0, ""}, ""},     {{3, 5, 0, ""}, "P"}, {{3, 5, 1, ""}, ""},
        {{200, 5, 0, ""}, "P"},  {{4, 0, 3, ""}, "CPS"},  {{4, 1, 0, ""}, ""},  {{5, 0, 0, ""}, "CPS"},
        {{14, 0, 2, ""}, "CPS"}, {{14, 1, 2, ""}, "CPS"}, {{14, 2, 0, ""}, ""}, {{201, 9, 9, ""}, "CPS"},
    };
    const auto request_all = [this] {
        EXPECT_TRUE(SA_RequestSenseCacheConfigStatusBuffer(cda) && SA_RequestGetPowerModeBuffer(cda) &&
                    SA_RequestSenseSubsystemParametersBuffer(cda));
    };
    // Fills the cache before the first event, so that later reads can be put down to that event.
    request_all();
    StartQueue();
    Listen();
    for (const auto& [event, expected] : kStale) {
        controller.ClearLog();
        Log(event);
        // The replies are requested again as soon as the message arrives, so the queue must have
        // dropped the stale ones before it calls the sink.
        ASSERT_EQ(inbox.Take(1).size(), 1U);
        request_all();
        std::string reread;
        // One letter per command sent, so an empty text means that all three replies came from the
        // cache, and a reply read twice would show as a double letter.
        reread.append(controller.Count(Bmic::kSenseCache), 'C');
        reread.append(controller.Count(Bmic::kPowerMode), 'P');
        reread.append(controller.Count(Bmic::kSenseSubsystemParameters), 'S');
        EXPECT_EQ(reread, expected) << event.event_class << '.' << event.subclass << '.' << event.detail;
    }
}

TEST_F(Events, PassLeavesInTheLogWhatItCannotTake)
{
    // Counts what reaches the sink. Past one pass's share it empties the log: a pass without a bound ends all the same.
    struct Flood {
        static void Sink(PCDA, const _ControllerEvent*, void* context)
        {
            auto& flood = *static_cast<Flood*>(context);
            // A promise can be set only once, and a second call would throw.
            if (++flood.delivered == 1) flood.first.set_value();
            if (flood.delivered > kMostEventsPerPass) flood.controller.Heal();
        }

        const sim::Remote& controller;
        // Atomic because the queue's thread counts while the test's thread reads.
        std::atomic<std::size_t> delivered = 0;
        std::promise<void> first;
    };
    Flood flood{controller};
    controller.Overwrite(Bmic::kNextEvent, 4, {1});  // Every fetch finds an event.

    // At the default period, the pause below takes hold between the first pass and the next.
    ASSERT_EQ(SA_StartEventQueue(cda, 0), Start::kSuccess);
    ASSERT_FALSE(SA_RegisterEventSink(cda, Flood::Sink, &flood));
    EXPECT_EQ(flood.first.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(SA_PauseEventQueue(cda), Switch::kSuccess);  // Waits for the pass to end.
    EXPECT_EQ(flood.delivered, 1024U);
    // As many fetches as deliveries: an event fetched beyond the bound would have left the
    // controller's log without reaching a sink.
    EXPECT_EQ(controller.Count(Bmic::kNextEvent), 1024U);
    EXPECT_EQ(SA_StopEventQueue(cda), Stop::kSuccess);
}

TEST_F(Events, NoEventIsLostWhileOtherThreadsReadAndSteer)
{
    constexpr std::size_t kEvents = 40;
    StartQueue();
    Listen();
    // Reads drive status while the queue's thread drops cached replies; an event of class 5 makes
    // them stale in the test above.
    auto reader = std::async(std::launch::async, [this] {
        for (int i = 0; i < 200; ++i) EXPECT_EQ(SA_GetLogicalDriveSurfaceStatus(cda, 0), 1);
    });
    auto steering = std::async(std::launch::async, [this] {
        for (int i = 0; i < 200; ++i) {
            // Only this thread steers, so neither call may find the queue already in the wanted
            // state. It ends with a resume, which lets the remaining events through.
            EXPECT_EQ(SA_PauseEventQueue(cda), Switch::kSuccess);
            EXPECT_EQ(SA_ResumeEventQueue(cda), Switch::kSuccess);
        }
    });
    std::vector<std::string> sent;
    while (sent.size() < kEvents) Log({5, 0, 0, sent.emplace_back(std::to_string(sent.size()))});
    // The texts are the numbers 0 to 39 in order, so a lost, doubled or misplaced event would
    // show. The futures then wait for both threads in their destructors, before the fixture stops
    // the queue.
    EXPECT_EQ(inbox.Take(kEvents), sent);
}

}  // namespace
