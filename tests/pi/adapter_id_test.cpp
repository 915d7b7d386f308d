/*
 * Checks how adapters get their numbers: a PCI position is reduced to one sum, the sum is recorded
 * in a list for the host, and its place in that list is the adapter's number. The lists are static
 * and shared by all records and threads, so results depend on what was generated before.
 */
#include "pi/adapter_id.h"

#include <gmock/gmock.h>

#include <thread>

namespace PI {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AdapterID : public testing::Test {
protected:
    // The map is static and outlives the fixture; without clearing it, the next test's numbers
    // would not start at 0.
    ~AdapterID() override { hosts.clear(); }

    static CGlobalAdapterID At(std::int32_t segment, std::int32_t bus, std::int32_t device, std::int32_t function)
    {
        CGlobalAdapterID id;
        id.m_Segment = segment;
        id.m_Bus = bus;
        id.m_Device = device;
        id.m_Function = function;
        id.GenerateUniqueAdapterNumber();
        return id;
    }

    std::map<std::string, std::vector<std::int32_t>>& hosts = CGlobalAdapterID::AllHostsAdaptersUniqueIDs;
};

TEST_F(AdapterID, AdaptersAreNumberedAsTheyAreFirstSeen)
{
    EXPECT_EQ(At(1, 10, 100, 1000).GetGlobalAdapterNumber(), 0);
    EXPECT_EQ(At(0, 3, 0, 0).GetGlobalAdapterNumber(), 1);
    EXPECT_EQ(At(1, 10, 100, 1000).GetGlobalAdapterNumber(), 0);
    EXPECT_EQ(At(0, 0, 2, 0).GetGlobalAdapterNumber(), 1) << "the same sum as bus 3";
    // 4323 fits 1 + 2 * 10 + 3 * 100 + 4 * 1000 + 2. Bus 3 and device 2 share the 8, as 2 * 3 + 2
    // and 3 * 2 + 2.
    EXPECT_THAT(hosts.at("localhost"), ElementsAre(4323, 8));
}

TEST_F(AdapterID, HostsAreNumberedApart)
{
    CGlobalAdapterID id = At(0, 3, 0, 0);
    id.m_Host = "other";
    // The sum was recorded under "localhost" only. Asking for another host finds nothing, but
    // leaves an empty list behind.
    EXPECT_EQ(id.GetGlobalAdapterNumber(), -1);
    EXPECT_THAT(hosts.at("other"), IsEmpty());
}

TEST_F(AdapterID, OnlyARecordRespectsTheReservedNumbers)
{
    EXPECT_EQ(At(-1, 0, 0, 0).GetAdapterUniqueID(), -1);
    // Twice INT32_MIN is 0 in 32 bits, which leaves -1 + 2 = 1. The static function returns and
    // records this 1, whereas the record above stays at -1.
    EXPECT_EQ(CGlobalAdapterID::GenerateUniqueAdapterNumber(-1, INT32_MIN, 0, 0, "other"), 1);
    EXPECT_THAT(hosts.at("other"), ElementsAre(1));

    CGlobalAdapterID id = At(0, 3, 0, 0);
    // A record that holds 0 or 1 keeps it; 2 is replaced by the sum 8.
    for (const auto& [before, after] : {std::pair(0, 0), {1, 1}, {2, 8}}) {
        id.SetAdapterUniqueID(before);
        id.GenerateUniqueAdapterNumber();
        EXPECT_EQ(id.GetAdapterUniqueID(), after);
    }
}

TEST_F(AdapterID, ThreadsAgreeOnTheNumbers)
{
    const auto scan = [] {
        // Each thread goes upwards, so a bus is added only after all lower ones, whichever thread
        // comes first. A sum recorded twice would shift the later numbers.
        for (std::int32_t bus = 0; bus < 256; ++bus) EXPECT_EQ(At(0, bus, 0, 0).GetGlobalAdapterNumber(), bus);
    };
    // The destructors join the threads at the end of the test body, before the fixture clears the
    // map.
    const std::jthread threads[] = {std::jthread(scan), std::jthread(scan), std::jthread(scan)};
}

}  // namespace
}  // namespace PI
