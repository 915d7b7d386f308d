#include <gmock/gmock.h>

#include <thread>

#include "support/debug_log.h"
#include "support/failing_allocation.h"
#include "syscore/synchronization.h"
#include "syscore/threads.h"

namespace {

using syscore::PlainLock;
using syscore::RecursiveLock;

TEST(RecursiveMutex, ExcludesOtherThreadsUntilTheLastRelease)
{
    const auto mutex = syscore::CreateMutex();
    int total = 0;
    const auto count = [&] {
        for (int i = 0; i < 2000; ++i) {
            const RecursiveLock outer(mutex.get());
            const int before = total;
            EXPECT_TRUE(RecursiveLock(mutex.get()));
            std::this_thread::yield();
            total = before + 1;
        }
    };
    {
        const std::jthread threads[] = {std::jthread(count), std::jthread(count), std::jthread(count)};
    }
    EXPECT_EQ(total, 6000);
    EXPECT_EQ(mutex->count, 0);
}

TEST(RecursiveMutex, AnUnlockByAnotherThreadSucceedsAndChangesNothing)
{
    const auto mutex = syscore::CreateMutex();
    const RecursiveLock lock(mutex.get());
    std::thread([&] { EXPECT_EQ(_SC_RecursiveMutexUnlock(mutex.get()), 1U); }).join();
    EXPECT_EQ(mutex->count, 1);
    EXPECT_EQ(mutex->owner, SC_GetCurrentThreadID());
}

TEST(Mutex, ANullOrInvalidOneCannotBeTaken)
{
    SysCoreMutex invalid{};
    SysCoreMutex* created = &invalid;
    const support::FailingAllocation failure(1);
    EXPECT_EQ(_SC_MutexCreate(&created), 0U);
    EXPECT_EQ(created, nullptr);
    EXPECT_FALSE(RecursiveLock(nullptr));
    EXPECT_FALSE(PlainLock(&invalid));
}

TEST(Thread, RunsSignalsAndIsJoinedOnce)
{
    struct Shared {
        syscore::OwnedMutex mutex = syscore::CreateMutex();
        SysCoreCondVariable* condition = nullptr;
        bool ran = false;
    } shared;
    const auto run = [](void* argument) -> void* {
        auto& state = *static_cast<Shared*>(argument);
        const PlainLock lock(state.mutex.get());
        state.ran = true;
        _SC_CondVariableSignal(state.condition);
        return nullptr;
    };
    SysCoreThreadHandle* thread = nullptr;
    ASSERT_TRUE(_SC_CondVariableCreate(&shared.condition) && _SC_ThreadHandleCreate(&thread));
    {
        const PlainLock lock(shared.mutex.get());
        ASSERT_EQ(_SC_ThreadStart(thread, run, &shared), 1U);
        while (!shared.ran) ASSERT_EQ(_SC_CondVariableWait(shared.condition, shared.mutex.get()), 1U);
    }

    support::DebugLog log;
    EXPECT_EQ(_SC_ThreadJoin(thread), 1U);
    EXPECT_EQ(_SC_ThreadJoin(thread), 0U);
    EXPECT_THAT(log.Take(), testing::ElementsAre(testing::MatchesRegex(
                                "_SC_ThreadJoin:[0-9]+: Assertion 'success' failed: Failed to join thread\n")));
    _SC_ThreadHandleDestroy(thread);
    _SC_CondVariableDelete(shared.condition);
}

class EventFlags : public testing::Test {
protected:
    EventFlags() { EXPECT_EQ(_SC_EventFlagsCreate(&events), 1U); }
    ~EventFlags() override { EXPECT_EQ(_SC_EventFlagsDelete(events), 1U); }

    SysCoreEventFlags* events = nullptr;
    std::uint32_t found = 0;
};

TEST_F(EventFlags, AreSetByOrAndByAndOnly)
{
    EXPECT_EQ(_SC_EventFlagsSet(events, 0x6, 0), 1U);
    EXPECT_EQ(_SC_EventFlagsSet(events, 0x3, 2), 1U);
    EXPECT_EQ(_SC_EventFlagsSet(events, 0xF, 1), 0U);
    EXPECT_EQ(events->flags, 0x2U);
}

TEST_F(EventFlags, TheOptionDecidesWhatIsTaken)
{
    const struct {
        std::uint32_t option, result, found, left;
    } cases[] = {{0x80000001, 1, 1, 5}, {0x80000002, 1, 1, 4}, {0x40000004, 1, 1, 5}, {0x40000008, 1, 1, 4},
                 {0x40000003, 0, 0, 5}, {0x00000001, 0, 0, 5}, {0xC0000001, 0, 0, 5}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.option);
        _SC_EventFlagsSet(events, 0x5, kEventFlagsOr);
        found = 0;
        EXPECT_EQ(_SC_EventFlagsGet(events, 0x3, row.option, &found), row.result);
        EXPECT_EQ(found, row.found);
        EXPECT_EQ(events->flags, row.left);
    }
}

TEST_F(EventFlags, AWaitForAllOutlastsTheFirst)
{
    _SC_EventFlagsSet(events, 0x1, kEventFlagsOr);
    std::thread setter([this] { _SC_EventFlagsSet(events, 0x2, kEventFlagsOr); });
    EXPECT_EQ(_SC_EventFlagsGet(events, 0x3, kEventFlagsAllConsume | kEventFlagsWait, &found), 1U);
    setter.join();
    EXPECT_EQ(found, 0x3U);
    EXPECT_EQ(events->flags, 0U);
}

}  // namespace
