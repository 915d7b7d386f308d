/*
 * Checks what the controller getters report about identity, firmware, sensors, boot volumes and
 * attached devices, against replies whose bytes the tests choose. A test patches the simulated
 * controller's reply to a BMIC command at given byte offsets and then calls getters on the shared
 * handle cda, so the patch has to come before the getter it concerns. Text getters are read
 * through Text, lists through All, and logged messages through a DebugLog that Take empties
 * between steps. The last suite builds arrays instead of patching bytes and runs on both
 * controller kinds.
 */
#include "literal_replies.h"
#include "storagecore/controller.h"
#include "syscore/memory.h"

namespace {

using ::testing::_;
using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using enum SA_BOOT_PRECEDENCE;
using enum SA_BOOT_DEVICE_TYPE;

// Starts with a modern controller. A test for the older kind calls Open again at its beginning,
// which puts another controller behind cda.
class ControllerIdentity : public LiteralRepliesTest {
protected:
    void SetUp() override { Open(Configured(sim::Kind::kModern)); }

    // Takes a plain number, so a test can also ask for a selector such as 7, which answers 0.
    std::uint32_t Pci(std::uint8_t which) const { return SA_GetControllerPCIValue(cda, SA_PCI_VALUE{which}); }
};

// Text fields have a fixed width and need not contain a terminator. The vendor loses the blanks on
// both sides, while the serial number keeps its leading one.
TEST_F(ControllerIdentity, TextsAreTrimmedAndEndWithTheirField)
{
    // The 24 bytes at 200 are two adjoining fields: 8 for the vendor and 16 for the product. The
    // time stamp fills 244 to 267 completely and a nonzero byte follows at 268, so a getter that
    // looked for a terminator would run on into the next field. The firmware version likewise
    // fills its 32 bytes from 325.
    Also(Bmic::kIdentifyController, {{40, Ascii("C")},
                                     {556, {255}},
                                     {200, Ascii(" VENDOR H 1             ")},
                                     {244, Ascii("123456789012345678901234")},
                                     {268, {1}},
                                     {389, Ascii("Family")},
                                     {325, Ascii(std::string(32, '1'))},
                                     {455, Ascii("2.0         ")}});
    // The serial number stops at 0x80, the first byte outside ASCII, so "tail" must not appear in
    // it.
    Also(Bmic::kSenseSubsystemParameters, {{36, {0x50, 1, 2, 3, 4, 5, 6, 0xAB}},
                                           {44, Ascii(" SN 1\x80tail")},
                                           {704, {0xB1, 0x06, 0, 0}},
                                           {1712, Ascii(std::string(32, 'd'))}});

    EXPECT_EQ(Text(SA_GetControllerVendorID), "VENDOR");
    EXPECT_EQ(Text(SA_GetControllerProductID), "H 1");
    EXPECT_EQ(Text(SA_GetControllerFamilyID), "Family");
    EXPECT_EQ(Text(SA_GetControllerHardwareRevision), "C");
    EXPECT_EQ(Text(SA_GetControllerHardwareMinorRevision), "255");
    EXPECT_EQ(Text(SA_GetControllerFirmwareCompileTimeStamp), "123456789012345678901234");
    EXPECT_EQ(Text(SA_GetControllerFirmwareVersion), std::string(32, '1'));
    EXPECT_EQ(Text(SA_GetControllerPendingFirmwareVersion), "2.0");
    EXPECT_EQ(Text(SA_GetControllerSerialNumber), " SN 1");
    EXPECT_EQ(Text(SA_GetControllerWWN), "50010203040506AB");
    // The raw value is the same eight bytes read as a little-endian number: 0x50 comes first in
    // the reply and ends up lowest, while the text shows the bytes in reply order.
    EXPECT_EQ(SA_GetControllerRawWWN(cda), 0xAB06050403020150U);
    EXPECT_EQ(Text(SA_GetControllerDriverVersion), std::string(32, 'd'));
    // One byte more than the 16 of the product field, for the terminator.
    char product[17];
    EXPECT_EQ(SA_GetControllerAdapterType(cda, product, sizeof product), SA_ADAPTER_TYPE::kHba);

    // Bytes 704 and 705 decide whether the driver version at 1712 is present. 0x06B1 is 1713, just
    // past the start of the text, and the text is read; 0x06B0 is 1712, and the result is empty.
    Also(Bmic::kSenseSubsystemParameters, {{704, {0xB0, 0x06}}});
    // The hardware revision has to be a capital letter; a small c gives an empty text.
    Also(Bmic::kIdentifyController, {{40, Ascii("c")}});
    EXPECT_EQ(Text(SA_GetControllerDriverVersion), "");
    EXPECT_EQ(Text(SA_GetControllerHardwareRevision), "");
}

// Neighbouring fields get different values, so a getter that reads a wrong offset or width returns
// a wrong number. Multi-byte values are little-endian: {1, 2} at 143 is a memory size of 0x201.
TEST_F(ControllerIdentity, NumbersComeFromTheirOwnBytes)
{
    Also(Bmic::kIdentifyController, {{133, {0x0A, 0x01}},
                                     {143, {1, 2}},
                                     {184, {0x08}},
                                     {188, {0xFF}},
                                     {224, {9, 0, 0, 1}},
                                     {268, {0xFE}},
                                     {290, {3, 8}},
                                     {357, {1, 0, 0, 0, 2, 0, 0, 0}},
                                     {369, {1, 2, 3, 4, 5, 0, 0, 0, 16, 0, 0, 0}},
                                     {487, {7, 0, 0, 0, 8, 0, 0, 0}}});
    Also(Bmic::kSenseSubsystemParameters, {{209, {6}}});
    Also(Bmic::kSenseCache, {{38, {0, 4}}, {218, {24, 0}}}, {.index = 0});

    EXPECT_EQ(_SA_GetControllerAdditionalError(cda), 0x35);
    EXPECT_EQ(_SA_GetControllerLastLockupCode(cda), 0x1000009U);
    EXPECT_EQ(SA_GetControllerMemorySizeMB(cda), 0x201);
    EXPECT_EQ(SA_GetControllerNVRAMErrors(cda), 2);
    EXPECT_EQ(SA_GetControllerPlatformNVRAMRevision(cda), 6);
    EXPECT_EQ(SA_GetControllerSpinupParameter(cda, SA_SPINUP_PARAMETER::kFirst), 1U);
    EXPECT_EQ(SA_GetControllerSpinupParameter(cda, SA_SPINUP_PARAMETER::kSecond), 2U);
    EXPECT_EQ(SA_GetControllerPendingFirmwareComparisonStamp(cda), 7U);
    EXPECT_EQ(SA_GetControllerFirmwareComparisonStamp(cda), 8U);
    // Selectors 2 to 4 are the three 32-bit numbers from 369 on, and 5 and 6 are the bytes 3 and 8
    // at 290, which also determine the negotiated speed below.
    EXPECT_THAT((std::array{Pci(1), Pci(2), Pci(3), Pci(4), Pci(5), Pci(6), Pci(7)}),
                ElementsAre(0x9005028F, 0x04030201, 5, 16, 3, 8, 0));
    // Generation 3 carries 985 MB/s per lane, and 8 lanes make 7880.
    EXPECT_EQ(SA_GetPCIeNegotiatedSpeed(cda), 7880U);
    EXPECT_EQ(SA_GetControllerTotalCacheSize(cda), 1024);
    // The total is 0x0400, or 1024, and the 24 at offset 218 is taken off it.
    EXPECT_EQ(SA_GetControllerBatteryBackedCacheSize(cda), 1000);
    EXPECT_EQ(SA_GetControllerFlashSizeMB(cda), 32);
    EXPECT_EQ(SA_GetControllerFirmwareBuildNumber(cda), 0);
    EXPECT_EQ(Text(SA_GetControllerPCILocation), "0:96:0.0");

    // Generation 5 is not in the speed table, so the answer is 0 and not an estimate.
    Also(Bmic::kIdentifyController, {{290, {5}}});
    EXPECT_EQ(SA_GetPCIeNegotiatedSpeed(cda), 0U);
}

// Fields that lie past the part an old controller reports must not be read, even if the bytes
// there hold something.
TEST_F(ControllerIdentity, AnOldControllerHasOnlyTheShortFields)
{
    Open(Configured(sim::Kind::kLegacy));
    // "6.647.0 " is two 4-byte versions side by side, the running "6.64" and the pending "7.0 ".
    // After the slot number 31 at 189, the bytes 3 and 1 form the build number 0x103. The 0xEE
    // filler covers the later fields, so reading one of them would give a visible value instead of
    // an empty text or 0.
    Also(Bmic::kIdentifyController,
         {{5, Ascii("6.647.0 ")}, {189, {31, 3, 1}}, {357, sim::Bytes(140, 0xEE)}, {365, {0, 0}}});
    EXPECT_EQ(Text(SA_GetControllerFirmwareVersion), "6.64");
    EXPECT_EQ(Text(SA_GetControllerPendingFirmwareVersion), "7.0");
    EXPECT_EQ(SA_GetControllerFirmwareBuildNumber(cda), 0x103);
    EXPECT_EQ(Text(SA_GetControllerSlotNumber), "31");
    EXPECT_EQ(Text(SA_GetControllerFamilyID), "");
    EXPECT_THAT(Text(SA_GetControllerHardwareMinorRevision), StartsWith("###"));
    EXPECT_EQ(SA_GetControllerFirmwareComparisonStamp(cda), 0U);
    EXPECT_EQ(SA_GetControllerFlashSizeMB(cda), 0);

    // Created only here, so that the exact list below holds the messages of the next two calls and
    // nothing from the getters above.
    support::DebugLog log;
    EXPECT_EQ(Pci(1), 0U);
    EXPECT_EQ(SA_GetControllerSpinupParameter(cda, SA_SPINUP_PARAMETER::kFirst), 0U);
    EXPECT_THAT(log.Take(),
                ElementsAre(HasSubstr("dwFixedStructureLength > 365' failed: Ctrl does not report PCI vendor/"),
                            HasSubstr("Spinup params are not published")));

    Also(Bmic::kIdentifyController, {{186, {0x00, 0x04}}});  // not extended; software RAID
    EXPECT_EQ(Text(SA_GetControllerSlotNumber), "0b");
    // 0xFE differs from the 0xFF that is returned when the controller does not answer at all.
    EXPECT_EQ(SA_GetControllerNVRAMErrors(cda), 0xFE);
}

// The slot number at 453 has 16 bits, so 255 is an ordinary slot and only 0xFFFF stands for
// unknown. Testing just the low byte would lose slot 255.
TEST_F(ControllerIdentity, TheLongSlotNumberHasItsOwnUnknownValue)
{
    Reply(Bmic::kIdentifyController, {{453, {0xFF, 0x00}}});
    EXPECT_EQ(Text(SA_GetControllerSlotNumber), "255");
    Reply(Bmic::kIdentifyController, {{453, {0xFF, 0xFF}}});
    EXPECT_EQ(Text(SA_GetControllerSlotNumber), "UNKNOWN");
}

// When the controller answers 0xFFFF, the slot can come from records in the device descriptor with
// which the handle was opened.
TEST_F(ControllerIdentity, TheHostNamesASlotThatTheControllerDoesNotKnow)
{
    Reply(Bmic::kIdentifyController, {{453, {0xFF, 0xFF}}});
    // Copies a real descriptor, appends the records and opens the handle again with the result.
    // The first byte of a descriptor is its total size and has to be updated, or the new records
    // would lie beyond its end; the sum must therefore stay below 256. The slot is read inside the
    // lambda, while the copy still exists.
    const auto slot_with = [this](const sim::Bytes& records) {
        const syscore::OwnedDescriptorList found(SC_CreateControllerDescriptorList());
        const auto* plain = reinterpret_cast<const std::uint8_t*>(*found.begin());
        sim::Bytes descriptor(plain, plain + SC_GetDeviceDescriptorSize(*found.begin()));
        descriptor.insert(descriptor.end(), records.begin(), records.end());
        descriptor.front() = static_cast<std::uint8_t>(descriptor.size());
        SA_UnInitializeCDA(cda);
        SA_InitializeCDA(cda, reinterpret_cast<const DeviceDescriptor*>(descriptor.data()));
        return Text(SA_GetControllerSlotNumber);
    };
    // A record is an id, a 16-bit length and the data. Record 67 holds the slot as a 32-bit 4, but
    // it counts only together with an 'S' in record 66: another letter there, or no record 67,
    // leaves the slot unknown.
    EXPECT_EQ(slot_with({66, 1, 0, 'S', 67, 4, 0, 4, 0, 0, 0}), "4");
    EXPECT_EQ(slot_with({66, 1, 0, 'X', 67, 4, 0, 4, 0, 0, 0}), "UNKNOWN");
    EXPECT_EQ(slot_with({66, 1, 0, 'S'}), "UNKNOWN");
}

// A getter that lacks room for the terminator must not hand out a shortened text. It clears the
// whole buffer, logs one message and still returns the caller's pointer.
TEST_F(ControllerIdentity, ABufferOneByteShortIsLoggedAndLeftEmpty)
{
    // The sizes are those of the longest text without its terminator, such as 3 for "255", 16 for
    // the hexadecimal WWN and 7 for "UNKNOWN".
    const std::pair<char* (*)(PCDA, char*, std::size_t), std::size_t> getters[] = {
        {SA_GetControllerVendorID, 8},
        {SA_GetControllerProductID, 16},
        {SA_GetControllerFamilyID, 32},
        {SA_GetControllerSerialNumber, 32},
        {SA_GetControllerWWN, 16},
        {SA_GetControllerFirmwareVersion, 32},
        {SA_GetControllerHardwareRevision, 1},
        {SA_GetControllerHardwareMinorRevision, 3},
        {SA_GetControllerDriverVersion, 32},
        {SA_GetControllerFirmwareCompileTimeStamp, 24},
        {SA_GetControllerPCILocation, 16},
        {SA_GetControllerSlotNumber, 7},
    };
    support::DebugLog log;
    for (const auto& [getter, size] : getters) {
        std::vector<char> buffer(size, '#');
        EXPECT_EQ(getter(cda, buffer.data(), size), buffer.data());
        EXPECT_THAT(buffer, Each('\0'));
        EXPECT_THAT(log.Take(), ElementsAre(AllOf(StartsWith("SA_GetController"), HasSubstr("not large enough"))));

        // The size is sufficient this time, so the null pointer is the only thing left to complain
        // about.
        EXPECT_EQ(getter(cda, nullptr, size + 1), nullptr);
        EXPECT_THAT(log.Take(), ElementsAre(HasSubstr("NULL")));
    }
}

// Failing the commands is not enough, because the handle may still hold earlier replies;
// initializing it again makes it ask the silent controller.
TEST_F(ControllerIdentity, ASilentControllerGivesTheUnavailableValues)
{
    controller.Fail(sim::kAnyCommand);
    SA_ReInitializeCDA(cda);
    EXPECT_EQ(Text(SA_GetControllerProductID), "");
    EXPECT_EQ(Text(SA_GetControllerFirmwareVersion), "");
    EXPECT_EQ(Text(SA_GetControllerSerialNumber), "");
    EXPECT_EQ(Text(SA_GetControllerSlotNumber), "UNKNOWN");
    EXPECT_EQ(SA_GetControllerNVRAMErrors(cda), 0xFF);
    EXPECT_EQ(SA_GetControllerPlatformNVRAMRevision(cda), 0xFF);
    EXPECT_EQ(SA_GetControllerFlashSizeMB(cda), 0);
    EXPECT_EQ(SA_GetControllerLogicalDriveCounts(cda), 0U);
    EXPECT_EQ(SA_GetControllerPhysicalDeviceCount(cda), 0);
    EXPECT_EQ(SA_PhysicalDeviceType(cda, 0), SA_PHYSICAL_DEVICE_TYPE::kNoSuchDevice);
    EXPECT_EQ(SA_GetControllerTemperatureSensorCount(cda), 0U);
}

// The return type of the OEM getter depends on the id it reports: a decoded structure for id 0,
// otherwise the raw 256 bytes. A caller must look at the id before using the pointer, and owns the
// memory in both cases.
TEST_F(ControllerIdentity, ManufacturingDataIsDecodedOnlyWithoutAnOemId)
{
    // The fields are 8, 15, 15, 12, 1 and 15 bytes wide, which places the X at offset 66, the
    // first byte after the decoded part.
    Also(Bmic::kSenseManufacturingData,
         {{0, Ascii("1_______first__________second_________2___________3part___________X")}});
    _SA_MANUFACTURING_DATA data;
    ASSERT_TRUE(SA_GetControllerManufacturingData(cda, &data));
    EXPECT_THAT((std::array{data.first_code[0], data.second_code[0], data.third_code}), ElementsAre('1', '2', '3'));
    EXPECT_STREQ(data.first_text.data(), "first__________");
    EXPECT_STREQ(data.second_text.data(), "second_________");
    EXPECT_STREQ(data.part_number.data(), "part___________");

    // Both start at 9 so that the zeros expected below must have been written by the call.
    std::uint8_t oem = 9;
    std::uint8_t format = 9;
    const syscore::Owned<_SA_MANUFACTURING_DATA> decoded(
        static_cast<_SA_MANUFACTURING_DATA*>(SA_GetControllerOEMManufacturingData(cda, &oem, &format)));
    ASSERT_TRUE(decoded);
    EXPECT_THAT((std::array{oem, format, decoded->third_code}), ElementsAre(0, 0, '3'));

    // Byte 206 of the features is the OEM id. With id 2 the decoding getter refuses, and the
    // format is the first raw byte, '1'.
    OnlyFeatures({{206, {2}}});
    EXPECT_FALSE(SA_GetControllerManufacturingData(cda, &data));
    const syscore::OwnedArray raw(static_cast<std::uint8_t*>(SA_GetControllerOEMManufacturingData(cda, &oem, &format)),
                                  256);
    ASSERT_TRUE(raw);
    EXPECT_THAT((std::array{oem, format, raw[66], raw[255]}), ElementsAre(2, '1', 'X', _));
}

// The list omits invalid sensors, but the count and the indexes of the single-value getters still
// include them. With 0xFF at byte 12 sensor 0 is invalid, so list entry 0 is the controller's
// sensor 1.
TEST_F(ControllerIdentity, SensorsAreReadAfreshAndInvalidOnesLeftOut)
{
    controller.Edit([](sim::Controller& state) { state.sensors.resize(3); });
    Also(Bmic::kSenseSensors, {{12, {0xFF}},
                               {59, {4}},
                               {63, {50, 0, 0, 0}},
                               {69, {7}},
                               {74, {60, 0, 0, 0}},
                               {82, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}}});
    std::uint32_t count = 0;
    _SA_TEMPERATURE_SENSOR_INFO* sensors = SA_GetControllerTemperatureSensorsInfo(cda, &count);
    ASSERT_EQ(count, 2U);
    EXPECT_THAT(sensors[0], ::testing::FieldsAre(50, 60, 7, ElementsAre(1, 2, 3), 4));
    // The caller owns the list and gives it back through this function.
    SA_DestroyControllerTemperatureSensorsInfo(sensors);

    EXPECT_EQ(SA_GetControllerTemperatureSensorCount(cda), 3U);
    EXPECT_EQ(SA_GetControllerTemperatureSensorInfo(cda, 1, SA_SENSOR_VALUE::kLocation), 7U);
    EXPECT_EQ(SA_GetControllerTemperatureSensorInfo(cda, 1, SA_SENSOR_VALUE::kReading), 50U);
    EXPECT_EQ(SA_GetControllerTemperatureSensorInfo(cda, 1, SA_SENSOR_VALUE::kMaxReading), 60U);

    support::DebugLog log;
    // Changes the reply without a rescan. Sensor 1 then reads as 0 and only the invalid sensor 0
    // is left, which shows that earlier readings were not reused.
    controller.Overwrite(Bmic::kSenseSensors, 0, {1});
    EXPECT_EQ(SA_GetControllerTemperatureSensorReading(cda, 1), 0U);
    EXPECT_EQ(SA_GetControllerTemperatureSensorsInfo(cda, &count), nullptr);
    EXPECT_THAT(log.Take(), ElementsAre(HasSubstr("No valid controller temp sensors found")));
}

// The controller stores 16-byte ids, at 156 for the primary and 172 for the secondary volume. The
// number is found by searching the devices of the requested type, so the same id gives 0xFFFF for
// the other types.
TEST_F(ControllerIdentity, TheBootVolumeIsFoundByItsId)
{
    const sim::UniqueId id = controller.LogicalDrives().at(0).id;
    controller.Edit([](sim::Controller& state) { state.remote_volumes = {1, 0x2222222222222222}; });
    Also(Bmic::kSenseControllerParameters, {{156, {id.begin(), id.end()}}, {172, sim::Bytes(8, 0x22)}});

    EXPECT_EQ(Text(SA_GetControllerBootVolumeID, kSecondary), "22222222222222220000000000000000");
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kPrimary, kLogicalDrive), 0);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kPrimary, kPhysicalDrive), 0xFFFF);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kSecondary, kLogicalDrive), 0xFFFF);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kSecondary, kRemoteVolume), 1);
}

// With the identify command refused, the drive has no id, and no boot volume is set either.
// Comparing two missing ids as equal would report drive 0.
TEST_F(ControllerIdentity, NoBootVolumeDoesNotMatchADriveWithoutAnId)
{
    Also(Bmic::kIdentifyController, {{187, {0}}});
    Refuse(Bmic::kIdentifyLogicalDrive);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kPrimary, kLogicalDrive), 0xFFFF);
}

// The reply itself says where the presence map starts. 0x03FF is byte 1023, where 0x80 sets bit 7,
// so device 7 is found and nothing after it; a start of 0 means that there is no map.
TEST_F(ControllerIdentity, APresenceMapIsNotFollowedOutOfTheReply)
{
    Reply(Bmic::kIdentifyController, {{166, {0xFF, 0x03}}, {1023, {0x80}}});
    EXPECT_THAT(All(SA_EnumerateControllerPhysicalDevices), ElementsAre(7));
    Reply(Bmic::kIdentifyController, {{166, {0, 0}}});
    EXPECT_THAT(All(SA_EnumerateControllerPhysicalDevices), ElementsAre());
}

using ControllerInventory = BothKindsTest;
INSTANTIATE_TEST_SUITE_P(, ControllerInventory, kBothKinds, KindName);

// Spares 5 and 6 serve two logical drives on the same disks but count once, and that pair of
// logical drives is one array. The uses add up: 2 unassigned, 4 data, 1 cache and 2 spare drives
// make 9, and the expander and the enclosure processor bring the devices to 11.
TEST_P(ControllerInventory, EverythingIsCountedByItsUse)
{
    sim::Controller built = WithDrives(9);
    sim::AddDevice(built, 20, sim::Expander());
    sim::AddDevice(built, 21, sim::EnclosureProcessor());
    sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}, 8160).spares = {5, 6};
    sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}, 8160).spares = {5, 6};
    sim::AddLogicalDrive(built, sim::Raid::k0, {2, 3});
    sim::AddLogicalDrive(built, sim::Raid::k0, {4}).is_lu_cache = true;
    Open(built);

    // The two kinds of connector are counted in separate bytes: 0x102 is 1 and 2, together 3.
    EXPECT_EQ(SA_GetControllerConnectorCounts(cda), IsModern() ? 0x102 : 0x002);
    EXPECT_EQ(SA_GetControllerTotalConnectorCount(cda), IsModern() ? 3 : 2);
    // Three data drives are counted in the low bits and the one cache from 0x1000 on.
    EXPECT_EQ(SA_GetControllerLogicalDriveCounts(cda), 0x1003U);
    EXPECT_THAT((std::array{SA_GetControllerDataArrayCount(cda), SA_GetControllerCacheArrayCount(cda),
                            SA_GetControllerOfflineArrayCount(cda), SA_GetControllerTotalArrayCount(cda),
                            SA_GetControllerArrayCount(cda, 2)}),
                ElementsAre(2, 1, 0, 3, 1));
    EXPECT_THAT((std::array{SA_GetControllerUnassignedPhysicalDriveCount(cda),
                            SA_GetControllerDataPhysicalDriveCount(cda), SA_GetControllerCachePhysicalDriveCount(cda),
                            SA_GetControllerSparePhysicalDriveCount(cda), SA_GetControllerHBAPhysicalDriveCount(cda),
                            SA_GetControllerTotalPhysicalDriveCount(cda), SA_GetControllerPhysicalDeviceCount(cda)}),
                ElementsAre(2, 4, 1, 2, 0, 9, 11));
    EXPECT_THAT(All(SA_EnumerateControllerPhysicalDevices), ElementsAre(20, 21));
    EXPECT_THAT(All(SA_EnumerateControllerAllPhysicalDevices), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 20, 21));

    using enum SA_PHYSICAL_DEVICE_TYPE;
    EXPECT_THAT((std::array{SA_PhysicalDeviceType(cda, 0), SA_PhysicalDeviceType(cda, 20),
                            SA_PhysicalDeviceType(cda, 21), SA_PhysicalDeviceType(cda, 384)}),
                ElementsAre(kDrive, kExpander, kEnclosureProcessor, kNoSuchDevice));
}

}  // namespace
