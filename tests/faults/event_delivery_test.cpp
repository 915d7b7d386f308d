// Every event that a controller logs reaches the host once, whichever allocation of the worker's passes fails: what a
// failed pass took waits for the next, and a publication is whole or does not happen.

#include <gmock/gmock.h>

#include <limits>

#include "sim/incidents.h"
#include "support/failing_new.h"
#include "support/host.h"

namespace {

using namespace support;
using namespace PI;

constexpr long kAll = std::numeric_limits<long>::max();

/// What tells one event from another, its time aside.
std::string Identity(const CEvent& event)
{
    std::string text = std::to_string(event.m_EventID) + " of " + std::to_string(event.m_SourceID) + " \"" +
                       event.m_Source + "\", severity " + std::to_string(event.m_Severity) + ":";
    for (const std::string* placeholder : {&event.m_PlaceHolder1, &event.m_PlaceHolder2, &event.m_PlaceHolder3,
                                           &event.m_PlaceHolder4, &event.m_PlaceHolder5, &event.m_PlaceHolder6}) {
        text += " [" + *placeholder + "]";
    }
    return text;
}

/// The allocations that one test goes through. The passes have several hundred, which are shared out among processes.
struct Positions {
    long first;
    long last;
};

void PrintTo(const Positions& positions, std::ostream* out) { *out << "From" << positions.first; }

class EventDelivery : public PluginTest, public testing::WithParamInterface<Positions> {
protected:
    /// The events that the host collects after a deletion on the first controller, while the second has a drive's
    /// SMART event waiting: both come to the same pass. From the deletion on, the `position`-th allocation of the
    /// worker fails, if there is one; none does for 0.
    std::vector<std::string> Deliver(long position)
    {
        host.Reload();
        Install(sim::DefaultMachine());
        host.Start();
        host.Pass();
        host.TakeEvents();
        sim::Remote(1).Do(sim::TripSmart, 3);
        {
            const FailingNew failing(position, host.Worker());
            EXPECT_EQ(host.Execute(host.LogicalDrive(0).m_ID, Operation(OP_DELETE)), ERR_SUCCESS);
            host.Settle();
            struck_ = failing.HasStruck();
        }
        host.Settle();  // Memory is back.
        host.Pass();
        std::vector<std::string> identities;
        for (const CEvent& event : host.TakeEvents()) identities.push_back(Identity(event));
        return identities;
    }

    bool struck_ = false;
};

TEST_P(EventDelivery, GivesTheHostEachEventOnce)
{
    const std::vector<std::string> expected = Deliver(0);
    // The deletion, the second controller's own event, and the drive's.
    ASSERT_EQ(expected.size(), 3U);
    long position = GetParam().first;
    for (struck_ = true; struck_ && position <= GetParam().last && !HasFailure(); ++position) {
        SCOPED_TRACE("allocation " + std::to_string(position));
        EXPECT_THAT(Deliver(position), testing::UnorderedElementsAreArray(expected));
    }
    EXPECT_TRUE(struck_ || position > GetParam().first + 1)
        << "nothing was allocated from allocation " << GetParam().first << " on";
}

INSTANTIATE_TEST_SUITE_P(, EventDelivery, testing::Values(Positions{1, 300}, Positions{301, 600}, Positions{601, kAll}),
                         testing::PrintToStringParamName());

}  // namespace
