// How requests are read, which are turned down before anything is written, and what checks and collections answer.

#include <numeric>

#include "support/trace_folder.h"
#include "two_controllers.h"

namespace {

using namespace PI;
using namespace support;
using sim::Numbers;
using testing::ElementsAre;
using testing::IsEmpty;

using Requests = TwoControllersTest;

// Copies one field out of each record, in the records' order, so that a matcher such as
// ElementsAre can compare a single column of an answer. The field is chosen by a pointer to data
// member, as in &CLevel::m_RaidLevel.
template <class Record, class Member>
std::vector<Member> Each(const std::vector<Record>& records, Member Record::*member)
{
    std::vector<Member> values;
    for (const Record& record : records) values.push_back(record.*member);
    return values;
}

// The tests use this in two ways: with array -1 and a list of drives the levels are measured on
// those drives, and with an array number and no drives on what that array has left.
COperation Measurement(std::int64_t array, const Values& drives = {})
{
    return With(OP_GET_RAID_LEVEL_INFORMATION, Property(PROP_SIGNED_LONG_PARAM, array),
                Property(PROP_MULTI_LONG_PARAM, drives), Property(PROP_BOOLEAN_PARAM, true));
}

void WithoutVolumes(sim::Controller& controller) { controller.logical_drives.clear(); }

// Goes through the objects the host lists and checks each operation they offer, but executes only
// those in kCollections, because Ask really runs an operation.
TEST_F(Requests, NoCheckAndNoCollectionWrites)
{
    Load([](sim::Controller& c) { sim::FailDrive(c, 0); });
    constexpr _OPERATION_ID kCollections[] = {OP_GET_RAID_LEVEL_INFORMATION,      OP_GET_RAID_MIGRATION_INFORMATION,
                                              OP_GET_LOGICAL_DRIVE_CONFIGURATION, OP_GET_COLLECTION_FOR_HEAL_ARRAY,
                                              OP_COLLECTION_FOR_ADD_REM_PD_ARRAY, OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE};
    // Load has cleared the log just before, so a count of zero shows that building this list sent
    // no command at all.
    const std::vector<CObject> objects = host.Topology();
    EXPECT_EQ(traffic.Count(), 0U) << "listings come from the model";

    for (const CObject& object : objects) {
        for (const COperation& operation : object.m_Operations) {
            // The result is dropped on purpose: a check may refuse or agree, as long as it writes
            // nothing.
            host.Check(object.m_ID, operation);
            if (std::ranges::count(kCollections, operation.m_OperationID)) Ask(object, operation);
        }
    }
    Check(Adapter(), OP_CLEAR_CONFIGURATION);
    Ask(Adapter(), Measurement(-1, {6, 7, 8, 9}));
    EXPECT_THAT(traffic.Writes(), IsEmpty());
}

// The rows depend on the layout of ConfiguredController: drive 2 is a member of array 1, drive 5
// is its spare and drive 6 is free. That is why deleting a spare passes for 5 and fails for 6. A
// change of that layout changes the expected codes.
TEST_F(Requests, ChecksSayWhatCanBeDone)
{
    Load();
    const struct {
        CObject object;
        _OPERATION_ID operation;
        _ERROR_CODE expected;
    } cases[] = {
        {Adapter(), OP_CREATE_LOGICAL_DRIVE, ERR_SUCCESS},
        {Adapter(), OP_DELETE_ALL_LOGICAL_DRIVES, ERR_SUCCESS},
        {Adapter(), OP_CLEAR_CONFIGURATION, ERR_SUCCESS},
        {Adapter(), OP_DELETE, ERR_INVALID_OPERATION},
        {Array(1), OP_ADD_DISK, ERR_SUCCESS},
        {Array(1), OP_REMOVE_DISK, ERR_GENERAL},
        {Array(1), OP_HEAL_ARRAY, ERR_GENERAL},
        {Volume(1), OP_START_OCE, ERR_SUCCESS},
        {Drive(2), OP_HANDLE_HOTSPARE, ERR_GENERAL},
        {Drive(2), OP_STOP_LOCATE_DEVICE, ERR_GENERAL},
        {Drive(2), OP_FORCE_OFFLINE, ERR_SUCCESS},
        {Drive(2), OP_CLEAR_PHYSICAL_DRIVE_CCM, ERR_NO_SUPPORTED_HARDWARE},
        {Drive(2), OP_FORMAT_DEVICE, ERR_PHYSICALDRIVE_NOT_AVAILABLE},
        {Drive(5), OP_DELETE_ARRAY_HOTSPARE, ERR_SUCCESS},
        {Drive(6), OP_DELETE_ARRAY_HOTSPARE, ERR_GENERAL},
        {Drive(6), OP_CREATE_ARRAY_HOTSPARE, ERR_SUCCESS},
        {Drive(6), OP_HANDLE_HOTSPARE, ERR_SUCCESS},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Check(each.object, each.operation), each.expected)
            << OperationIDToString(each.operation) << " on " << TextOf(each.object, PROP_NAME);
    }
}

// The target loses its logical drives and all its drives fail, while the bystander keeps two
// logical drives and six free drives. A check that looked at the host's whole list instead of one
// controller would answer ERR_SUCCESS here.
TEST_F(Requests, TheOtherControllersDrivesDoNotCount)
{
    Load([](sim::Controller& c) {
        WithoutVolumes(c);
        for (auto& [number, drive] : c.devices) drive.failure = sim::Failure::kTimeout;
    });
    EXPECT_EQ(Check(Adapter(), OP_CREATE_LOGICAL_DRIVE), ERR_NO_PHYSICALDRIVES);
    EXPECT_EQ(Check(Adapter(), OP_DELETE_ALL_LOGICAL_DRIVES), ERR_NO_LOGICALDRIVE_FOUND);
}

// The RAID 6 on drives 6 to 10 becomes array 2 and loses two members, which leaves 11 as the only
// free drive. The collection must name both facts: the candidate 11 and the two drives needed.
TEST_F(Requests, OneFreeDriveCannotHealTwoLosses)
{
    Load([](sim::Controller& c) {
        sim::AddLogicalDrive(c, sim::Raid::k6, {6, 7, 8, 9, 10});
        sim::FailDrive(c, 6);
        sim::FailDrive(c, 7);
    });
    const auto found = Ask(Array(2), Operation(OP_GET_COLLECTION_FOR_HEAL_ARRAY)).m_Properties;
    ASSERT_EQ(found.size(), 2U);
    EXPECT_THAT(found[0].m_ValueData.m_MultiLong.m_Values, ElementsAre(11));
    EXPECT_EQ(found[1].m_ValueData.m_Long.m_Value, 2U);
    EXPECT_EQ(Check(Array(2), OP_HEAL_ARRAY), ERR_GENERAL);

    // A single drive is too few for two losses. The next request has the right count, but drive 0
    // already belongs to array 0, and that gives a different code.
    EXPECT_EQ(Run(Array(2), WithDrives(OP_HEAL_ARRAY, {11})), ERR_INVALID_PARAMETER);
    EXPECT_EQ(Run(Array(2), WithDrives(OP_HEAL_ARRAY, {11, 0})), ERR_GENERAL);
    // The worker is off, so nothing would clear a busy mark that a refused request left behind.
    EXPECT_FALSE(AnythingBusy());
    EXPECT_THAT(target.Writes(), IsEmpty());
}

// Object and drive numbers arrive in 64 bits. With kWrap added, a number keeps its low 16 bits:
// 0x10000 + 6 is 65542, which would turn into drive 6 if it were cut. Each such request must fail
// rather than act on the drive or array that the cut number names.
TEST_F(Requests, NumbersAreNeverCutToNameSomethingElse)
{
    // Gives the cut numbers something plausible to hit: array 0 has lost a drive that 6 could
    // replace, and array 2 has four drives, of which 8 is one.
    Load([](sim::Controller& c) {
        sim::AddLogicalDrive(c, sim::Raid::k5, {8, 9, 10, 11}, kVolumeBlocks);
        sim::FailDrive(c, 0);
    });
    constexpr std::uint64_t kWrap = 0x10000;
    const CProperty dedicated = Choice(PROP_CHOICE_PARAM, VAL_DEDICATED);
    EXPECT_EQ(Run(Array(0), WithDrives(OP_HEAL_ARRAY, {kWrap + 6})), ERR_GENERAL);
    EXPECT_EQ(Run(Array(1), WithDrives(OP_ADD_DISK, {kWrap + 6})), ERR_GENERAL);
    EXPECT_EQ(Run(Array(2), WithDrives(OP_REMOVE_DISK, {kWrap + 8})), ERR_GENERAL);
    EXPECT_EQ(Run(Drive(6), CreateSpare(kWrap + 1)), ERR_GENERAL);
    // The second parameter is another choice where CreateSpare puts the array number, so this
    // request names no array.
    EXPECT_EQ(Run(Drive(6), With(OP_CREATE_ARRAY_HOTSPARE, dedicated, dedicated)), ERR_GENERAL);
    EXPECT_EQ(Run(Drive(5), DeleteSpare(kWrap + 1)), ERR_GENERAL);
    // 258 is 0x102, which would become 2 if it were cut to eight bits.
    EXPECT_EQ(Set(Adapter(), Property(PROP_PARALLEL_SURFACE_SCAN_CURR_COUNT, std::uint64_t{258})), ERR_COMMAND_ERROR);
    // Ask expects ERR_SUCCESS, so measuring an unknown array is no error. The answer just has no
    // levels, where a cut 65537 would have given those of array 1.
    EXPECT_THAT(Ask(Adapter(), Measurement(kWrap + 1)).m_Levels, IsEmpty());
    // Not even a read was sent: the numbers are turned down from the model alone.
    EXPECT_EQ(traffic.Count(), 0U);
}

// Sends settings and operations that must be refused, or that change nothing, and looks at the
// target's writes once at the end. A new case here must therefore not write either, even if it
// succeeds.
TEST_F(Requests, WhatIsNotAcceptedWritesNothing)
{
    Load();
    EXPECT_EQ(Set(Adapter(), Choice(PROP_ENCRYPTION_MODE, VAL_SED_BASED_ENCRYPTION)), ERR_INVALID_PROPERTY);
    EXPECT_EQ(Set(Adapter(), Choice(PROP_REBUILD_PRIORITY, VAL_DISABLED)), ERR_INVALID_PARAMETER);
    for (const _PROPERTY_ID id : {PROP_REBUILD_PRIORITY, PROP_EXPAND_PRIORITY, PROP_SURFACE_ANALYSIS_PRIORITY,
                                  PROP_SPARE_ACTIVATION_MODE, PROP_DRIVE_WRITE_CACHE_CONFIGURED}) {
        EXPECT_EQ(Set(Adapter(), Choice(id, VAL_INVALID)), ERR_COMMAND_ERROR) << "one of the choices of " << id;
    }
    EXPECT_EQ(Set(Adapter(), Choice(PROP_SPARE_ACTIVATION_MODE, VAL_FAILURE)), ERR_COMMAND_ERROR) << "as it is";
    // Asking for the present mode succeeds, yet it counts as nothing to do, so the check for
    // writes at the end still holds.
    EXPECT_EQ(Set(Adapter(), Choice(PROP_CONTROLLER_MODE, VAL_RAID)), ERR_SUCCESS) << "as it is";
    EXPECT_EQ(Set(Adapter(), Choice(PROP_CONTROLLER_MODE, VAL_HBA)), ERR_GENERAL) << "it has logical drives";
    EXPECT_EQ(Set(Array(1), Property(PROP_NAME, "A")), ERR_INVALID_PROPERTY);
    EXPECT_EQ(Set(Array(1), Choice(PROP_ARRAY_SPARE_TYPE, VAL_NONE)), ERR_INVALID_PARAMETER);
    EXPECT_EQ(Set(Volume(1), Property(PROP_NAME, "")), ERR_COMMAND_ERROR);
    EXPECT_EQ(Set(Volume(1), Choice(PROP_ACCELERATOR, VAL_NONE)), ERR_INVALID_PROPERTY);
    EXPECT_EQ(Set(Drive(1), Property(PROP_NAME, "A")), ERR_INVALID_PROPERTY);

    // The bare operation has no entry in m_LogicalDrives and so no target level or strip, unlike
    // the ones that Migration builds.
    EXPECT_EQ(Run(Volume(1), OP_MIGRATE_LOGICAL_DRIVE), ERR_NO_LOGICALDRIVE_FOUND);
    EXPECT_EQ(Run(Volume(1), Migration(VAL_RAID5, VAL_256K)), ERR_GENERAL) << "as it is";
    // VAL_OK is not a strip size. The level alone would be a real change, so the request has to be
    // refused as a whole instead of being carried out in part.
    EXPECT_EQ(Run(Volume(1), Migration(VAL_RAID0, VAL_OK)), ERR_GENERAL) << "the level must not change alone";
    EXPECT_EQ(Run(Drive(2), OP_STOP_LOCATE_DEVICE), ERR_NO_LOCATE_STARTED);
    for (const CObject& object : {Adapter(), Array(1), Volume(1), Drive(6)}) {
        EXPECT_EQ(Run(object, OP_FORMAT_DEVICE), ERR_INVALID_OPERATION);
    }
    // Set last, so that the requests above meet a controller without this fault. Locating must
    // then fail without a write.
    target.Fail(sim::Bmic::kSenseIdentificationLeds);
    EXPECT_EQ(Run(Drive(2), OP_LOCATE_DEVICE), ERR_GENERAL);

    EXPECT_FALSE(AnythingBusy());
    EXPECT_THAT(target.Writes(), IsEmpty());
}

// HBA mode is pending on each connector before the plugin starts. The count below is taken from
// the simulated controller and not from the host's model, so it shows what is really still stored.
TEST_F(Requests, ClearingFailsWhileLogicalDrivesRemain)
{
    const auto hba_mode_pending = [](sim::Controller& c) {
        for (sim::Connector& connector : c.connectors) connector.pending_mode = sim::Mode::kHba;
    };
    Load(hba_mode_pending);
    EXPECT_EQ(Run(Adapter(), OP_CLEAR_CONFIGURATION), ERR_INVALID_OPERATION);
    EXPECT_EQ(target.LogicalDrives().size(), 2U);
}

TEST_F(Requests, ClearingFailsWhileLogicalDrivesCannotBeRead)
{
    Load();
    // The fault has to come after Load, which asserts that the plugin initializes. The check that
    // follows makes the plugin meet the fault before it is asked to clear.
    target.Fail(sim::Bmic::kSenseConfiguration);
    Check(Volume(0), OP_START_OCE);  // The storage core reads the controller again.
    EXPECT_EQ(Run(Adapter(), OP_CLEAR_CONFIGURATION), ERR_INVALID_OPERATION);
    EXPECT_EQ(target.LogicalDrives().size(), 2U);
}

// Nothing to clear is a success when clearing, although the check for deleting all logical drives
// answers ERR_NO_LOGICALDRIVE_FOUND on a controller without any.
TEST_F(Requests, ClearingAnEmptyControllerSucceeds)
{
    Load(WithoutVolumes);
    EXPECT_EQ(Run(Adapter(), OP_CLEAR_CONFIGURATION), ERR_SUCCESS);
}

TEST_F(Requests, AFlawedCreationWritesNothing)
{
    Load();
    using Request = CLogicalDrive;
    // Drive 8 of the bystander is free and has the same number as a free drive of the target. Only
    // its object ID tells the two apart.
    const ObjectID foreign = host.Drive(8, 0).m_ID;
    // Builds a change that sets size and unit together. For the wrapped row, (2^34 + 100) times
    // 2^30 bytes is 2^64 plus 100 GB, which 64 bits would hold as a harmless 100 GB. The 3000 GB
    // row is just above the roughly 2794 GB that a RAID 5 on these six drives can offer.
    const auto size = [](std::uint64_t number, _UNITS units) {
        return [=](Request& r) { r.m_Size = number, r.m_Units = units; };
    };
    const struct {
        const char* flaw;
        std::function<void(Request&)> spoil;
        _ERROR_CODE expected;
    } cases[] = {
        {"no drives", [](Request& r) { r.m_Containers.clear(); }, ERR_GENERAL},
        {"too few drives", [](Request& r) { r.m_Containers[0].m_Drives.resize(2); }, ERR_INVALID_PARAMETER},
        {"a foreign drive", [&](Request& r) { r.m_Containers[0].m_Drives[2].m_ObjectID = foreign; },
         ERR_INVALID_PARAMETER},
        {"a spare", [&](Request& r) { r.m_Containers[0].m_Drives[2].m_ObjectID = Drive(5).m_ID; }, ERR_GENERAL},
        {"no such level", [](Request& r) { r.m_RaidLevel = VAL_RAID1E; }, ERR_INVALID_RAIDLEVEL},
        {"no span size", [](Request& r) { r.m_RaidLevel = VAL_RAID50; }, ERR_COMMAND_ERROR},
        {"no such strip", [](Request& r) { r.m_StripeSize = VAL_4K; }, ERR_INVALID_PARAMETER},
        {"no such unit", size(100, UNITS_SECOND), ERR_INVALID_PARAMETER},
        {"too small", size(1, UNITS_KILOBYTE), ERR_INVALID_SIZE},
        {"too large", size(3000, UNITS_GIGABYTE), ERR_INVALID_SIZE},
        {"100 GB once wrapped", size((1ULL << 34) + 100, UNITS_GIGABYTE), ERR_INVALID_SIZE},
        {"a name in use", [](Request& r) { r.m_Properties = {Property(PROP_NAME, "Data")}; }, ERR_INVALID_PARAMETER},
    };
    // Each row starts from a fresh RAID 5 request on the six free drives and adds one flaw, so
    // that flaw alone decides the code. This works only while no row succeeds, since a created
    // volume would take the drives from the rows after it.
    for (const auto& each : cases) {
        COperation creation = Creation(VAL_RAID5, {6, 7, 8, 9, 10, 11});
        each.spoil(creation.m_LogicalDrives[0]);
        EXPECT_EQ(Run(Adapter(), creation), each.expected) << each.flaw;
    }
    EXPECT_FALSE(AnythingBusy());
    EXPECT_THAT(target.Writes(), IsEmpty());
}

TEST_F(Requests, CreationFollowsSpansSizeAndName)
{
    // Takes the name "Data" away from the target, so that only the bystander still has it. It also
    // leaves a volume with an empty name, which the second creation needs.
    Load([](sim::Controller& c) { c.logical_drives[1].label = ""; });
    COperation creation = Creation(VAL_RAID50, {6, 7, 8, 9, 10, 11});
    // Refers into creation, so it must not be used once creation is assigned anew below.
    CLogicalDrive& request = creation.m_LogicalDrives[0];
    // Six drives in spans of three make the two parity groups expected below.
    request.m_SpanSize = 3;
    request.m_Size = 100;
    request.m_Units = UNITS_GIGABYTE;
    request.m_Properties = {Property(PROP_NAME, "Data"), Choice(PROP_SSD_OPO, VAL_ENABLED)};
    ASSERT_EQ(Run(Adapter(), creation), ERR_SUCCESS) << "only the other controller has that name";
    EXPECT_EQ(Stored(2).parity_groups, 2);
    // 100 GB are 209'715'200 blocks of 512 bytes. The size is cut to whole cylinders, which leaves
    // 209'712'000.
    EXPECT_EQ(Stored(2).blocks, kVolumeBlocks);
    EXPECT_EQ(Stored(2).label, "Data");

    // Drives 0 and 1 are those of array 0, so this volume goes into the room that "System" leaves.
    // It gets number 3, from which its default name is made.
    creation = Creation(VAL_RAID1, {0, 1});
    creation.m_LogicalDrives[0].m_Properties = {Property(PROP_NAME, "")};
    ASSERT_EQ(Run(Adapter(), creation), ERR_SUCCESS) << "an empty name is never in use";
    EXPECT_EQ(Stored(3).label, "LogicalDrive_3");
}

TEST_F(Requests, ANewLogicalDriveIsInitializedAsAskedFor)
{
    Load();
    COperation rapid = Creation(VAL_RAID5, {6, 7, 8});
    rapid.m_LogicalDrives[0].m_Properties = {Choice(PROP_PARITY_INITIALIZATION_TYPE, VAL_RAPID)};
    ASSERT_EQ(Run(Adapter(), rapid), ERR_SUCCESS);
    ASSERT_EQ(Run(Adapter(), Creation(VAL_RAID5, {9, 10, 11})), ERR_SUCCESS);
    // Stored reads the controller, but ChoiceOf reads the host's model. With the worker off, the
    // pass has to be run by hand to bring the new volumes' properties up to date.
    RunAPass();
    EXPECT_EQ(ChoiceOf(Volume(2), PROP_PARITY_INITIALIZATION_TYPE), VAL_RAPID);
    EXPECT_EQ(ChoiceOf(Volume(3), PROP_PARITY_INITIALIZATION_TYPE), VAL_DEFAULT);
    EXPECT_EQ(ChoiceOf(Volume(2), PROP_ACTIVITY), VAL_RPI_IN_PROGRESS);
}

// Of the drives 6, 3 and 7 only 3 is in an array. It selects array 1, so the volume lies on 2, 3
// and 4, and the free drives 6 and 7 are not taken.
TEST_F(Requests, OneDriveOfAnArraySelectsThatArray)
{
    Load();
    const sim::LogicalDrive neighbour = Stored(1);
    ASSERT_EQ(Run(Adapter(), Creation(VAL_RAID5, {6, 3, 7})), ERR_SUCCESS);
    EXPECT_EQ(Stored(2).drives, (Numbers{2, 3, 4}));
    // On three drives a RAID 5 puts half its size on each, so "Data" fills kVolumeBlocks / 2
    // blocks per drive. The new volume must start behind that.
    EXPECT_GE(Stored(2).offset, kVolumeBlocks / 2);
    EXPECT_EQ(Stored(1), neighbour);
}

// With blocks of 4K a 16K strip is 4 blocks and a 128K strip is 32. Counting in blocks of 512
// bytes would give 32 and 256.
TEST_F(Requests, StripSizesAreInTheArraysOwnBlocks)
{
    Load([](sim::Controller& c) { sim::AddDrives(c, 2, sim::Hdd4k()); });
    COperation creation = Creation(VAL_RAID1, {12, 13});
    creation.m_LogicalDrives[0].m_StripeSize = VAL_16K;
    creation.m_LogicalDrives[0].m_Size = 8'160'000;
    ASSERT_EQ(Run(Adapter(), creation), ERR_SUCCESS);
    EXPECT_EQ(Stored(2).strip_blocks, 4);

    RunAPass();
    ASSERT_EQ(Run(Volume(2), Migration(VAL_RAID1, VAL_128K)), ERR_SUCCESS);
    EXPECT_EQ(Stored(2).strip_blocks, 32);
}

/// A parity array that is created on 70 drives, or grows from 3 to 65, with the strip of the name.
struct WideArray {
    // Becomes part of the test's name through PrintTo, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool grows;
    _PROPERTY_VALUE strip;
    _ERROR_CODE expected;
    // Null when the array is accepted, which leaves out the look at the trace.
    const char* limit;  ///< The trace line that names it, when the array is refused.
};

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName uses its output
// as the test's name.
void PrintTo(const WideArray& wide, std::ostream* out) { *out << wide.name; }

class WideArrays : public TwoControllersTest, public testing::WithParamInterface<WideArray> {
public:
    static Values DrivesFrom(std::uint64_t first, std::size_t count)
    {
        // The parentheses matter: braces would make a list with count as its only element. iota
        // then fills in consecutive numbers, so DrivesFrom(6, 62) gives 6 to 67.
        Values drives(count);
        std::iota(drives.begin(), drives.end(), first);
        return drives;
    }
};

// The controller holds at most 16 MB of a full stripe, and a RAID 5 stripes over all its drives: from 65 drives on,
// 128K is the largest strip. The RAID-level information and the add-disk collection offer more all the same.
TEST_P(WideArrays, TakeOnlyTheStripsWhoseFullStripeTheControllerHolds)
{
    const WideArray& wide = GetParam();
    Load([&](sim::Controller& c) {
        sim::AddDrives(c, 88);
        // Growing keeps the strip the volume has, so it must be stored before the plugin reads the
        // controller: 256 blocks of 512 bytes are 128K, 512 are 256K.
        c.logical_drives[1].strip_blocks = wide.strip == VAL_128K ? 256 : 512;
    });
    const TraceFolder traces;
    if (wide.grows) {
        // Adding 62 drives to the three of array 1 makes 65. The list starts at 6 because 5 is the
        // spare.
        EXPECT_EQ(Run(Array(1), WithDrives(OP_ADD_DISK, DrivesFrom(6, 62))), wide.expected);
        EXPECT_EQ(Stored(1).drives.size(), wide.expected == ERR_SUCCESS ? 65U : 3U);
    } else {
        COperation creation = Creation(VAL_RAID5, DrivesFrom(6, 70));
        creation.m_LogicalDrives[0].m_StripeSize = wide.strip;
        EXPECT_EQ(Run(Adapter(), creation), wide.expected);
        EXPECT_EQ(target.LogicalDrives().size(), wide.expected == ERR_SUCCESS ? 3U : 2U);
    }
    if (wide.limit) {
        EXPECT_THAT(traces.Messages("vaduderezlog.txt"), testing::Contains(wide.limit));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , WideArrays,
    testing::Values(
        WideArray{"CreatedWith256K", false, VAL_256K, ERR_COMMAND_ERROR,
                  "CreateLogicalDrive: strip sizes from 16K to 128K fit this RAID level on 70 drives"},
        WideArray{"CreatedWith128K", false, VAL_128K, ERR_SUCCESS, nullptr},
        WideArray{"GrownWith256K", true, VAL_256K, ERR_GENERAL,
                  "Error: Array Expand refused: logical drive 1 has a 256K strip, and this RAID level on 65 drives "
                  "takes at most 128K"},
        WideArray{"GrownWith128K", true, VAL_128K, ERR_SUCCESS, nullptr}),
    testing::PrintToStringParamName());

// Without parameters the answer is general: nine levels, the first without a size limit, and 9
// times 9 migrations. With drives or an array, it names only the levels that fit there, with their
// largest sizes.
TEST_F(Requests, LevelsAreMeasuredOnDrivesOrOnAnArray)
{
    Load();
    const COperation plain = Ask(Adapter(), Operation(OP_GET_RAID_LEVEL_INFORMATION));
    EXPECT_EQ(plain.m_Levels.size(), 9U);
    EXPECT_EQ(plain.m_Levels.at(0).m_MaxSize, ~0ULL);
    EXPECT_EQ(plain.m_Drives.size(), 12U);
    EXPECT_EQ(Ask(Adapter(), Operation(OP_GET_RAID_MIGRATION_INFORMATION)).m_Migrations.size(), 81U);

    constexpr double kDrive = 1'172'058'032;  // usable blocks
    constexpr double kSlack = 16'384;
    const auto on_drives = Ask(Adapter(), Measurement(-1, {6, 7, 8})).m_Levels;
    ASSERT_THAT(Each(on_drives, &CLevel::m_RaidLevel), ElementsAre(VAL_RAID0, VAL_RAID5, VAL_RAID1_TRIPLE));
    EXPECT_NEAR(static_cast<double>(on_drives[0].m_MaxSize), 3 * kDrive, kSlack);
    EXPECT_NEAR(static_cast<double>(on_drives[1].m_MaxSize), 2 * kDrive, kSlack);

    const auto on_array = Ask(Adapter(), Measurement(0)).m_Levels;
    ASSERT_THAT(Each(on_array, &CLevel::m_RaidLevel), ElementsAre(VAL_RAID0, VAL_RAID1));
    // "System" takes kVolumeBlocks on both drives of array 0, and a mirror can use the rest of one
    // drive.
    EXPECT_NEAR(static_cast<double>(on_array[1].m_MaxSize), kDrive - kVolumeBlocks, kSlack);

    // The sizes here are in MB: the volume's 209'712'000 blocks are about 102'398, and the
    // reserved blocks make up the rest.
    EXPECT_NEAR(static_cast<double>(plain.m_Drives[0].m_UsedSize), 102'430, 5) << "the volume and the reserved blocks";
    EXPECT_EQ(plain.m_Drives[2].m_UsedSize, 1U) << "the RAID 5 has room for more than one drive holds";
    EXPECT_EQ(plain.m_Drives[6].m_UsedSize, 0U);
}

// The record in the question names RAID 0 only, yet the answer holds both levels that fit on the
// two drives of array 0.
TEST_F(Requests, MigrationsAreTriedWithEachLevelNotWithTheHostsRecord)
{
    Load();
    COperation question = Migration(VAL_RAID0, VAL_256K);
    question.m_OperationID = OP_GET_RAID_MIGRATION_INFORMATION;
    EXPECT_THAT(Each(Ask(Volume(0), question).m_Migrations, &CMigration::m_TargetRaidLevel),
                ElementsAre(VAL_RAID0, VAL_RAID1));
}

// Both controllers have free drives 10 and 11, so a list made from the whole host would name them
// twice. Array 2 has four drives and may give up one, since a RAID 5 needs three.
TEST_F(Requests, CollectionsNameThisControllersCandidatesOnce)
{
    Load([](sim::Controller& c) { sim::AddLogicalDrive(c, sim::Raid::k5, {6, 7, 8, 9}, kVolumeBlocks); });
    EXPECT_EQ(
        Ask(Array(2), Operation(OP_COLLECTION_FOR_ADD_REM_PD_ARRAY)).m_Properties.at(0).m_ValueData.m_String.m_Value,
        R"({"max_to_add":2,"max_to_remove":1,"to_add":[10,11],"to_remove":[6,7,8,9]})");

    const auto assignments = Ask(Drive(10), Operation(OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE)).m_LogicalDrives;
    // This list and the next are read side by side: arrays 0 and 2 come with RAID 0 and RAID 1,
    // but array 1, which already has a spare, with RAID 0 alone.
    EXPECT_THAT(Each(assignments, &CLogicalDrive::m_ArrayNumber), ElementsAre(0, 0, 1, 2, 2));
    EXPECT_THAT(Each(assignments, &CLogicalDrive::m_RaidLevel),
                ElementsAre(VAL_RAID0, VAL_RAID1, VAL_RAID0, VAL_RAID0, VAL_RAID1));
}

// The target gets eight arrays and the bystander has two. One initialization scans both, so equal
// counts of the identify command show that it is not sent once per array.
TEST_F(Requests, MoreArraysDoNotMakeAScanReadTheControllerMoreOften)
{
    Load([](sim::Controller& c) {
        for (std::uint16_t drive = 6; drive < 12; ++drive)
            sim::AddLogicalDrive(c, sim::Raid::k0, {drive}, kVolumeBlocks);
    });
    ASSERT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
    ASSERT_EQ(host.Initialize(), ERR_SUCCESS);
    EXPECT_EQ(target.Count(sim::Bmic::kIdentifyController), controller.Count(sim::Bmic::kIdentifyController));
}

}  // namespace
