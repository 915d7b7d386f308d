// An array's number is only its place among the controller's arrays: it moves when a logical drive before it cannot be
// read. Neither the array's identifier nor a request that the host sends with it may follow the number to another
// array.

#include "two_controllers.h"

namespace {

using namespace support;
using namespace PI;
using sim::Numbers;

class ArrayNumbers : public TwoControllersTest {
public:
    /// Logical drive 0, "System", can no longer be read.
    void LoseLogicalDrive0() const { target.Fail(sim::Bmic::kSenseConfiguration, {.drive = 0}); }

    void Rescan()
    {
        ASSERT_EQ(Run(Adapter(), OP_SCAN_CONFIGURATION), ERR_SUCCESS);
        host.Pass();
    }

    /// The array of a logical drive, as the host sees it now.
    CObject ArrayOf(std::uint64_t volume) { return Array(NumberOf(Volume(volume), PROP_ARRAY_NUMBER)); }
    CObject DataArray() { return ArrayOf(1); }
};

TEST_F(ArrayNumbers, AnArrayKeepsItsIdentifierWhileAnArrayBeforeItCannotBeRead)
{
    Load();
    RunAPass();
    const ObjectID system = Array(0).m_ID;
    const ObjectID data = Array(1).m_ID;

    LoseLogicalDrive0();
    Rescan();
    EXPECT_EQ(NumberOf(Volume(1), PROP_ARRAY_NUMBER), 0U);
    EXPECT_EQ(DataArray().m_ID, data);
    std::vector<CProperty> properties;
    EXPECT_EQ(host.Send(GET_PROPERTIES, system, &properties), ERR_INVALID_OBJECT_ID);

    target.Heal();
    Rescan();
    EXPECT_EQ(Array(1).m_ID, data);
    EXPECT_NE(Array(0).m_ID, data);
    ASSERT_EQ(host.Execute(data, WithDrives(OP_ADD_DISK, {6, 8})), ERR_SUCCESS);
    EXPECT_EQ(Stored(0).drives, (Numbers{0, 1}));
    EXPECT_EQ(Stored(1).drives, (Numbers{2, 3, 4, 6, 8}));
}

TEST_F(ArrayNumbers, ArraysThatChangePlacesKeepTheirIdentifiers)
{
    Load([](sim::Controller& c) { sim::AddLogicalDrive(c, sim::Raid::k1, {0, 1}, kVolumeBlocks); });
    RunAPass();
    const ObjectID system = Array(0).m_ID;
    const ObjectID data = Array(1).m_ID;

    LoseLogicalDrive0();
    Rescan();
    EXPECT_EQ(NumberOf(Volume(2), PROP_ARRAY_NUMBER), 1U);
    const ObjectID system_meanwhile = ArrayOf(2).m_ID;
    EXPECT_EQ(system_meanwhile, system);
    EXPECT_EQ(DataArray().m_ID, data);

    target.Heal();
    Rescan();
    EXPECT_EQ(Array(0).m_ID, system);
    EXPECT_EQ(Array(1).m_ID, data);
    ASSERT_EQ(host.Execute(system_meanwhile, WithDrives(OP_ADD_DISK, {6, 7})), ERR_SUCCESS);
    EXPECT_EQ(Stored(0).drives, (Numbers{0, 1, 6, 7}));
    EXPECT_EQ(Stored(1).drives, (Numbers{2, 3, 4}));
}

TEST_F(ArrayNumbers, AnArrayThatFallsApartLeavesItsIdentifierToOnePart)
{
    Load([](sim::Controller& c) { sim::AddLogicalDrive(c, sim::Raid::k1, {0, 1}, kVolumeBlocks); });
    RunAPass();
    const ObjectID system = Array(0).m_ID;

    target.Edit([](sim::Controller& c) { c.logical_drives[2].drives = {6, 7}; });
    Rescan();
    EXPECT_EQ(ArrayOf(0).m_ID, system);
    EXPECT_NE(ArrayOf(2).m_ID, system);
    EXPECT_NE(ArrayOf(2).m_ID, DataArray().m_ID);
}

struct Request {
    const char* name;
    TwoControllersTest::Preparation prepare;
    std::function<_ERROR_CODE(ArrayNumbers&)> send;  ///< To the array of "Data", or naming it.
    std::function<void(ArrayNumbers&)> expect;       ///< Once it has reached that array.
};

void PrintTo(const Request& request, std::ostream* out) { *out << request.name; }

class ArrayNumbersMoved : public ArrayNumbers, public testing::WithParamInterface<Request> {};

// The model still holds the numbers of the scan, while the storage core has read the controller again and counts the
// first array in once more. Nothing but the refusal asks for the rescan that shows the new numbers.
TEST_P(ArrayNumbersMoved, ARefusedRequestHasTheControllerRescannedAndTheHostCalledBack)
{
    Load(GetParam().prepare);
    RunAPass();
    LoseLogicalDrive0();
    Rescan();
    target.Heal();
    Check(Volume(1), OP_START_OCE);  // Its trial reads the controller again; the model stays.

    const unsigned seen = host.Notifications();
    EXPECT_EQ(GetParam().send(*this), ERR_GENERAL);
    EXPECT_TRUE(target.Writes().empty());

    host.AwaitNotification(seen);
    ASSERT_EQ(GetParam().send(*this), ERR_SUCCESS);
    GetParam().expect(*this);
    EXPECT_EQ(Stored(0).drives, (Numbers{0, 1}));
}

std::vector<Request> Requests()
{
    return {
        Request{"AddDisks",
                {},
                [](ArrayNumbers& t) {
                    return t.Run(t.DataArray(), WithDrives(OP_ADD_DISK, {6, 8}));
                },
                [](ArrayNumbers& t) {
                    EXPECT_EQ(t.Stored(1).drives, (Numbers{2, 3, 4, 6, 8}));
                }},
        Request{"SpareType", [](sim::Controller& c) { c.logical_drives[0].spares = {9}; },
                [](ArrayNumbers& t) { return t.Set(t.DataArray(), Choice(PROP_ARRAY_SPARE_TYPE, VAL_AUTOREPLACE)); },
                [](ArrayNumbers& t) {
                    EXPECT_TRUE(t.Stored(1).auto_replace_spares);
                    EXPECT_FALSE(t.Stored(0).auto_replace_spares);
                }},
        Request{"Heal",
                [](sim::Controller& c) {
                    sim::FailDrive(c, 0);
                    sim::FailDrive(c, 3);
                },
                [](ArrayNumbers& t) { return t.Run(t.DataArray(), WithDrives(OP_HEAL_ARRAY, {7})); },
                [](ArrayNumbers& t) {
                    EXPECT_EQ(t.Stored(1).drives, (Numbers{2, 4, 7}));
                }},
        Request{
            "CreateSpare",
            {},
            [](ArrayNumbers& t) { return t.Run(t.Drive(6), CreateSpare(NumberOf(t.DataArray(), PROP_ARRAY_NUMBER))); },
            [](ArrayNumbers& t) {
                EXPECT_EQ(t.Stored(1).spares, (Numbers{5, 6}));
                EXPECT_EQ(t.Stored(0).spares, Numbers{});
            }},
        Request{"DeleteSpare", [](sim::Controller& c) { c.logical_drives[0].spares = {5}; },
                [](ArrayNumbers& t) {
                    return t.Run(t.Drive(5),
                                 DeleteSpare(static_cast<std::int64_t>(NumberOf(t.DataArray(), PROP_ARRAY_NUMBER))));
                },
                [](ArrayNumbers& t) {
                    EXPECT_EQ(t.Stored(1).spares, Numbers{});
                    EXPECT_EQ(t.Stored(0).spares, Numbers{5});
                }},
        Request{"CreateOnTheArray",
                {},
                [](ArrayNumbers& t) {
                    return t.Run(t.Adapter(), t.Creation(VAL_RAID0, {2, 3, 4}));
                },
                [](ArrayNumbers& t) {
                    EXPECT_EQ(t.Stored(2).drives, (Numbers{2, 3, 4}));
                }},
    };
}

INSTANTIATE_TEST_SUITE_P(, ArrayNumbersMoved, testing::ValuesIn(Requests()), testing::PrintToStringParamName());

}  // namespace
