// The events and the reader-writer lock.
#include <gmock/gmock.h>

#include <future>
#include <memory>
#include <thread>

#include "vekx/rwlock.h"
#include "vekx/synchronization.h"

namespace {

using namespace synchronization;
using namespace threading;

// Names for the bare flags that CreateEvent and WaitForMultipleEvents take.
constexpr bool kManual = true, kAuto = false, kSet = true, kUnset = false, kAll = true, kAny = false;

using Event = std::shared_ptr<posix_event_t_>;

// DestroyEvent is the deleter, so a thread that holds a copy of the pointer keeps the event alive.
Event Make(bool manual, bool set) { return {CreateEvent(manual, set), DestroyEvent}; }
// Polls without waiting. Success consumes an auto-reset event, so asking twice can give two
// answers.
bool Takes(const Event& event) { return WaitForEvent(event.get(), 0) == 0; }

// Gives the index of the event that ended a wait for any, 0 for a completed wait for all, or 110
// on a time-out. It also checks that the return value and the out parameter agree.
int WaitFor(bool all, const Event& first, const Event& second, std::uint64_t milliseconds)
{
    posix_event_t_* events[] = {first.get(), second.get()};
    int result = -1;
    const int returned = WaitForMultipleEvents(events, 2, all, milliseconds, result);
    EXPECT_EQ(result, returned);
    return result;
}

template <class Function>
auto InThread(Function function)
{
    return std::async(std::launch::async, function);
}

template <class Predicate>
void Await(pthread_mutex_t& mutex, Predicate holds)
{
    // The mutex is released between looks, so that the other threads can bring the condition
    // about. There is no time limit: a condition that never holds hangs the test.
    for (bool held = false; !held; std::this_thread::yield()) {
        pthread_mutex_lock(&mutex);
        held = holds();
        pthread_mutex_unlock(&mutex);
    }
}

// Counts waits for multiple events, including expired ones not yet removed. A single wait does not
// register here.
void AwaitRegistrations(const Event& event, std::size_t count)
{
    Await(event->mutex, [&] { return event->pending_waits.size() == count; });
}

/// Returns once the new thread is asleep, which is when it lets go of the mutex.
std::future<int> SleepOn(const Event& event, std::uint64_t milliseconds)
{
    const auto entered = std::make_shared<bool>(false);
    auto result = InThread([=] {
        pthread_mutex_lock(&event->mutex);
        *entered = true;
        // Must be called with the mutex held, and returns with it held. As the flag was set under
        // the same mutex, the caller can see it only after this wait has let go.
        const int error = UnlockedWaitForEvent(event.get(), milliseconds);
        pthread_mutex_unlock(&event->mutex);
        return error;
    });
    Await(event->mutex, [&] { return *entered; });
    return result;
}

TEST(Events, AWaitResetsOnlyAnAutoResetEvent)
{
    const Event automatic = Make(kAuto, kSet), manual = Make(kManual, kSet);
    EXPECT_TRUE(Takes(automatic));
    EXPECT_FALSE(Takes(automatic));
    EXPECT_TRUE(Takes(manual));
    EXPECT_TRUE(Takes(manual));
    ResetEvent(manual.get());
    EXPECT_FALSE(Takes(manual));
}

TEST(Events, WaitsTimeOutAtTheirDeadline)
{
    const Event a = Make(kAuto, kUnset), b = Make(kManual, kUnset);
    const auto start = std::chrono::system_clock::now();
    EXPECT_EQ(WaitForEvent(a.get(), 5), 110);
    EXPECT_EQ(WaitFor(kAny, a, b, 5), 110);
    // The two waits run one after the other, so their 5 ms add up to 10.
    EXPECT_GE(std::chrono::system_clock::now() - start, std::chrono::milliseconds(10));
}

TEST(Events, APollDoesNotWaitForTheMutex)
{
    const Event event = Make(kManual, kSet);
    pthread_mutex_lock(&event->mutex);
    // The event is set, yet the poll reports a time-out, because it gives up when another thread
    // holds the mutex.
    EXPECT_EQ(InThread([&] { return WaitForEvent(event.get(), 0); }).get(), 110);
    pthread_mutex_unlock(&event->mutex);
}

TEST(Events, AManualResetEventReleasesEveryWaiterHoweverLongItsTimeOut)
{
    const Event event = Make(kManual, kUnset), other = Make(kAuto, kUnset);
    // Huge time-outs must not wrap into a deadline in the past: 1UL << 58 milliseconds is about
    // 2.9e23 nanoseconds, far more than 64 bits hold.
    std::future<int> singles[] = {SleepOn(event, kNoTimeout), SleepOn(event, kNoTimeout - 1),
                                  SleepOn(event, 1UL << 58)};
    auto first = InThread([&] { return WaitFor(kAny, other, event, kNoTimeout); });
    auto second = InThread([&] { return WaitFor(kAny, event, other, kNoTimeout); });
    // Without this, a wait could begin after the event is set and never have to be woken.
    AwaitRegistrations(event, 2);

    SetEvent(event.get());
    for (auto& single : singles) EXPECT_EQ(single.get(), 0);
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(second.get(), 0);
    EXPECT_TRUE(Takes(event));
}

TEST(Events, AnAutoResetEventServesTheOldestMultipleWaitFirstAndASingleWaitLast)
{
    const Event event = Make(kAuto, kUnset), other = Make(kAuto, kUnset);
    auto single = SleepOn(event, kNoTimeout);
    auto older = InThread([&] { return WaitFor(kAny, other, event, kNoTimeout); });
    // Awaiting each registration before the next wait starts fixes which one is older.
    AwaitRegistrations(event, 1);
    auto newer = InThread([&] { return WaitFor(kAny, other, event, kNoTimeout); });
    AwaitRegistrations(event, 2);

    SetEvent(event.get());
    EXPECT_EQ(older.get(), 1);
    AwaitRegistrations(event, 1);
    SetEvent(event.get());
    EXPECT_EQ(newer.get(), 1);
    // With no multiple wait left, the event reaches the single wait, though that one fell asleep
    // first.
    SetEvent(event.get());
    EXPECT_EQ(single.get(), 0);
    EXPECT_FALSE(Takes(event));
}

TEST(Events, AWaitForAnyTakesOnlyTheFirstThatIsSet)
{
    const Event a = Make(kAuto, kSet), b = Make(kAuto, kSet);
    EXPECT_EQ(WaitFor(kAny, a, b, 0), 0);
    EXPECT_EQ(WaitFor(kAny, a, b, 0), 1);
    EXPECT_EQ(WaitFor(kAny, a, b, 0), 110);
    // An empty list is refused at once; with no time limit it could otherwise block forever.
    EXPECT_EQ(WaitForMultipleEvents(nullptr, 0, kAny, kNoTimeout), EINVAL);
}

TEST(Events, AWaitForAllKeepsWhatItTookEvenWhenItTimesOut)
{
    const Event a = Make(kAuto, kSet), b = Make(kAuto, kUnset);
    EXPECT_EQ(WaitFor(kAll, a, b, 0), 110);
    // The failed wait had already taken the first event, and does not set it again.
    EXPECT_FALSE(Takes(a));

    auto wait = InThread([&] { return WaitFor(kAll, b, a, kNoTimeout); });
    // Watches the event that was set before, since the timed-out wait may have left its
    // registration with the other.
    AwaitRegistrations(a, 1);
    SetEvent(a.get());
    SetEvent(b.get());
    EXPECT_EQ(wait.get(), 0);
    EXPECT_FALSE(Takes(a) || Takes(b));
}

TEST(Events, ExpiredWaitsNeitherPileUpNorSwallowAnEvent)
{
    const Event a = Make(kAuto, kUnset), b = Make(kAuto, kUnset);
    for (int i = 0; i < 5; ++i) WaitFor(kAny, a, b, 0);
    // An expired wait leaves its registration behind until a later wait clears it, so five waits
    // leave one.
    EXPECT_EQ(a->pending_waits.size(), 1U);
    SetEvent(a.get());
    EXPECT_TRUE(Takes(a));
}

TEST(Events, DestroyingDropsTheReferenceToABusyWait)
{
    const Event kept = Make(kAuto, kUnset);
    Event doomed = Make(kAuto, kUnset);
    WaitFor(kAny, kept, doomed, 0);
    // A copy, which does not count as a reference. The record stays valid through the registration
    // that the kept event still has.
    const posix_wfmo_info_t_ registration = kept->pending_waits.front();

    pthread_mutex_lock(&registration.record->mutex);
    // The helper does not wait for a busy record but reports that it could not remove it.
    // Destruction below has to wait instead, or the record would keep a reference from an event
    // that is gone.
    EXPECT_FALSE(InThread([&] { return RemoveExpiredWaitHelper(registration); }).get());
    auto destroyed = InThread([&] { doomed.reset(); });
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(10)), std::future_status::timeout);
    pthread_mutex_unlock(&registration.record->mutex);
    destroyed.get();
    EXPECT_EQ(registration.record->references, 1);
}

// The sanitizers are the judge of this one.
TEST(Events, AWaiterMayDestroyTheEventAsSoonAsItWakes)
{
    for (int round = 0; round < 200; ++round) {
        posix_event_t_* event = CreateEvent(round % 2 == 0, kUnset);
        // SetEvent may still be running when the waiter wakes, so it must not touch the event once
        // the waiter can return. The thread is joined at the end of the round, after the event is
        // destroyed.
        const std::jthread setter(SetEvent, event);
        EXPECT_EQ(WaitForEvent(event, kNoTimeout), 0);
        DestroyEvent(event);
    }
}

TEST(ReaderWriterLock, WaitingWritersGoFirstAndThenAllReadersTogether)
{
    rwlock lock;
    ASSERT_EQ(rwlock_init(&lock), 0);
    std::string written;
    const auto write = [&] {
        writer_lock(&lock);
        written += 'w';
        writer_unlock(&lock);
    };
    // Keeps the read lock on return. Both final readers can therefore finish only if they hold it
    // together.
    const auto read_and_stay = [&] {
        reader_lock(&lock);
        return written;
    };

    reader_lock(&lock);
    InThread(read_and_stay).get();
    std::future<void> writers[] = {InThread(write), InThread(write)};
    Await(lock.mutex, [&] { return lock.waiting_writers == 2; });
    std::future<std::string> readers[] = {InThread(read_and_stay), InThread(read_and_stay)};
    // Only readers hold the lock at this point, yet new readers have to queue, because writers are
    // waiting.
    Await(lock.mutex, [&] { return lock.waiting_readers == 2; });

    reader_unlock(&lock);
    // One of the two read locks is still held, so no writer may have run. The next call releases
    // the one that the finished thread took.
    EXPECT_EQ(written, "");
    reader_unlock(&lock);
    for (auto& reader : readers) EXPECT_EQ(reader.get(), "ww");
}

}  // namespace
