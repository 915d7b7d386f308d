// The document's exact text, from models that are made by hand.

#include "export/json.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <new>

#include "plugin.h"

/// The realloc that is to fail, counted from 1. RapidJSON's buffers grow by it.
static thread_local int failing_realloc = 0;

/// Of the allocations by new of at least `failing_new_size` bytes, the one that is to fail, counted from 1.
static thread_local int failing_new = 0;
// Keeps small allocations out of the count, so that a test can aim at one large copy. It has no
// effect while failing_new is 0.
static thread_local std::size_t failing_new_size = 0;

// The linker sends the calls of operator new(std::size_t) that this program's own code makes here, and this passes
// them on to the allocator that would have had them: every delete still meets the new that it belongs to, and the
// address sanitizer keeps its own. The wrappers are visible, because the linker also wraps what the sanitizers'
// libraries refer to.
extern "C" void* __real__Znwm(std::size_t size);
// _Znwm is the mangled name of operator new(std::size_t) where that type is unsigned long.
extern "C" [[gnu::used, gnu::visibility("default")]] void* __wrap__Znwm(std::size_t size)
{
    // The order of the tests matters: only a large enough allocation lowers the count. With a size
    // of 100 and a count of 2, a request for 40 bytes passes uncounted, the first for 120 leaves
    // 1, and the second throws. The count then stays at 0, so later ones go through. The counters
    // belong to one thread, so allocations on other threads are not touched.
    if (failing_new > 0 && size >= failing_new_size && --failing_new == 0) throw std::bad_alloc();
    return __real__Znwm(size);
}

extern "C" void* __real_realloc(void* block, std::size_t size);
extern "C" [[gnu::used, gnu::visibility("default")]] void* __wrap_realloc(void* block, std::size_t size)
{
    // A null result is how realloc reports that it has no memory, and the old block stays
    // allocated and unchanged, so it must not be freed here. As above, the count ends at 0 and
    // just one call fails.
    return failing_realloc > 0 && --failing_realloc == 0 ? nullptr : __real_realloc(block, size);
}

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
using testing::HasSubstr;
using testing::Not;

// Holds the model that a test fills, and the helpers to fill it. GoogleTest makes a new fixture
// for each test, so changes to the model do not carry over. The constructor adds one adapter and
// one port, both on adapter 0, so a test that wants no adapter must clear the list.
class Json : public testing::Test {
protected:
    // The returned reference lasts only until the next Add to the same list, which may move the
    // objects.
    template <class Object>
    static Object& Add(std::vector<Object>& list, const char* name, std::int32_t adapter = 0)
    {
        Object& object = list.emplace_back();
        object.m_Name = name;
        // Number and index are set alike, so an object belongs to its adapter whichever of the two
        // is compared.
        object.m_AdapterNumber = object.m_AdapterIndex = adapter;
        return object;
    }

    Json()
    {
        Add(model.m_Adapters, "Adapter");
        Add(model.m_Ports, "Port");
    }

    // With three arguments the overload above is chosen and the third is the adapter; from four on
    // it is this one, where the third is the object's number and the adapter comes last.
    template <class Drive>
    static Drive& Add(std::vector<Drive>& list, const char* name, std::int32_t number, std::uint16_t array,
                      std::int32_t adapter = 0)
    {
        Drive& drive = Add(list, name, adapter);
        drive.m_Number = number;
        drive.m_ArrayNumber = array;
        return drive;
    }

    std::string Text()
    {
        // The text starts filled, so a GetJSON that appended to it, or left it alone, would be
        // noticed.
        std::string text = "stale";
        EXPECT_EQ(GetJSON(model, text), ERR_SUCCESS);
        return text;
    }

    PluginState model;
};

TEST_F(Json, WithoutAdaptersIsAnEmptyArray)
{
    model.m_Adapters.clear();
    EXPECT_EQ(Text(), "[]");
}

TEST_F(Json, WithoutMemoryIsAFailureAndNoText)
{
    const std::string whole = Text();
    // Makes the first and then the second growth of the buffer fail, so the build breaks off at
    // two different points. The text holds a whole document beforehand, and neither that nor a
    // part of the new one may remain.
    for (const int n : {1, 2}) {
        std::string text = whole;
        failing_realloc = n;
        EXPECT_EQ(GetJSON(model, text), ERR_GENERAL) << n;
        EXPECT_EQ(text, "") << n;
    }
    // Disarms the count in case it was not used up, since a remainder would make the next build
    // fail. That build then shows that the failures left the model as it was.
    failing_realloc = 0;
    EXPECT_EQ(Text(), whole);
}

// The host may keep its string from one call to the next: what it finds there after a failure is no document.
TEST(JsonCommand, AFailedBuildLeavesTheHostAnEmptyText)
{
    IPLUGINAPI_IMPL plugin;
    plugin.m_State.m_Adapters.emplace_back().m_Name = "Adapter";
    std::string text;
    // The first call must succeed, so that the text holds a document that the failing call has to
    // remove.
    ASSERT_EQ(plugin.Execute(GET_JSON, 0, nullptr, text), ERR_SUCCESS);
    EXPECT_THAT(text, HasSubstr(R"("Name":"Adapter")"));

    failing_realloc = 1;
    EXPECT_EQ(plugin.Execute(GET_JSON, 0, nullptr, text), ERR_GENERAL);
    failing_realloc = 0;
    EXPECT_EQ(text, "");
}

// The document is built, but there is no memory for the host's copy of it: the older one must not stay.
TEST(JsonCommand, ACopyWithoutMemoryLeavesTheHostNoOlderText)
{
    IPLUGINAPI_IMPL plugin;
    plugin.m_State.m_Adapters.emplace_back().m_Name = "Adapter";
    std::string text;
    ASSERT_EQ(plugin.Execute(GET_JSON, 0, nullptr, text), ERR_SUCCESS);
    const std::string older = text;

    // The longer name makes the new document outgrow the room that the host's string already has.
    // If it fitted, it would be copied in place, without the allocation that is to fail.
    plugin.m_State.m_Adapters.front().m_Name.assign(4096, 'x');
    std::string current;
    // Built once before anything is set to fail, to learn the size of the document that the
    // command will copy.
    ASSERT_EQ(GetJSON(plugin.m_State, current), ERR_SUCCESS);
    // The first so large is the plug-in's own copy of the document, the second the host's.
    failing_new_size = current.size();
    failing_new = 2;
    // The code differs from that of a build that fails, which is ERR_GENERAL: here the document
    // was finished and only the copy went wrong.
    EXPECT_EQ(plugin.Execute(GET_JSON, 0, nullptr, text), ERR_MEMORY_ERROR);
    EXPECT_EQ(failing_new, 0) << "the host's copy was never made";
    failing_new = 0;
    EXPECT_NE(text, older);
    EXPECT_EQ(text, "");
}

TEST_F(Json, AnAdapterAndItsPortHaveTheirMembersInOrder)
{
    auto& adapter = model.m_Adapters[0];
    adapter.m_ProductID = "A \"quoted\"\tproduct";
    // The length of 11 keeps the zero character and the four letters after it in the string. The
    // document must end the text at the zero, as "Vendor".
    adapter.m_VendorText = std::string("Vendor\0junk", 11);
    adapter.m_Firmware = {.m_Version = "1.2", .m_CompileTimeStamp = "noon"};
    adapter.m_FlashSizeMB = 16;
    adapter.m_Status = adapter.m_HealthValue = VAL_WARNING;
    adapter.m_HealthRollupValue = VAL_CRITICAL;
    adapter.m_SerialNumber = "S1";
    adapter.m_InternalConnectorCount = 2;
    adapter.m_MemorySizeMB = 2048;
    adapter.m_DriverVersion = "7.0";
    adapter.m_RebuildPriority = SA_REBUILD_PRIORITY{2};
    // 300 is the last value with a name, "Idle"; 301 is tried further down and gives "Invalid".
    adapter.m_SurfaceScanPriority = 300;
    adapter.m_ConfiguredDriveWriteCache.second = VAL_DISABLED;
    adapter.m_UnconfiguredDriveWriteCache.second = VAL_DEFAULT;
    adapter.m_HBADriveWriteCache.second = VAL_ENABLED;
    adapter.m_CurrentMode = VAL_MIXED;
    adapter.m_EncryptionMode = VAL_SED_BASED_ENCRYPTION;
    adapter.m_VendorID = 0xABCD;
    // Ids are padded to four digits, so 0x2F is written as "0x002F".
    adapter.m_DeviceID = 0x2F;
    adapter.m_SubVendorID = 1;
    // There is one ChipTemperature in the document, and it is the 55 of the second sensor, not the
    // 20 of the first.
    adapter.m_TemperatureSensors = {{0, {.m_Reading = 20}}, {1, {.m_Reading = 55}}};
    adapter.m_LogicalDriveCount = 9;
    adapter.m_PCIBus = 3;
    adapter.m_PCIDevice = 4;
    adapter.m_PCIFunction = 5;
    adapter.m_SpareActivationModeValue = VAL_PREDICTIVE;
    adapter.m_ExpandPriorityValue = VAL_LOW;
    // The first id lies on another bus, and the second has the adapter's location but -1 for its
    // number, which counts as none. Only the third gives a number, so AdapterNumber is 7, neither
    // 6 nor -1.
    for (const auto& [bus, unique_id] : {std::pair(2, 6), {3, -1}, {3, 7}}) {
        CAdapterID& id = model.m_AdapterIDs.emplace_back();
        std::tie(id.m_Bus, id.m_Device, id.m_Function, id.m_AdapterUniqueID) = std::tuple(bus, 4, 5, unique_id);
    }
    model.m_Ports[0].m_CurrentMode = VAL_HBA;
    // The address is written byte by byte as it lies in memory. On a little-endian machine this
    // number is stored as 50 00 D1 00 00 00 00 EF, which gives "0x5000D100000000EF".
    model.m_Ports[0].m_SASAddress = 0xEF00'0000'00D1'0050;
    model.m_Ports[0].m_External = true;

    EXPECT_EQ(Text(),
              R"([{"AdapterNumber":7,"Name":"Adapter","Product":"A \"quoted\"\tproduct","Vendor":"Vendor",)"
              R"("FirmwareVersion":"1.2","FirmwareBuildTime":"noon","FlashROMSize":16,"Status":"Warning",)"
              R"("SerialNumber":"S1","PortCount":2,"MemorySize":2048,"DriverVersion":"7.0","MaxNumberControlled":255,)"
              R"("MaxLogicalDrives":64,"RebuildPriority":"Medium-High","SurfaceAnalysisPriority":"Idle",)"
              R"("DriveWriteCacheConfigured":"Disabled","DriveWriteCacheUnconfigured":"Default",)"
              R"("DriveWriteCacheHBA":"Enabled","Health":"Warning","HealthRollup":"Critical","ControllerMode":"Mixed",)"
              R"("EncryptionMode":"SedBasedEncryption","VendorID":"0xABCD","DeviceID":"0x002F","SubVendorID":"0x0001",)"
              R"("SubDeviceID":"0x0000","ChipTemperature":55,"CurrentLogicalDrives":9,"ControllerFamily":"VUZI",)"
              R"("Family":"RarivIDU","SASAddress":"","PCISegment":0,"PCIBus":3,"PCIDevice":4,"PCIFunction":5,)"
              R"("SpareActivationMode":"Predictive","ExpandPriority":"Low","Port":[{"@Nr":0,"PhysicalDrive":[],)"
              R"("ConnectorMode":"HBA","SASAddress":"0x5000D100000000EF","ExternalConnector":true,"Name":"Port"}],)"
              R"("LogicalDrive":[],"Array":[],"BBU":[]}])");

    adapter.m_RebuildPriority = SA_REBUILD_PRIORITY{4};
    adapter.m_SurfaceScanPriority = 301;
    adapter.m_ConfiguredDriveWriteCache = {};
    // The expected text joins neighbours to prove the gaps: RebuildPriority is left out for a
    // value without a name, and DriveWriteCacheConfigured for an empty setting. An unnamed scan
    // priority is not left out but shown as "Invalid".
    EXPECT_THAT(Text(), HasSubstr(R"(:64,"SurfaceAnalysisPriority":"Invalid","DriveWriteCacheUnconfigured")"));
}

TEST_F(Json, ADriveLeavesOutWhatItDoesNotReport)
{
    auto& drive = Add(model.m_PhysicalDrives, "Disk", 300, kInvalidArrayNumber);
    // The run of members shows both kinds. An array or enclosure that is not set is written as
    // 65535 and counters as 0, while RPM, Usage, Health, Temperature and EstimatedLifetime do not
    // appear at all.
    EXPECT_THAT(Text(), HasSubstr(R"("ArrayNumber":65535,"EnclosureNumber":65535,"Status":"Unknown","Slot":0,)"
                                  R"("SASAddress00":"","TransferSpeed":0,"NegoTransferSpeed":0,"Activity":"Idle",)"
                                  R"("Sed":"false","Secured":"false","Location":"","PowerOnHours":0,)"
                                  R"("RatedEndurancePercent":0,"GuardedArrays":[],"Layout":[]})"));

    drive.m_Model = {.m_Product = "P", .m_Vendor = "V"};
    drive.m_FirmwareVersion = "F";
    drive.m_SerialNumber = "S";
    // More than 32 bits can hold, so a size cut short on the way would show.
    drive.m_SizeMB = 5'000'000'000;
    drive.m_ConfigurableSizeMB = 900;
    drive.m_ArrayName = "A";
    drive.m_ArrayNumber = 1;
    drive.m_EnclosureNumber = 16;
    // Written in thousands. 7.2 has no exact single-precision form, and widening it to double
    // gives 7.199999809265137.
    drive.m_RPM = 7200;
    drive.m_Status = VAL_REBUILDING_SMART;
    drive.m_AdditionalStatus = VAL_REBUILD_QUEUED;
    drive.m_UsageValue = VAL_TRANSIENT_DATA_DRIVE;
    drive.m_InterfaceType = VAL_NVME;
    drive.m_MediaType = VAL_HDD;
    drive.m_Bay = 8;
    drive.m_HealthValue = VAL_OK;
    drive.m_WWID = "W";
    drive.m_TransferSpeed = 1200;
    drive.m_NegotiatedSpeed = 600;
    drive.m_Activity = VAL_REBUILDING;
    drive.m_SED = true;
    drive.m_LocationText = "CN0:1:8";
    drive.m_Temperature = 65;
    drive.m_PowerOnHours = 11;
    drive.m_Utilization = 12;
    drive.m_EstimatedEndOfLife = "soon";
    drive.m_SpareOfArrays = {0, 2};
    // Both volumes lie in the drive's array, but Layout names only the one that comes first in the
    // list, not the one with the lower number. Its "@Nr" is 0 and not the volume's 5.
    Add(model.m_LogicalDrives, "First", 5, 1);
    Add(model.m_LogicalDrives, "Second", 4, 1);
    EXPECT_THAT(Text(),
                HasSubstr(R"({"@Nr":300,"Name":"Disk","PortNumber":0,"DeviceNumber":300,"Vendor":"V","Product":"P",)"
                          R"("FirmwareVersion":"F","SerialNumber":"S","PhysicalSize":5000000000,)"
                          R"("ConfigurableSize":900,"ArrayName":"A","ArrayNumber":1,"EnclosureNumber":16,)"
                          R"("RPM":7.199999809265137,"Status":"Rebuilding SMART Error",)"
                          R"("AdditionalStatus":"RebuildQueued","Usage":"Transient data drive","Type":"NVME",)"
                          R"("MediaType":"HDD","Slot":8,"Health":"OK","SASAddress00":"W","TransferSpeed":1200,)"
                          R"("NegoTransferSpeed":600,"Activity":"Rebuilding","Sed":"true","Secured":"false",)"
                          R"("Location":"CN0:1:8","Temperature":65,"PowerOnHours":11,"RatedEndurancePercent":12,)"
                          R"("EstimatedLifetime":"soon","GuardedArrays":[0,2],"Layout":[{"@Nr":0,"Name":"First"}]})"));
}

TEST_F(Json, ALayoutNamesOnlyTheMembersOfItsOwnArrayOnItsOwnAdapter)
{
    // No port has this connector index, so the drive gets no full entry under a port. The layouts
    // go by the array and must name it nevertheless.
    Add(model.m_PhysicalDrives, "Member", 7, 2).m_ConnectorIndex = 0xFFFF;
    Add(model.m_PhysicalDrives, "Neighbour", 8, 3);
    // Same number and same array as the member, but on adapter 1. Only a comparison of the adapter
    // keeps it out, and the same goes for the logical drive below.
    Add(model.m_PhysicalDrives, "Foreign", 7, 2, 1);
    Add(model.m_LogicalDrives, "Foreign", 1, 2, 1);
    auto& volume = Add(model.m_LogicalDrives, "Volume", 1, 2);
    volume.m_SizeMB = 100;
    volume.m_ArrayName = "C";
    volume.m_RAIDLevel = VAL_RAID10_TRIPLE;
    volume.m_HealthValue = VAL_WARNING;
    volume.m_Secured = true;
    volume.m_SurfaceScanStatus = {VAL_NOT_STARTED, VAL_USES_PARITY};
    volume.m_BlockSizeValue = VAL_4K;
    volume.m_StripSize = VAL_512K;
    volume.m_Status = VAL_PARTIALLY_DEGRADED;
    volume.m_AcceleratorValue = VAL_IO_BYPASS;
    auto& array = Add(model.m_Arrays, "C");
    array.m_Number = 2;
    // Bytes become whole megabytes, rounded down: 3'145'728 is exactly 3 * 1'048'576, and the free
    // space is one byte short of a megabyte, so it is shown as 0.
    array.m_Sizes = {.total_bytes = 3'145'728, .free_bytes = 1'048'575};
    array.m_DriveCounts.data = 6;
    array.m_LogicalDriveCount = 1;
    array.m_Status = VAL_DEGRADED;
    array.m_HealthValue = VAL_OK;
    array.m_HealthRollupValue = VAL_CRITICAL;
    array.m_BlockSize = 512;
    array.m_SpareTypeValue = VAL_AUTOREPLACE;

    // One of the lines needs the delimiter x, because "512 (KB)" contains the two characters that
    // would end a plain raw string.
    EXPECT_THAT(Text(),
                HasSubstr(R"("LogicalDrive":[{"@Nr":1,"LogDriveNumber":1,"Name":"Volume","LogicalSize":100,)"
                          R"("PhysicalSize":100,"ArrayName":"C","ArrayNumber":2,"RAIDLevel":"RAID-10T",)"
                          R"("Health":"Warning","Secured":"true","SurfaceScanStatus":["Not started","Uses parity"],)"
                          R"x("BlockSize":"4K","Stripesize":"512 (KB)","Status":"Partially Degraded",)x"
                          R"("Activity":"Idle","Accelerator":"IO Bypass",)"
                          R"("Layout":{"Container":{"@Nr":0,"PhysicalDrive":[{"@Nr":7,"Name":"Member"}]}}}],)"
                          R"("Array":[{"@Nr":2,"FreeCapacity":0,"Name":"C","NumberOfPds":6,"NumberOfLds":1,"Size":3,)"
                          R"("Status":"Degraded","Health":"OK","HealthRollup":"Critical","BlockSize":"512B",)"
                          R"("SpareType":"Autoreplace","Layout":{"Container":{"@Nr":0,)"
                          R"("PhysicalDrive":[{"@Nr":7,"Name":"Member"}],)"
                          R"("LogicalDrive":[{"@Nr":1,"Name":"Volume"}]}}}],"BBU")"));
    EXPECT_THAT(Text(), Not(HasSubstr("Foreign")));
    // A full drive entry has PortNumber right after the name, so this finds such entries but not
    // the short ones in the layouts.
    EXPECT_THAT(Text(), Not(HasSubstr(R"("Member","PortNumber")")));
}

TEST_F(Json, ALogicalDriveWithoutAnArrayHasNothingToDoWithUnassignedDrives)
{
    // Drive and volume hold the same invalid number, so a plain comparison would pair them. That
    // number must be treated as no array, and both layouts stay empty.
    Add(model.m_PhysicalDrives, "Unassigned", 0, kInvalidArrayNumber);
    // Neither value has a text in the scan status, so the member is left out: below, Activity
    // comes right after Secured.
    Add(model.m_LogicalDrives, "Orphan", 0, kInvalidArrayNumber).m_SurfaceScanStatus = {VAL_COMPLETE, VAL_RAID5};

    EXPECT_THAT(Text(), HasSubstr(R"("Layout":[]})"));
    EXPECT_THAT(Text(), HasSubstr(R"("RAIDLevel":"UNKNOWN","Secured":"false","Activity":"Idle","Accelerator":"None",)"
                                  R"("Layout":{"Container":{"@Nr":0,"PhysicalDrive":[]}}})"));
}

TEST_F(Json, EachActivityComesWithItsOwnProgress)
{
    auto& volume = Add(model.m_LogicalDrives, "Volume", 0, 0);
    // Three different values show which field a progress is read from. The two rebuilds share the
    // first, the two migrations the second, and the last two activities the third.
    volume.m_RebuildProgress = 10;
    volume.m_TransformationProgress = 20;
    volume.m_ParityInitProgress = 30;
    const std::pair<_PROPERTY_VALUE, std::string> cases[] = {
        {VAL_REBUILDING, R"("Rebuilding","RebuildProgress":10)"},
        {VAL_REBUILDING_SMART, R"("Rebuilding SMART","RebuildSmartProgress":10)"},
        {VAL_MIGRATING, R"("Migrating","MigratingProgress":20)"},
        {VAL_MIGRATING_SMART, R"("Migrating SMART","MigratingSmartProgress":20)"},
        {VAL_RPI_IN_PROGRESS, R"("RPI","RPIProgress":30)"},
        {VAL_PARITY_INIT_IN_PROGRESS, R"("Initialization","InitProgress":30)"},
    };
    for (const auto& [activity, expected] : cases) {
        volume.m_Activity = activity;
        // Accelerator must follow at once, so no second progress can stand beside the right one.
        EXPECT_THAT(Text(), HasSubstr(R"("Activity":)" + expected + R"(,"Accelerator")"));
    }
}

TEST_F(Json, TheFirstEnclosureOfAPortListsAllItsDrives)
{
    // The drive's own enclosure number is left unset, so it is the port that brings drive and
    // enclosure together. Both enclosures are on that port, and listing the drive under each would
    // show it twice.
    Add(model.m_PhysicalDrives, "Disk", 0, 0);
    for (const char* name : {"First", "Second"}) {
        auto& enclosure = Add(model.m_Enclosures, name);
        enclosure.m_Number = 16;
        enclosure.m_PortNumber = 0;
        enclosure.m_Status = VAL_FAILED;
        enclosure.m_FirmwareVersion = "F";
        enclosure.m_Model = "M";
    }
    // Has no port number, so the port's list must end after "Second".
    Add(model.m_Enclosures, "Portless");

    EXPECT_THAT(Text(), HasSubstr(R"("Port":[{"Enclosure":[{"EnclosureNumber":16,"PortNumber":0,"Name":"First",)"
                                  R"("Status":"Failed","HardwareVersion":"F","Product":"M",)"
                                  R"("PhysicalDrive":[{"@Nr":0,"Name":"Disk",)"));
    EXPECT_THAT(Text(), HasSubstr(R"("Name":"Second","Status":"Failed","HardwareVersion":"F","Product":"M",)"
                                  R"("PhysicalDrive":[]}],"@Nr":0,"SASAddress":"","ExternalConnector":false,)"));
}

TEST_F(Json, ABatteryStandsUnderItsAdapterAndMayFreeze)
{
    // Comes first in the list but belongs to adapter 1, so taking the first battery without
    // comparing the adapter would be noticed.
    Add(model.m_BBUs, "Foreign", 1);
    auto& battery = Add(model.m_BBUs, "Battery");
    battery.m_Number = 0;
    battery.m_TypeText = "FBU";
    battery.m_Temperature = -5;
    // 0.5 is exact in single precision and 5.4 is not, so widened to double it reads
    // 5.400000095367432. The design voltage is a whole number, yet written as 10.0.
    battery.m_Current = 0.5F;
    battery.m_Voltage = 5.4F;
    battery.m_DesignVoltage = 10;
    battery.m_Status = VAL_CHARGING;

    // Hosts read the temperature as an unsigned 64-bit number: below zero it is the two's complement.
    EXPECT_THAT(Text(), HasSubstr(R"("BBU":[{"@Nr":0,"Name":"Battery","Type":"FBU","Temperature":18446744073709551611,)"
                                  R"("Current":0.5,)"
                                  R"("Voltage":5.400000095367432,"DesignedVoltage":10.0,"BBUStatus":"Charging"}]}])"));
}

}  // namespace
}  // namespace ESXI_Vaduderez
