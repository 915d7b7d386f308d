/*
 * Pins down how events signal a waiter: `operator<<` numbers registrations from 2 within each
 * waiter, `Set` leaves that number pending, and `Wait` hands it out once, or gives -1 on timeout.
 * A later `Set` overwrites a number not yet taken.
 */
#include "vek/waiter.h"

#include <gmock/gmock.h>

#include <thread>

#include "support/trace_folder.h"

namespace {

using VEK::CEvent;
using VEK::CWaiter;

TEST(Waiter, KeepsOnlyTheEventSetLastAndHandsItOutOnce)
{
    CWaiter waiter;
    CEvent a, b, c;
    waiter << a << b << c;
    // `c` is number 4 and `b` number 3, so the second `Set` replaces the pending 4.
    c.Set();
    b.Set();
    EXPECT_EQ(waiter.Wait(0), 3);
    EXPECT_EQ(waiter.Wait(0), -1);
}

TEST(Waiter, ANewRegistrationReplacesTheOld)
{
    CWaiter first, second;
    CEvent event;
    // The event takes 2, then 3, and reports the later number.
    first << event << event;
    event.Set();
    EXPECT_EQ(first.Wait(0), 3);

    second << event;
    event.Set();
    EXPECT_EQ(first.Wait(0), -1);
    EXPECT_EQ(second.Wait(0), 2);
}

TEST(Waiter, IsWokenByAnotherThread)
{
    constexpr std::uint32_t kLongest = 0xFFFFFFFF;
    constexpr int kRounds = 100;
    CWaiter here, there;
    CEvent ping, pong;
    there << ping;
    here << pong;

    // Strict alternation keeps either side from overwriting a signal not yet taken. Declared last,
    // the thread is joined before the waiters and events are destroyed.
    const std::jthread partner([&] {
        for (int i = 0; i < kRounds; ++i) {
            EXPECT_EQ(there.Wait(kLongest), 2);
            pong.Set();
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        ping.Set();
        EXPECT_EQ(here.Wait(kLongest), 2);
    }
}

TEST(Waiter, DropsASetBeforeRegistrationAndTracesEachStep)
{
    const TraceFolder traces;
    // The static counter numbers waiters in the trace, so it is fixed before construction.
    CWaiter::waitersCounter = 7;
    CWaiter waiter("Worker");
    CEvent event;
    event.Set();
    waiter << event;
    EXPECT_EQ(waiter.Wait(0), -1);
    event.Set();
    EXPECT_EQ(waiter.Wait(0), 2);

    EXPECT_EQ(CWaiter::waitersCounter, 8);
    EXPECT_THAT(traces.Messages("thread.txt"),
                testing::ElementsAre("CWaiter constructor, name = Worker", "Waiter 7, Worker created!",
                                     "Event -1, Waiter not initialized yet", "CWaiter  operator << ENTER",
                                     "Waiter 7, registered event id = 2", "Waiter 7, start waiting for event",
                                     "Waiter 7, event TIMEOUT call", "Event 2, calling waiter 7, ENTER CEvent::Set()",
                                     "Event 2, calling waiter 7, LEAVE CEvent::Set()",
                                     "Waiter 7, start waiting for event", "Waiter 7, event 2 call"));
}

}  // namespace
