// The database records of the simulated machine, and the JSON texts in them.

#include "database/records.h"

#include <gmock/gmock.h>
#include <rapidjson/document.h>

#include <boost/algorithm/string/replace.hpp>

#include "export/records/texts.h"
#include "plugin.h"
#include "support/host.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
namespace db = RaidDataModels;
using support::Property;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The smallest 32-bit value stands in numeric record fields that have nothing to report, so that a
// real 0, such as progress that has just begun, stays distinct from no figure at all. Text fields
// use "NULL" or an empty string instead.
constexpr std::int32_t kUnset = -2147483648;

/// The JSON that a record's text stands for.
std::string Undoubled(const std::string& text)
{
    // The stored texts write a JSON quote as a pair, so {""a"":1} becomes {"a":1} here.
    std::string json = boost::replace_all_copy(text, R"("")", R"(")");
    // Doubling the quotes again must give back the input. A lone quote passes the first
    // replacement unchanged, then comes back as two and fails the comparison. The parser alone
    // would not notice, since the halved text could still be valid JSON.
    EXPECT_EQ(boost::replace_all_copy(json, R"(")", R"("")"), text) << "a quote stands alone";
    EXPECT_FALSE(rapidjson::Document().Parse(json.c_str()).HasParseError()) << json;
    return json;
}

TEST(SettableProperties, AreDescribedByTheTypeOfTheirValue)
{
    CProperty no_choices = support::Choice(PROP_NAME, VAL_NONE);
    // Emptying the list leaves a choice property with nothing to choose from, which must still
    // give a closed "<>".
    no_choices.m_ValueData.m_Choice = {};
    CProperty titled = Property(PROP_POLL_INTERVAL, true);
    // The second ID must not reach the text: the name still comes from the first ID, and the
    // boolean value still decides the format.
    titled.m_SecondID = TITLE_ID;
    // The expected texts start at the property's name, because the loop adds the opening of the
    // object and the closing brackets. The format follows the value: 0 with the limits -1 and 5
    // and the step 2 gives "<int32> [-1..5,2]", a list gives its choices between bars, and an ID
    // without a known name gives a fallback name and an empty format.
    const std::pair<CProperty, std::string> cases[] = {
        {Property(PROP_NAME, "text"), R"("name","formatStr":"<string>")"},
        {Property(PROP_NAME, VAL_NONE, std::vector<std::int32_t>{VAL_UNKNOWN, VAL_CONTROLLER_CACHE, VAL_16K}),
         R"("name","formatStr":"<unknown | controllercache | 16kb>")"},
        {no_choices, R"("name","formatStr":"<>")"},
        {titled, R"("pollinterval","formatStr":"<true | false>")"},
        {Property(PROP_NAME, std::uint64_t{7}), R"("name","formatStr":"<uint64>")"},
        {Property(PROP_NAME, 0, -1, 5, 2U), R"("name","formatStr":"<int32> [-1..5,2]")"},
        {Property(_PROPERTY_ID{39999}, std::int64_t{7}), R"("?:thereisnoinformationavailable!","formatStr":"")"},
    };
    // It goes first in the list of every case, so letting it through would put a second entry
    // before the expected one.
    const CProperty read_only(PROP_VENDOR, false);
    for (const auto& [property, expected] : cases) {
        EXPECT_EQ(Undoubled(IPLUGINAPI_IMPL::GetSettablePropertiesJSON({read_only, property})),
                  R"({"settableProperties":[{"name":)" + expected + "}]}");
    }
    // With nothing settable, the text is still a complete object with an empty list. It is
    // compared in its stored form, with the quotes doubled.
    EXPECT_EQ(IPLUGINAPI_IMPL::GetSettablePropertiesJSON({read_only}), R"({""settableProperties"":[]})");
}

TEST(OperationsText, RepeatsTheTasks)
{
    // The first flag becomes "possible", and the second decides whether the operation is repeated
    // under "tasks". HEAL_ARRAY shows that they are independent: it is not possible, yet it is
    // listed as a task.
    const records::CheckedOperation operations[] = {{OP_HEAL_ARRAY, false, true}, {OP_ADD_DISK, true, false}};
    EXPECT_EQ(Undoubled(records::OperationsText(operations, records::Tasks::kListed)),
              R"({"operations":[{"name":"HEAL_ARRAY","possible":false},{"name":"ADD_DISK","possible":true}],)"
              R"("tasks":[{"name":"HEAL_ARRAY","possible":false}]})");
}

// The constructor initializes a plugin on the simulated machine, the tests change model objects in
// place and map them to records, and the destructor checks that none of this wrote to the
// hardware. Tests therefore need no check for writes of their own.
class Records : public support::SimulatedMachineTest {
protected:
    static constexpr std::int32_t kModern = 1;  ///< The number of the second adapter.

    Records()
    {
        CGlobalAdapterID::AllHostsAdaptersUniqueIDs.clear();  // Numbers given out in earlier tests would hold.
        std::vector<CAdapterID> adapters;
        std::string unused;
        // This is not a fatal assertion because those return from the function in a way that a
        // constructor does not allow. The adapter list is only received here; the tests read the
        // model instead.
        EXPECT_EQ(plugin.Execute(INITIALIZE, 0, &adapters, unused), ERR_SUCCESS);
        // Drops what the initialization itself sent, so that the destructor judges only what came
        // after it.
        traffic.ClearLog();
    }
    // The plugin still exists at this point, since members are destroyed after this body. Writes
    // during its own teardown are not covered.
    ~Records() override { EXPECT_THAT(traffic.Writes(), IsEmpty()); }

    template <class Object>
    static Object& Modern(std::vector<Object>& list, std::int32_t number)
    {
        // Both numbers must match, as a list may hold objects of more than one adapter. The result
        // refers into the caller's list, so a test's changes to it show in the next mapping; it
        // must not be used after the list has grown or shrunk.
        Object* found =
            FindIf(list, [&](Object& each) { return each.m_AdapterNumber == kModern && each.m_Number == number; });
        if (!found) throw std::out_of_range("no such object");
        return *found;
    }

    // The record comes in by value: without an argument it starts out blank, and with one the
    // mapping overwrites a copy of a used record, leaving the caller's own as it was.
    template <class Record>
    Record Map(auto& object, Record record = {})
    {
        const std::lock_guard lock(model.m_DataLock);
        EXPECT_EQ(plugin.SetDatabaseObjectProperties(record, object), ERR_SUCCESS);
        return record;
    }

    /// The record's JSON texts parse, and nothing in it stems from the object that it described before.
    template <class Record>
    void ExpectSoundRecords(auto& list)
    {
        // An empty list would let the loop pass without checking anything, and back() on it is
        // undefined.
        ASSERT_FALSE(list.empty());
        Record reused = Map<Record>(list.back());
        for (auto& object : list) {
            // Each pass maps over the record left by the pass before. For objects A, B and C the
            // order is C, A over C, B over A, C over B. A field that the mapping forgets to reset
            // then differs from the freshly mapped record.
            reused = Map(object, reused);
            EXPECT_TRUE(reused == Map<Record>(object)) << object.m_Name;
            EXPECT_EQ(reused.ObjectID, object.m_ID);
            EXPECT_EQ(reused.AdapterNumber, object.m_AdapterNumber);
            EXPECT_EQ(reused.Host, "localhost");
            Undoubled(reused.Operations);
            // Undoubled is called for its checks alone. The requires test lets record types
            // without settable properties share this helper.
            if constexpr (requires { reused.SettableProperties; }) Undoubled(reused.SettableProperties);
        }
    }

    IPLUGINAPI_IMPL plugin;
    PluginState& model = plugin.m_State;
};

// Enclosure and plugin records have no operations text for the helper to check; their own tests
// compare the complete record instead.
TEST_F(Records, AreSoundForTheWholeMachine)
{
    ExpectSoundRecords<db::Adapter>(model.m_Adapters);
    ExpectSoundRecords<db::Array>(model.m_Arrays);
    ExpectSoundRecords<db::LD>(model.m_LogicalDrives);
    ExpectSoundRecords<db::PD>(model.m_PhysicalDrives);
}

TEST_F(Records, OfThePlugin)
{
    model.m_Settings.m_PollInterval = 45;
    // FieldsAre takes one matcher for every field in the order of declaration, so adding a field
    // to the record stops the build here until it gets one. The plugin's number 315 is 0x013B,
    // which fills the top 16 bits of the object ID.
    EXPECT_THAT(Map<db::Plugin>(model.m_Plugin),
                testing::FieldsAre(0x013B000000000000, "VizirAzidodaZevi-Plugin", 45,
                                   R"({""settableProperties"":[{""name"":""pollinterval"",)"
                                   R"(""formatStr"":""<int32>[2..255, 1]""}]})",
                                   "Plugin:ID=315", "Vaduderez Corporation", "1.0"));
}

TEST_F(Records, OfAnAdapter)
{
    const auto r = Map<db::Adapter>(model.m_Adapters.at(kModern));
    // Fields are grouped by type, because std::array needs one element type for all of them. The
    // outer parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_THAT((std::array{r.UniqueID, r.Name, r.Product, r.Vendor, r.Family, r.ControllerFamily, r.SerialNumber}),
                ElementsAre("PCI:Bus=96&Device=0&Function=0", "TOLMA EPP3200-8i4e (1)", "P3200-8i4e", "SIMULA", "P3000",
                            "VUZI", "SIMC0096"));
    EXPECT_THAT((std::array{r.FirmwareVersion, r.FirmwareBuildTime, r.DriverVersion, r.PartNumber}),
                ElementsAre("3.01.14.062", "Mar 14 2024 09:26:53", "2.1.24", "PN-550100"));
    EXPECT_THAT((std::array{r.VendorID, r.DeviceID, r.SubVendorID, r.SubDeviceID}),
                ElementsAre("0x9005", "0x028F", "0x5A11", "0x1201"));
    EXPECT_THAT((std::array{r.GlobalAdapterNumber, r.PCISegment, r.PCIBus, r.PCIDevice, r.PCIFunction}),
                ElementsAre(1, 0, 96, 0, 0));
    EXPECT_THAT((std::array{r.PortCount, r.MaxPhysicalDevices, r.MaxLogicalDrives, r.CurrentLogicalDrives, r.MemorySize,
                            r.FlashROMSize, r.ChipTemperature, r.TypeMixInLD, r.SSDHDDMixInLD}),
                ElementsAre(2, 255, 64, 2, 2048, 32, 52, 0, 0));
    EXPECT_THAT((std::array{r.Status, r.Health, r.HealthRollup, r.ControllerMode, r.RebuildPriority,
                            r.SurfaceAnalysisPriority}),
                ElementsAre("OK", "OK", "OK", "RAID", "HIGH", "IDLE"));
    EXPECT_THAT(r.RAIDLevels, ElementsAre("RAID0", "RAID1", "RAID5", "RAID6", "RAID10", "RAID50", "RAID60",
                                          "RAID1_TRIPLE", "RAID10_TRIPLE"));
    EXPECT_EQ(Undoubled(r.Operations),
              R"({"operations":[{"name":"SCAN_CONFIGURATION","possible":true},)"
              R"({"name":"CREATE_LOGICAL_DRIVE","possible":true},{"name":"DELETE_ALL_LOGICAL_DRIVES","possible":true},)"
              R"({"name":"GET_RAID_LEVEL_INFORMATION","possible":true},)"
              R"({"name":"GET_RAID_MIGRATION_INFORMATION","possible":true}],"tasks":[]})");
    EXPECT_THAT(Undoubled(r.SettableProperties),
                HasSubstr(R"({"name":"controllermode","formatStr":"<hba | raid | mixed>"})"));
}

TEST_F(Records, WhatAnAdapterDoesNotReportStaysUnset)
{
    auto& legacy = model.m_Adapters.at(0);
    // Without this sensor there is no chip temperature to give, and the record must say so with
    // kUnset rather than with 0.
    legacy.m_TemperatureSensors.erase(1);
    const auto r = Map<db::Adapter>(legacy);
    EXPECT_THAT((std::array{r.VendorID, r.SubDeviceID, r.DriverName, r.DriverVersion, r.SASAddress, r.EncryptionMode}),
                testing::Each("NULL"));
    EXPECT_THAT((std::array{r.FlashROMSize, r.ChipTemperature}), testing::Each(kUnset));
    // The list has no entries at all here, whereas a logical or physical drive without an
    // additional status gets one empty string.
    EXPECT_THAT(r.AdditionalStatus, IsEmpty());
    EXPECT_THAT((std::array{r.DriveWriteCacheConfigured, r.DriveWriteCacheUnconfigured, r.DriveWriteCacheHBA}),
                ElementsAre("DISABLED", "DEFAULT", "DEFAULT"));
}

TEST_F(Records, AnAdapterInAnUnknownStateIsNotCalledOK)
{
    auto& adapter = model.m_Adapters.at(0);
    // The status must not fall back to "OK", and the additional status must still be reported
    // beside it.
    adapter.m_Status = VAL_UNKNOWN;
    adapter.m_AdditionalStatus = VAL_CACHE_PROBLEM;
    const auto r = Map<db::Adapter>(adapter);
    EXPECT_EQ(r.Status, "UNKNOWN");
    EXPECT_THAT(r.AdditionalStatus, ElementsAre("CACHE_PROBLEM"));
}

TEST_F(Records, OfAnEnclosure)
{
    const auto& enclosure = Modern(model.m_Enclosures, 16);
    EXPECT_THAT(Map<db::Enclosure>(enclosure),
                testing::FieldsAre(enclosure.m_ID, 1, "localhost", 0, 16, "1.20", "SIMULA  EXP36 (16)", "SIMULA  EXP36",
                                   "OK", "PCI:Bus=96&Device=0&Function=0&Port=0&Enclosure=16"));
}

TEST_F(Records, OfAnArray)
{
    const auto r = Map<db::Array>(Modern(model.m_Arrays, 0));
    EXPECT_THAT(
        (std::array{r.UniqueID, r.Name, r.SpareType, r.Status, r.Health, r.HealthRollup}),
        ElementsAre("PCI:Bus=96&Device=0&Function=0&Array=0", "Array_A (0:1)", "DEDICATED", "OPERATIONAL", "OK", "OK"));
    EXPECT_THAT((std::array{r.ArrayNumber, r.DisksInArray, r.VolumesInArray, r.BlockSize}), ElementsAre(0, 2, 1, 512));
    EXPECT_THAT((std::array{r.PhysicalSize, r.FreeCapacity}), ElementsAre(1144587, 939791));
    // An array's text ends after the operations, without the "tasks" list that adapters and
    // logical drives carry even when it is empty.
    EXPECT_EQ(
        Undoubled(r.Operations),
        R"({"operations":[{"name":"HEAL_ARRAY","possible":false},)"
        R"({"name":"GET_COLLECTION_FOR_HEAL_ARRAY","possible":true},{"name":"ADD_DISK","possible":true},)"
        R"({"name":"REMOVE_DISK","possible":false},{"name":"COLLECTION_FOR_ADD_REM_PD_ARRAY","possible":true}]})");
    // The opening bracket in the pattern makes the name the first entry. The cut-off end asks for
    // a second entry without fixing which one.
    EXPECT_THAT(Undoubled(r.SettableProperties), HasSubstr(R"([{"name":"name","formatStr":"<string>"},{"name":)"));
}

TEST_F(Records, OfALogicalDrive)
{
    const auto r = Map<db::LD>(Modern(model.m_LogicalDrives, 1));
    EXPECT_THAT((std::array{r.UniqueID, r.Name, r.ArrayName}),
                ElementsAre("PCI:Bus=96&Device=0&Function=0&logicalDrive=1", "Datastore", "Array_B (1:1)"));
    EXPECT_THAT((std::array{r.RAIDLevel, r.StripeSize, r.ReportedBlockSize, r.Accelerator, r.Secured, r.Status,
                            r.Health, r.Activity}),
                ElementsAre("RAID5", "256K", "512B", "CONTROLLER_CACHE", "NO", "OPERATIONAL", "OK", "IDLE"));
    EXPECT_THAT((std::array{r.LogicalDriveNumber, r.ArrayNumber, r.Progress}), ElementsAre(1, 1, kUnset));
    EXPECT_THAT((std::array{r.LogicalSize, r.PhysicalSize}), testing::Each(819187));
    EXPECT_THAT(r.AdditionalStatus, ElementsAre(""));
    EXPECT_THAT(r.SurfaceScanStatus, ElementsAre("COMPLETE", "USES_PARITY"));
    EXPECT_THAT(Undoubled(r.Operations), testing::EndsWith(R"({"name":"START_OCE","possible":true}],"tasks":[]})"));
}

TEST_F(Records, ProgressIsThatOfThePresentActivity)
{
    auto& drive = Modern(model.m_LogicalDrives, 1);
    // The three counters differ, so the result shows which one was read. The 0 must be passed on
    // as real progress, while an idle drive gives kUnset although all three are set.
    drive.m_ParityInitProgress = 0;
    drive.m_RebuildProgress = 20;
    drive.m_TransformationProgress = 30;
    const std::pair<_PROPERTY_VALUE, std::int32_t> cases[] = {
        {VAL_RPI_IN_PROGRESS, 0}, {VAL_PARITY_INIT_IN_PROGRESS, 0}, {VAL_REBUILDING, 20}, {VAL_REBUILDING_SMART, 20},
        {VAL_MIGRATING, 30},      {VAL_MIGRATING_SMART, 30},        {VAL_IDLE, kUnset},
    };
    for (const auto& [activity, expected] : cases) {
        drive.m_Activity = activity;
        EXPECT_EQ(Map<db::LD>(drive).Progress, expected) << activity;
    }
}

TEST_F(Records, OfADataDrive)
{
    auto& drive = Modern(model.m_PhysicalDrives, 3);
    // The record counts in thousands, so 7200 comes out as 7.
    drive.m_RPM = 7200;
    // Differs from the 1200 expected as TransferSpeed, so mixing up the two speeds would show.
    drive.m_NegotiatedSpeed = 600;
    drive.m_SED = true;
    const auto r = Map<db::PD>(drive);
    EXPECT_THAT((std::array{r.UniqueID, r.Name, r.Vendor, r.Product, r.SerialNumber, r.FirmwareVersion, r.SASAddress,
                            r.Location, r.ArrayName}),
                ElementsAre(drive.m_UniqueVolumeID, "SIMULA HDD600S10K (4)", "SIMULA", "HDD600S10K", "SIMC0096D0003",
                            "SD04", "5A11006000000400", "CN0:1:4", "Array_B (1:1)"));
    EXPECT_THAT((std::array{r.Type, r.MediaType, r.Status, r.Health, r.Activity, r.Usage, r.SED, r.Secured}),
                ElementsAre("SAS", "HDD", "OPERATIONAL", "OK", "IDLE", "", "YES", "NO"));
    EXPECT_THAT((std::array{r.DeviceNumber, r.PortNumber, r.EnclosureNumber, r.Slot, r.ArrayNumber, r.RPM,
                            r.Temperature, r.TransferSpeed, r.NegotiatedTransferSpeed}),
                ElementsAre(3, 0, 16, 4, 1, 7, 34, 1200, 600));
    EXPECT_THAT((std::array{r.PhysicalSize, r.ConfigurableSize}), ElementsAre(572325, 572293));
    EXPECT_THAT((std::array{r.RatedEndurancePercent, r.PowerOnHours, r.RemainingDays}), ElementsAre(0, kUnset, kUnset));
    EXPECT_EQ(r.EstimatedLifetime, "NULL");
    EXPECT_THAT(r.AdditionalStatus, ElementsAre(""));
    EXPECT_THAT(Undoubled(r.Operations), testing::EndsWith(R"({"name":"STOP_LOCATE_DEVICE","possible":false}]})"));
}

TEST_F(Records, OfAFreeSolidStateDrive)
{
    auto& drive = Modern(model.m_PhysicalDrives, 9);
    // The value needs more than 32 bits, and the record keeps the low half, which is 5.
    drive.m_RemainingDays = 0x1'0000'0005;
    drive.m_RemainingHours = 6;
    drive.m_EstimatedEndOfLife = "2040-01-02";
    const auto r = Map<db::PD>(drive);
    EXPECT_THAT((std::array{r.MediaType, r.Configurability, r.ArrayName, r.EstimatedLifetime}),
                ElementsAre("SSD", "CAN_BE_CONFIGURED", "", "2040-01-02"));
    EXPECT_THAT(
        (std::array{r.RPM, r.ArrayNumber, r.RatedEndurancePercent, r.PowerOnHours, r.RemainingDays, r.RemainingHours}),
        ElementsAre(kUnset, kUnset, 3, 8760, 5, 6));

    // For these two fields 0xFFFF means that no value is known, so the record must hold kUnset and
    // not 65535.
    drive.m_Utilization = drive.m_EnclosureNumber = 0xFFFF;
    const auto unknown = Map<db::PD>(drive);
    EXPECT_THAT((std::array{unknown.RatedEndurancePercent, unknown.EnclosureNumber}), testing::Each(kUnset));
}

}  // namespace
}  // namespace ESXI_Vaduderez
