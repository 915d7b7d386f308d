// A controller whose arrays the storage core counts otherwise than the plug-in's last scan did.
#pragma once

#include "two_controllers.h"

namespace support {

class ArrayNumbersTest : public TwoControllersTest {
public:
    /// Logical drive 0, "System", can no longer be read.
    void LoseLogicalDrive0() const { target.Fail(sim::Bmic::kSenseConfiguration, {.drive = 0}); }

    void Rescan()
    {
        ASSERT_EQ(Run(Adapter(), PI::OP_SCAN_CONFIGURATION), PI::ERR_SUCCESS);
        host.Pass();
    }

    // The model still holds the numbers of the scan, while the storage core has read the controller again and counts
    // the first array in once more. Nothing but the refusal asks for the rescan that shows the new numbers.
    void MoveTheNumbers()
    {
        LoseLogicalDrive0();
        Rescan();
        target.Heal();
        Check(Volume(1), PI::OP_START_OCE);  // Its trial reads the controller again; the model stays.
    }

    /// The same between INITIALIZE and SET_ADAPTER_IDS, before the worker has run a pass.
    void MoveTheNumbersBeforeTheStart()
    {
        LoseLogicalDrive0();
        Check(Volume(1),
              PI::OP_START_OCE);  // The storage core counts "Data" first until it reads the controller again.
        target.Heal();
    }

    /// Waits for the host's callbacks until it sees the new numbers, which put "Data" on the second array. A pass that
    /// began before the refusal may call back first.
    void AwaitTheNewNumbers(unsigned seen)
    {
        for (int callback = 0; callback < 3; ++callback) {
            host.AwaitNotification(seen);
            seen = host.Notifications();
            if (NumberOf(Volume(1), PI::PROP_ARRAY_NUMBER) == 1) return;
        }
        ADD_FAILURE() << "the host still sees the old numbers";
    }

    /// Every scan of the controller reads its LEDs once, and no request here does.
    std::size_t Rescans() const { return target.Count(sim::Bmic::kSenseIdentificationLeds); }

    /// The array of a logical drive, as the host sees it now.
    PI::CObject ArrayOf(std::uint64_t volume) { return Array(NumberOf(Volume(volume), PI::PROP_ARRAY_NUMBER)); }
    PI::CObject DataArray() { return ArrayOf(1); }
};

}  // namespace support
