// An array's number is only its place among the controller's arrays, which go in the order of their lowest-numbered
// logical drives: it moves whenever a logical drive that is created, deleted or cannot be read changes that order. Most
// tests here move it with a logical drive that cannot be read. Neither the array's identifier nor a request that the
// host sends with it may follow the number to another array.

#include "array_numbers.h"

namespace {

using namespace support;
using ArrayNumbers = support::ArrayNumbersTest;
using namespace PI;
using sim::Numbers;
using testing::ElementsAre;
using testing::IsEmpty;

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

TEST_P(ArrayNumbersMoved, ARefusedRequestHasTheControllerRescannedAndTheHostCalledBack)
{
    Load(GetParam().prepare);
    RunAPass();
    MoveTheNumbers();

    const unsigned seen = host.Notifications();
    EXPECT_EQ(GetParam().send(*this), ERR_GENERAL);
    EXPECT_TRUE(target.Writes().empty());

    AwaitTheNewNumbers(seen);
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

/// A check or a collection about the array of "Data", or naming it.
struct Inquiry {
    const char* name;
    TwoControllersTest::Preparation prepare;
    _COMMAND command;
    std::function<CObject(ArrayNumbers&)> object;
    std::function<COperation(ArrayNumbers&)> operation;
    /// Once it has reached that array, it succeeds with this.
    std::function<void(const COperation&)> expect = [](const COperation&) {};
    /// While the numbers have moved, it fails with this; by default nothing is collected, and the parameters stay.
    std::function<void(const COperation& answer, const COperation& sent)> refused = [](const COperation& answer,
                                                                                       const COperation& sent) {
        EXPECT_EQ(answer.m_Properties.size(), sent.m_Properties.size()) << "nothing collected";
        EXPECT_THAT(answer.m_Levels, IsEmpty());
        EXPECT_THAT(answer.m_Drives, IsEmpty());
    };
};

void PrintTo(const Inquiry& inquiry, std::ostream* out) { *out << inquiry.name; }

class ArrayNumbersInquired : public ArrayNumbers, public testing::WithParamInterface<Inquiry> {
public:
    /// Sends the inquiry anew, and leaves in `answer` what comes back.
    _ERROR_CODE Inquire(COperation& answer)
    {
        answer = GetParam().operation(*this);
        sent = answer;
        return host.Send(GetParam().command, GetParam().object(*this).m_ID, &answer);
    }

    COperation sent;
};

TEST_P(ArrayNumbersInquired, AnswersAtOnceWhileTheNumbersAreInPlace)
{
    Load(GetParam().prepare);
    RunAPass();
    target.ClearLog();

    COperation answer;
    ASSERT_EQ(Inquire(answer), ERR_SUCCESS);
    GetParam().expect(answer);
    host.Pass();
    EXPECT_EQ(Rescans(), 0U);
    EXPECT_THAT(target.Writes(), IsEmpty());
}

TEST_P(ArrayNumbersInquired, IsTurnedDownWhileTheNumbersHaveMovedAndAnswersAfterTheRescan)
{
    Load(GetParam().prepare);
    RunAPass();
    MoveTheNumbers();

    const unsigned seen = host.Notifications();
    COperation answer;
    EXPECT_EQ(Inquire(answer), ERR_GENERAL);
    GetParam().refused(answer, sent);
    EXPECT_THAT(answer.m_LogicalDrives, IsEmpty());
    EXPECT_THAT(answer.m_Levels, IsEmpty());
    EXPECT_THAT(target.Writes(), IsEmpty());

    AwaitTheNewNumbers(seen);
    ASSERT_EQ(Inquire(answer), ERR_SUCCESS);
    GetParam().expect(answer);
    EXPECT_THAT(target.Writes(), IsEmpty());
}

CObject DataArray(ArrayNumbers& t) { return t.DataArray(); }
CObject Drive6(ArrayNumbers& t) { return t.Drive(6); }

/// The entries of a hot-spare collection: an array's number, and the type of spare as a RAID level.
std::vector<std::pair<std::int32_t, std::uint32_t>> Assignments(const COperation& answer)
{
    std::vector<std::pair<std::int32_t, std::uint32_t>> entries;
    for (const CLogicalDrive& entry : answer.m_LogicalDrives)
        entries.emplace_back(entry.m_ArrayNumber, entry.m_RaidLevel);
    return entries;
}

std::function<COperation(ArrayNumbers&)> Plain(_OPERATION_ID id)
{
    return [id](ArrayNumbers&) { return Operation(id); };
}

void FailDrive3(sim::Controller& c) { sim::FailDrive(c, 3); }

std::vector<Inquiry> Inquiries()
{
    return {
        // The array of "Data" has lost a drive, while that of "System", which has its number now, needs no heal.
        Inquiry{"CheckHeal", FailDrive3, CHECK_OPERATION, DataArray, Plain(OP_HEAL_ARRAY)},
        Inquiry{"HealCandidates", FailDrive3, EXECUTE_OPERATION, DataArray, Plain(OP_GET_COLLECTION_FOR_HEAL_ARRAY),
                [](const COperation& answer) {
                    ASSERT_EQ(answer.m_Properties.size(), 2U);
                    EXPECT_THAT(answer.m_Properties[0].m_ValueData.m_MultiLong.m_Values,
                                ElementsAre(6, 7, 8, 9, 10, 11));
                    EXPECT_EQ(answer.m_Properties[1].m_ValueData.m_Long.m_Value, 1U);
                },
                // It always has its two properties.
                [](const COperation& answer, const COperation&) {
                    ASSERT_EQ(answer.m_Properties.size(), 2U);
                    EXPECT_THAT(answer.m_Properties[0].m_ValueData.m_MultiLong.m_Values, IsEmpty());
                    EXPECT_EQ(answer.m_Properties[1].m_ValueData.m_Long.m_Value, 0U);
                }},
        Inquiry{"CheckAddDisk", {}, CHECK_OPERATION, DataArray, Plain(OP_ADD_DISK)},
        // Four drives of RAID 5 can lose one; the two of the mirror cannot.
        Inquiry{"CheckRemoveDisk",
                [](sim::Controller& c) {
                    c.logical_drives[1].drives = {2, 3, 4, 6};
                },
                CHECK_OPERATION, DataArray, Plain(OP_REMOVE_DISK)},
        Inquiry{"ResizeCandidates",
                {},
                EXECUTE_OPERATION,
                DataArray,
                Plain(OP_COLLECTION_FOR_ADD_REM_PD_ARRAY),
                [](const COperation& answer) {
                    ASSERT_EQ(answer.m_Properties.size(), 1U);
                    EXPECT_EQ(answer.m_Properties[0].m_ValueData.m_String.m_Value,
                              R"({"max_to_add":6,"max_to_remove":0,"to_add":[6,7,8,9,10,11],"to_remove":[]})");
                }},
        // RAID 0 stands for a dedicated spare and RAID 1 for an auto-replace one. The array of "Data" already has a
        // dedicated spare, and takes no spare of the other type.
        Inquiry{"SpareAssignments",
                {},
                EXECUTE_OPERATION,
                Drive6,
                Plain(OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE),
                [](const COperation& answer) {
                    EXPECT_THAT(Assignments(answer),
                                ElementsAre(std::pair(0, VAL_RAID0), std::pair(0, VAL_RAID1), std::pair(1, VAL_RAID0)));
                }},
        // Without a spare for the striped "System", the collection lists only the array of "Data", which the storage
        // core numbers 1 while the model still has it as 0.
        Inquiry{
            "SpareAssignmentsOfOneArray", [](sim::Controller& c) { c.logical_drives[0].raid = sim::Raid::k0; },
            EXECUTE_OPERATION, Drive6, Plain(OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE),
            [](const COperation& answer) { EXPECT_THAT(Assignments(answer), ElementsAre(std::pair(1, VAL_RAID0))); }},
        // On three drives there is room for RAID 5; the mirror's two would have given RAID 1.
        Inquiry{"LevelsOnTheArray",
                {},
                EXECUTE_OPERATION,
                [](ArrayNumbers& t) { return t.Adapter(); },
                [](ArrayNumbers& t) {
                    const auto array = static_cast<std::int64_t>(NumberOf(t.DataArray(), PROP_ARRAY_NUMBER));
                    return With(OP_GET_RAID_LEVEL_INFORMATION, Property(PROP_SIGNED_LONG_PARAM, array),
                                Property(PROP_BOOLEAN_PARAM, true));
                },
                [](const COperation& answer) {
                    std::vector<std::uint32_t> levels;
                    for (const CLevel& level : answer.m_Levels) levels.push_back(level.m_RaidLevel);
                    EXPECT_THAT(levels, ElementsAre(VAL_RAID0, VAL_RAID5, VAL_RAID1_TRIPLE));
                }},
    };
}

INSTANTIATE_TEST_SUITE_P(, ArrayNumbersInquired, testing::ValuesIn(Inquiries()), testing::PrintToStringParamName());

// The worker takes the first refusal's request, and the others come while it polls the other controller, before the
// rescan.
TEST_F(ArrayNumbers, InquiriesWhileTheNumbersHaveMovedStartOneRescan)
{
    Load();
    RunAPass();
    MoveTheNumbers();
    const CObject data = DataArray();
    const CObject spare = Drive(6);
    target.ClearLog();

    const unsigned seen = host.Notifications();
    sim::Hold drain = controller.HoldNext(sim::Bmic::kNextEvent);
    EXPECT_EQ(Check(data, OP_ADD_DISK), ERR_GENERAL);
    ASSERT_TRUE(drain.WaitUntilReached());
    EXPECT_EQ(Check(data, OP_REMOVE_DISK), ERR_GENERAL);
    EXPECT_EQ(Check(data, OP_HEAL_ARRAY), ERR_GENERAL);
    EXPECT_EQ(Run(data, OP_COLLECTION_FOR_ADD_REM_PD_ARRAY), ERR_GENERAL);
    EXPECT_EQ(Run(spare, OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE), ERR_GENERAL);
    drain.Release();

    host.AwaitNotification(seen);
    host.Pass();
    EXPECT_EQ(Rescans(), 1U);
}

// Nothing waits for a refusal's wake-up before the worker runs: the worker answers it once it starts. A refusal after
// the start finds the rescan asked for already, yet must not silence it.
TEST_F(ArrayNumbers, ARefusalBeforeTheWorkerStartsIsAnsweredOnceItRuns)
{
    for (const bool refused_after_the_start : {false, true}) {
        SCOPED_TRACE(refused_after_the_start ? "refused again after the start" : "refused before the start alone");
        host.Reload();
        Load();
        MoveTheNumbersBeforeTheStart();
        const CObject data = DataArray();
        EXPECT_EQ(Run(data, OP_GET_COLLECTION_FOR_HEAL_ARRAY), ERR_GENERAL);

        const unsigned seen = host.Notifications();
        sim::Hold drain = controller.HoldNext(sim::Bmic::kNextEvent);  // The first pass waits before its rescan.
        ASSERT_EQ(host.Send(SET_ADAPTER_IDS, 0, &host.adapters), ERR_SUCCESS);
        ASSERT_TRUE(drain.WaitUntilReached());
        if (refused_after_the_start) {
            EXPECT_EQ(Run(data, OP_GET_COLLECTION_FOR_HEAL_ARRAY), ERR_GENERAL);
        }
        drain.Release();
        // Well within the worker's period, whose passes would not rescan the controller.
        ASSERT_TRUE(host.NotifiesWithin(seen, std::chrono::seconds(5))) << "no rescan came";
        EXPECT_EQ(Run(data, OP_GET_COLLECTION_FOR_HEAL_ARRAY), ERR_SUCCESS);
        EXPECT_EQ(Rescans(), 1U);
    }
}

// The rescan answers only the requests that came before it: when the numbers move again, the next refusal asks anew.
TEST_F(ArrayNumbers, NumbersThatMoveAgainHaveTheControllerRescannedAgain)
{
    Load();
    RunAPass();
    MoveTheNumbers();
    unsigned seen = host.Notifications();
    EXPECT_EQ(Run(DataArray(), OP_GET_COLLECTION_FOR_HEAL_ARRAY), ERR_GENERAL);
    AwaitTheNewNumbers(seen);

    LoseLogicalDrive0();
    Check(Volume(1), OP_START_OCE);  // The storage core counts "Data" first again.
    seen = host.Notifications();
    EXPECT_EQ(Run(DataArray(), OP_GET_COLLECTION_FOR_HEAL_ARRAY), ERR_GENERAL);
    for (int callback = 0; callback < 3 && NumberOf(Volume(1), PROP_ARRAY_NUMBER) != 0; ++callback) {
        host.AwaitNotification(seen);
        seen = host.Notifications();
    }
    EXPECT_EQ(NumberOf(Volume(1), PROP_ARRAY_NUMBER), 0U);
    EXPECT_EQ(Run(DataArray(), OP_GET_COLLECTION_FOR_HEAL_ARRAY), ERR_SUCCESS);
}

// An array that the storage core has found since the last scan has no number that the host could know. The inquiries
// leave it out, as the changes refuse it, and ask for no rescan.
TEST_F(ArrayNumbers, InquiriesLeaveOutAnArrayThatTheLastScanDidNotFind)
{
    Load();
    RunAPass();
    target.Edit([](sim::Controller& c) { sim::AddLogicalDrive(c, sim::Raid::k1, {6, 7}, kVolumeBlocks); });
    Check(Volume(1), OP_START_OCE);  // The storage core reads the controller again, and finds a third array.
    target.ClearLog();

    const COperation spares = Ask(Drive(8), Operation(OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE));
    EXPECT_THAT(Assignments(spares),
                ElementsAre(std::pair(0, VAL_RAID0), std::pair(0, VAL_RAID1), std::pair(1, VAL_RAID0)));
    const COperation levels = Ask(Adapter(), With(OP_GET_RAID_LEVEL_INFORMATION, Property(PROP_SIGNED_LONG_PARAM, 2L),
                                                  Property(PROP_BOOLEAN_PARAM, true)));
    EXPECT_THAT(levels.m_Levels, IsEmpty());
    host.Pass();
    EXPECT_EQ(Rescans(), 0U);
    EXPECT_THAT(target.Writes(), IsEmpty());
}

}  // namespace
