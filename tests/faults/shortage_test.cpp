// While memory stays short, a rescan that runs out of it is tried again with the period, not at once: the change of
// state that it finds must not wake the worker for the same failure over and over. Once memory is back, the change
// shows within a period.

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "support/failing_new.h"
#include "system/array_numbers.h"

namespace {

using namespace support;
using namespace PI;
using namespace std::chrono_literals;

/// A size of allocation that fails the merge of a controller's objects, and nothing before it.
constexpr std::size_t kFailsTheMerge = 16384;

/// Every allocation of the worker of at least `size` bytes fails. The first to fail comes in `step`. Only the merge
/// comes after the rescan has found the change of state; the scan and the drain fail before.
struct Shortage {
    const char* step;
    std::size_t size;
};

void PrintTo(const Shortage& shortage, std::ostream* out) { *out << shortage.step; }

class LastingShortage : public ArrayNumbersTest, public testing::WithParamInterface<Shortage> {
protected:
    bool DriveShowsFailed() { return ChoiceOf(Drive(3), PROP_STATUS) == VAL_FAILED; }
};

TEST_P(LastingShortage, RetriesTheRescanWithThePeriod)
{
    Load();
    RunAPass();
    {
        const ShortOfMemory shortage(GetParam().size, host.Worker());
        const std::size_t rescans = Rescans();
        const unsigned seen = host.Notifications();
        target.Do(sim::FailDrive, 3);  // A drive of "Data" fails: a change of state that its rescan finds.
        host.Wake();
        std::this_thread::sleep_for(3s);  // Well within the worker's period of ten seconds.
        ASSERT_GT(ShortOfMemory::Struck(), 0) << "nothing ran out of memory";
        EXPECT_LE(Rescans() - rescans, 2U);
        EXPECT_LE(host.Notifications() - seen, 2U);
        EXPECT_FALSE(DriveShowsFailed());

        // The worker still serves the host.
        const unsigned before = host.Notifications();
        ASSERT_EQ(Run(Adapter(), OP_SCAN_CONFIGURATION), ERR_SUCCESS);
        EXPECT_TRUE(host.NotifiesWithin(before, 2s)) << "the host's request waits";
        EXPECT_FALSE(AnythingBusy());
    }
    // Memory is back: the next pass with the period shows the change and calls the host back.
    const auto deadline = std::chrono::steady_clock::now() + 13s;
    unsigned seen = host.Notifications();
    while (!DriveShowsFailed() && std::chrono::steady_clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!host.NotifiesWithin(seen, left)) break;
        seen = host.Notifications();
    }
    EXPECT_TRUE(DriveShowsFailed()) << "the change never showed";
}

INSTANTIATE_TEST_SUITE_P(, LastingShortage,
                         testing::Values(Shortage{"Merge", kFailsTheMerge}, Shortage{"Scan", 6144},
                                         Shortage{"Drain", 4096}),
                         testing::PrintToStringParamName());

class ShortageInTheMerge : public ArrayNumbersTest {
protected:
    std::size_t DriveCount() { return host.Objects(OBJ_PHYSICAL_DRIVE, kTarget).size(); }

    /// A free drive is pulled, and the rescan that shows it gone runs out of memory, while its pass calls the host
    /// back. No other object changes state. Gives the number of drives before.
    std::size_t PullADriveShortOfMemory()
    {
        Load();
        RunAPass();
        const std::size_t drives = DriveCount();
        const ShortOfMemory shortage(kFailsTheMerge, host.Worker());
        const unsigned seen = host.Notifications();
        target.Do(sim::PullDrive, 11);
        host.Wake();
        EXPECT_TRUE(host.NotifiesWithin(seen, 2s));
        EXPECT_GT(ShortOfMemory::Struck(), 0) << "nothing ran out of memory";
        EXPECT_EQ(DriveCount(), drives);
        return drives;
    }
};

// Only the retry's own callback tells the host once the drive is gone.
TEST_F(ShortageInTheMerge, CallsTheHostBackOnceTheRetriedRescanComes)
{
    const std::size_t drives = PullADriveShortOfMemory();
    const unsigned seen = host.Notifications();
    EXPECT_TRUE(host.NotifiesWithin(seen, 13s)) << "the host was not called back";
    EXPECT_EQ(DriveCount(), drives - 1);
}

// The host wakes the worker, whose pass makes the retry and calls it back. The callback that the retry owes is given
// with it, not once more with a later pass.
TEST_F(ShortageInTheMerge, CallsTheHostBackOnceForARetryThatItWoke)
{
    const std::size_t drives = PullADriveShortOfMemory();
    unsigned seen = host.Notifications();
    host.Wake();
    EXPECT_TRUE(host.NotifiesWithin(seen, 2s)) << "the host was not called back";
    EXPECT_EQ(DriveCount(), drives - 1);
    seen = host.Notifications();
    EXPECT_FALSE(host.NotifiesWithin(seen, 12s)) << "the host was called back again";
}

}  // namespace
