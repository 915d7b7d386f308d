// A pass of the worker's that fails on the way must leave what it had taken to the next: the controllers' events, and
// the callback that a change waits for.

#include <gmock/gmock.h>

#include "support/failing_new.h"
#include "system/array_numbers.h"

namespace {

using namespace support;
using namespace PI;
using namespace std::chrono_literals;
using testing::IsEmpty;

/// Tells the worker's thread, from the host's callback.
template <class Fixture>
class WithWorker : public Fixture {
protected:
    WithWorker()
    {
        auto& callback = this->host.Plugin().m_ChangeNotification;
        callback = [this, notify = callback](IPLUGINAPI* plugin) {
            worker_ = std::this_thread::get_id();
            notify(plugin);
        };
    }

    std::atomic<std::thread::id> worker_;
};

using FailedPass = WithWorker<ArrayNumbersTest>;
using FailedDrain = WithWorker<PluginTest>;

// The first allocation of the pass comes as it reads the log of the first controller, which has the deletion's event.
TEST_F(FailedDrain, KeepsTheEventsOfTheControllers)
{
    host.Start();
    host.Pass();
    {
        const FailingNew failing(1, worker_);
        ASSERT_EQ(host.Execute(host.LogicalDrive(0).m_ID, Operation(OP_DELETE)), ERR_SUCCESS);
        host.Pass();
        EXPECT_TRUE(failing.HasStruck());
    }
    host.Pass();
    EXPECT_FALSE(std::ranges::any_of(host.Topology(), &CObject::m_Locked));
    EXPECT_THAT(host.Objects(OBJ_LOGICAL_DRIVE, 0), IsEmpty()) << "the controller's event was lost";
}

// A refusal wakes the worker once, and nothing else does. Its pass fails while it takes the refusal's request, which
// the next refusal is to ask anew; the host still has to be told to look again.
TEST_F(FailedPass, LeavesTheCallbackToTheNextPass)
{
    Load();
    RunAPass();
    MoveTheNumbers();
    const CObject data = DataArray();
    const unsigned seen = host.Notifications();
    const FailingNew failing(1, worker_);
    EXPECT_EQ(Run(data, OP_GET_COLLECTION_FOR_HEAL_ARRAY), ERR_GENERAL);
    // The worker's period is ten seconds.
    EXPECT_TRUE(host.NotifiesWithin(seen, 15s)) << "the host was not called back";
    EXPECT_TRUE(failing.HasStruck());
}

}  // namespace
