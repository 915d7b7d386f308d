// Many host threads at once. ThreadSanitizer is the judge of most of what happens here.

#include <atomic>
#include <latch>
#include <thread>

#include "two_controllers.h"

namespace {

using namespace PI;
using namespace support;
using Threads = TwoControllersTest;

constexpr std::size_t kThreads = 8;

// Eight threads send a mix of requests while drives fail, passes run and the plugin is shut down
// twice at once. Most results are ignored, because they depend on the timing. What must hold is
// that the scan sees each failure, that no command follows the shutdown and that volume 0 stays as
// it was.
TEST_F(Threads, MixedRequestsDuringRescansAndAShutdown)
{
    // As a real host does, the callback comes straight back for the news.
    auto& callback = host.Plugin().m_ChangeNotification;
    // Keeps a copy of the fixture's callback and calls it afterwards. Topology inside the callback
    // would hang if the plugin notified while it held a lock that listing needs.
    callback = [&, notify = callback](IPLUGINAPI* plugin) {
        host.Topology();
        notify(plugin);
    };
    Load();
    const ObjectID adapter = Adapter().m_ID;
    const ObjectID array = Array(1).m_ID;
    const ObjectID volume = Volume(1).m_ID;
    const ObjectID drive = Drive(6).m_ID;
    const COperation creation = Creation(VAL_RAID1, {10, 11});
    const sim::LogicalDrive untouched = Stored(0);
    RunAPass();

    // Takes data by value, so each call fills its own copy and the threads share no buffer.
    const auto get = [this](_COMMAND command, ObjectID id, auto data) { return host.Send(command, id, &data); };
    const auto delete_new_volume = [this] {
        for (const CObject& object : host.Objects(OBJ_LOGICAL_DRIVE)) {
            if (TextOf(object, PROP_NAME) == "LogicalDrive_2") Run(object, OP_DELETE);
        }
    };
    const std::function<void()> requests[] = {
        [&] { host.Json(); },
        [&] { host.Execute(adapter, creation); },
        [&] { get(GET_PROPERTIES, drive, std::vector<CProperty>{}); },
        [&] { host.Set(adapter, Choice(PROP_REBUILD_PRIORITY, VAL_LOW)); },
        [&] { get(GET_PROPERTY, volume, CProperty(PROP_STATUS, false)); },
        [&] { host.Execute(drive, Operation(OP_LOCATE_DEVICE)); },
        [&] { host.TakeEvents(); },
        [&] { host.Set(volume, Property(PROP_NAME, "Archive")); },
        [&] { get(GET_OPERATIONS, array, std::vector<COperation>{}); },
        delete_new_volume,
        [&] { host.Check(array, Operation(OP_ADD_DISK)); },
        [&] { host.Execute(drive, CreateSpare(1)); },
        [&] { get(SET_ADAPTER_IDS, 0, host.adapters); },
        [&] { host.Execute(adapter, Operation(OP_SCAN_CONFIGURATION)); },
        [&] { host.Set(kPluginObject, Property(PROP_POLL_INTERVAL, 30, 2, 255, 1U)); },
        [&] { host.Execute(drive, DeleteSpare(1)); },
        [&] { host.Send(SET_PROPERTY, adapter, nullptr); },
    };

    // Declared before threads, as is the latch, so both outlive the threads that use them.
    std::atomic<bool> done = false;
    std::latch first_round(kThreads);
    std::vector<std::jthread> threads;
    for (std::size_t thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            const auto round = [&] {
                // There are 17 requests, and each thread starts two further on than the one
                // before, so different requests meet from the start.
                for (std::size_t i = 0; i < std::size(requests); ++i)
                    requests[(i + 2 * thread) % std::size(requests)]();
            };
            round();
            first_round.count_down();
            while (!done) round();
        });
    }

    // These drives are free and no request names them, so their failure leaves the requests' own
    // targets intact.
    for (const std::uint16_t failing : sim::Numbers{7, 8, 9}) {
        target.Do(sim::FailDrive, failing);
        host.Pass();
        EXPECT_EQ(ChoiceOf(Drive(failing), PROP_STATUS), VAL_FAILED);
    }
    // Makes sure that each thread has sent every request once to a running plugin.
    first_round.wait();
    {
        // The block's end joins this thread, so both shutdowns are over before the commands are
        // counted. The other threads go on sending until done is set.
        const std::jthread rival([&] { EXPECT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS); });
        EXPECT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
    }
    const std::uint64_t commands = sim::CommandsSent();
    done = true;
    threads.clear();

    EXPECT_EQ(sim::CommandsSent(), commands) << "a controller was used after the shutdown";
    EXPECT_EQ(Stored(0), untouched);
    EXPECT_EQ(Stored(1).label, "Archive");
}

}  // namespace
