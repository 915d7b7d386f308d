/*
 * Checks what is read for a physical drive: identity texts and IDs, sizes, place, flags, sensor
 * readings, erase state, boot role and maker data. Most of it comes out of the identify reply, so
 * the fixture opens a modern controller with one hard disk and lets a test lay bytes over that
 * reply and rescan. Overlays stay in force, so later steps of a test build on earlier ones. Tests
 * for both controller kinds open their own controllers, and also cover the values returned for
 * drives that cannot be read.
 */
#include "storagecore/physical_drive.h"

#include "fixture.h"
#include "storagecore/enclosure.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/port.h"
#include "storagecore/sep.h"
#include "syscore/memory.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using enum SA_LOCATION_FORMAT;
using enum SA_PHYSICAL_DRIVE_SIZE_TYPE;

/// One hard disk, whose identify data a test overwrites byte by byte.
class PhysicalDrive : public StorageCoreTest {
protected:
    void SetUp() override { Open(support::ControllerWithDrives(sim::Kind::kModern, 1)); }

    // Touches drive 0 alone, so a test with a second drive can give that one other bytes. The
    // rescan is part of the step because identify data already read would otherwise be served
    // again.
    void Reports(std::size_t offset, Bytes bytes)
    {
        controller.Overwrite(Bmic::kIdentifyPhysicalDrive, offset, std::move(bytes), {.drive = 0});
        Rescan();
    }

    // Writes no terminator and no padding: a text shorter than its field leaves the field's
    // remaining bytes as they were, which is why tests spell out the blanks.
    void ReportsText(std::size_t offset, std::string_view text) { Reports(offset, Bytes(text.begin(), text.end())); }

    // The '#' filling makes bytes that the call left alone visible. Text is cut at the first null,
    // so a missing terminator would show up as trailing '#'; binary output comes back at its full
    // size, nulls included.
    std::string Wwid(std::size_t size, bool as_text) const
    {
        std::string buffer(size, '#');
        SA_GetPhysicalDriveWWID(cda, 0, buffer.data(), size, as_text);
        return as_text ? buffer.c_str() : buffer;
    }

    std::vector<int> Flags() const
    {
        _SA_PHYSICAL_DRIVE_FLAGS_INFO* flags = SA_GetPhysicalDriveFlagsInfo(cda, 0);
        std::vector<int> set;
        // Runs past 55, the highest flag the tests expect, so that a bit reported under a wrong,
        // higher number is caught as well.
        for (std::uint8_t flag = 0; flag < 70; ++flag) {
            if (SA_IsPhysicalDriveFlagSet(flags, flag)) set.push_back(flag);
        }
        SA_DestroyPhysicalDriveFlagsInfo(flags);
        return set;
    }
};

using PhysicalDrives = BothKindsTest;
INSTANTIATE_TEST_SUITE_P(, PhysicalDrives, kBothKinds, KindName);

TEST_P(PhysicalDrives, EveryKindHasItsInterfaceMediumAndSizes)
{
    // The top digit of info is the number of LUNs, the next-to-last is A for hard disks and 9 for
    // solid-state drives, and the last tells the interface. Configurable space is the total less
    // 65,536 logical blocks, whatever their size: 600,127,266,816 / 512 = 1,172,123,568, less
    // 65,536 = 1,172,058,032.
    const struct {
        sim::Device device;
        std::uint32_t info, rpm;
        std::uint64_t bytes, configurable_blocks, block, physical_block;
        const char* model;
    } kinds[] = {
        {sim::Hdd(), 0x10A1, 10'000, 600'127'266'816, 1'172'058'032, 512, 512, "SIMULA  HDD600S10K"},
        {sim::Hdd512e(), 0x10A2, 7'200, 4'000'787'030'016, 7'813'971'632, 512, 4096, "ATA     HDD4000A7E"},
        {sim::Hdd4k(), 0x10A1, 7'200, 2'000'398'934'016, 488'313'110, 4096, 4096, "SIMULA  HDD2000S7N"},
        {sim::Ssd(), 0x1092, 0, 480'103'981'056, 937'637'552, 512, 512, "ATA     SSD480A"},
        {sim::NvmeSsd(), 0x1094, 0, 960'197'124'096, 1'875'319'472, 512, 512, "SIMULA  SSD960N"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.model);
        Open(WithDrives(1, kind.device));
        EXPECT_EQ(Text(SA_GetPhysicalDriveModel, 0), kind.model);
        EXPECT_EQ(SA_GetPhysicalDriveBasicInfo(cda, 0), kind.info);
        EXPECT_EQ(SA_GetPhysicalDriveRotationalSpeed(cda, 0), kind.rpm);
        EXPECT_EQ(SA_GetPhysicalDriveSize(cda, 0, kTotalBytes), kind.bytes);
        EXPECT_EQ(SA_GetPhysicalDriveSize(cda, 0, kConfigurableBlocks), kind.configurable_blocks);
        EXPECT_EQ(SA_GetPhysicalDriveSize(cda, 0, kLogicalBlockSize), kind.block);
        EXPECT_EQ(SA_GetPhysicalDriveSize(cda, 0, kPhysicalBlockSize), kind.physical_block);
    }
}

TEST_P(PhysicalDrives, EachKnowsItsPlaceItsUsageAndItsArray)
{
    sim::Controller built = WithDrives(5);
    // Drive 4 is moved to connector 1, box 0, and keeps bay 5, one more than its number; hence
    // CN1:0:5. The expander has no bay, so its location ends after the box, and its number is
    // absent from the drive list.
    built.devices[4].paths = {{.connector = 1, .box = 0}};
    sim::AddDevice(built, 16, sim::Expander());
    sim::AddLogicalDrive(built, sim::Raid::k0, {0});
    sim::AddLogicalDrive(built, sim::Raid::k1, {1, 2}).spares = {3};
    Open(built);

    // A spare reports the array it serves, here 1 for drive 3. Drive 4 belongs to none and gets
    // 0xFFFF.
    EXPECT_THAT(All(SA_EnumerateControllerPhysicalDrives), ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(SA_GetPhysicalDriveUsageInfo(cda, 3), SA_PHYSICAL_DRIVE_USAGE::kDedicatedSpare);
    EXPECT_EQ(SA_GetPhysicalDriveArray(cda, 0), 0);
    EXPECT_EQ(SA_GetPhysicalDriveArray(cda, 3), 1);
    EXPECT_EQ(SA_GetPhysicalDriveArray(cda, 4), 0xFFFF);
    EXPECT_EQ(Text(SA_GetPhysicalDriveLocation, 2, kFull), "CN0:1:3");
    EXPECT_EQ(Text(SA_GetPhysicalDriveLocation, 4, kFull), "CN1:0:5");
    EXPECT_EQ(Text(SA_GetExpanderLocation, 16, kFull), "CN0:1");
    EXPECT_EQ(SA_GetPhysicalDriveConnectorIndex(cda, 2), 0);
    EXPECT_EQ(SA_GetPhysicalDriveConnectorIndex(cda, 4), 1);
}

TEST_P(PhysicalDrives, LunsAddUpAndKeepTheirOwnNames)
{
    sim::Device drive = sim::Hdd(5'000'000'000);
    drive.luns = 3;
    drive.wwid = 0x5000'0000'0000'00A0;
    Open(WithDrives(1, drive));
    // The LUNs are read in order with one identify command each. Letting the first pass and
    // failing one leaves LUN 0 and LUN 2 readable, provided no query has used up a command before
    // this line.
    controller.Fail(Bmic::kIdentifyPhysicalDrive, {.drive = 0, .skip = 1, .times = 1});  // LUN 1

    EXPECT_EQ(SA_GetPhysicalDriveBasicInfo(cda, 0), 0x30A1U);
    // Sums cover the two readable LUNs, though the drive still claims three. Each reserves 65,536
    // blocks of 512 bytes, so 2 x 33,554,432 = 67,108,864 bytes are taken from 5,120,000,000,000.
    // The block counts also exceed 32 bits.
    EXPECT_EQ(SA_GetPhysicalDriveSize(cda, 0, kTotalBlocks), 10'000'000'000U);
    EXPECT_EQ(SA_GetPhysicalDriveSize(cda, 0, kReservedBytes), 67'108'864U);
    EXPECT_EQ(SA_GetPhysicalDriveSize(cda, 0, kConfigurableBytes), 5'119'932'891'136U);

    _SA_PHYSICAL_DRIVE_LUN_INFO* info = nullptr;
    ASSERT_EQ(SA_GetPhysicalDriveLunInfo(cda, 0, &info), SA_GET_LUN_INFO::kSuccess);
    const syscore::Owned<_SA_PHYSICAL_DRIVE_LUN_INFO> owner(info);
    // The array is indexed by LUN number, not packed: with a count of 2 the entries in use are 0
    // and 2, and a loop up to the count would miss the last. Each LUN's ID is the drive's plus its
    // number, so A0 becomes A2.
    EXPECT_EQ(info->lun_count, 2);
    EXPECT_STREQ(info->luns[0].wwid_text, "50000000000000A0");
    EXPECT_EQ(info->luns[0].size_blocks, 5'000'000'000U);
    EXPECT_STREQ(info->luns[1].wwid_text, "");
    EXPECT_EQ(info->luns[2].lun, 2);
    EXPECT_STREQ(info->luns[2].unique_volume_id, "50000000000000A2");
    EXPECT_EQ(info->luns[2].size_bytes, 2'560'000'000'000U);

    // The failing call sets info to null, but the first block is not lost, because owner already
    // holds it and frees it at the end.
    const support::FailingAllocation no_memory(1);
    EXPECT_EQ(SA_GetPhysicalDriveLunInfo(cda, 0, &info), SA_GET_LUN_INFO::kOutOfMemory);
    EXPECT_EQ(info, nullptr);
}

TEST_P(PhysicalDrives, UnreadableDriveAndNumbersOutOfRangeGiveTheUnavailableValues)
{
    Open(WithDrives(1));
    controller.Fail(Bmic::kIdentifyPhysicalDrive);
    // Number 0 exists but cannot be read, 384 is the first number out of range and 0xFFFF the
    // largest possible; callers get the same answers for the three. Where 0 would be a valid
    // reading the value lies outside the range, such as 101 for a percentage. The status is that
    // of a failed drive, 0x107.
    for (const std::uint16_t number : sim::Numbers{0, 384, 0xFFFF}) {
        SCOPED_TRACE(number);
        _SA_PHYSICAL_DRIVE_LUN_INFO* luns = nullptr;
        EXPECT_EQ(Text(SA_GetPhysicalDriveSerialNumber, number), "");
        EXPECT_EQ(Text(SA_GetPhysicalDriveBootVolumeID, number), "");
        EXPECT_EQ(Text(SA_GetPhysicalDriveLocation, number, kFull), "");
        EXPECT_EQ(SA_GetPhysicalDriveBasicInfo(cda, number), 0U);
        EXPECT_EQ(SA_GetPhysicalDriveSize(cda, number, kTotalBytes), 0U);
        EXPECT_EQ(SA_GetPhysicalDriveFlagsInfo(cda, number), nullptr);
        EXPECT_EQ(SA_GetPhysicalDriveLunInfo(cda, number, &luns), SA_GET_LUN_INFO::kNoSuchDrive);
        EXPECT_EQ(SA_GetPhysicalDriveTemperatureInfo(cda, number), 0U);
        EXPECT_EQ(SA_GetPhysicalDriveTemperatureThreshold(cda, number), 0xFF);
        EXPECT_EQ(SA_GetPhysicalDriveUtilization(cda, number), 0xFFFF);
        EXPECT_EQ(SA_GetPhysicalDriveSanitizeLock(cda, number), 3);
        EXPECT_EQ(SA_GetPhysicalDriveEraseInfo(cda, number), 0U);
        EXPECT_EQ(SA_GetPhysicalDriveEraseProgressLive(cda, number), 101);
        EXPECT_EQ(SA_GetConnectorIndexOfPhysicalDrive(cda, number), 0xFFFF);
        EXPECT_EQ(SA_GetPhysicalDeviceStorageEnclosureNumber(cda, number), 0xFFFFFFFF);
        EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, number), 0x107U);
    }
    EXPECT_EQ(SA_GetPhysicalDriveDescriptor(cda, 384), nullptr);
}

TEST_F(PhysicalDrive, LargestControllerEnumeratesWhole)
{
    Open(sim::LargestController());
    const sim::Numbers drives = All(SA_EnumerateControllerPhysicalDrives);
    // Eight enclosures take 48 numbers each: 46 drives, then an expander, then a SEP. That makes 8
    // x 46 = 368 drives and fills the numbers 0 to 383.
    ASSERT_EQ(drives.size(), 368U);
    EXPECT_THAT(All(SA_EnumerateControllerExpanders), ElementsAre(46, 94, 142, 190, 238, 286, 334, 382));
    EXPECT_THAT(All(SA_EnumerateControllerSEPs), ElementsAre(47, 95, 143, 191, 239, 287, 335, 383));
    EXPECT_EQ(All(SA_EnumerateControllerLogicalDrives).size(), 64U);

    sim::Numbers in_enclosures;
    for (const std::uint16_t enclosure : All(SA_EnumerateControllerStorageEnclosures)) {
        std::ranges::copy(All(SA_EnumerateStorageEnclosurePhysicalDrives, enclosure), back_inserter(in_enclosures));
    }
    // Going through the enclosures in order must give the same drives in the same order, with none
    // missing and none listed twice.
    EXPECT_EQ(in_enclosures, drives);
    for (const std::uint16_t drive : drives) EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, drive), 0U) << drive;

    EXPECT_EQ(Text(SA_GetPhysicalDriveSerialNumber, 300), "SIMC0096D0300");
    // 300 = 6 x 48 + 12, so it is the thirteenth drive of its enclosure and sits in bay 13.
    EXPECT_EQ(Text(SA_GetPhysicalDriveLocation, 300, kFull), "CN0:3:13");
    EXPECT_EQ(SA_GetPhysicalDriveArray(cda, 300), 25);
    // One identify command per device number, in spite of the many queries above: replies are
    // reused, not read again. This has to stay the last check to cover them.
    EXPECT_EQ(controller.Count(Bmic::kIdentifyPhysicalDrive), 384U);
}

TEST_F(PhysicalDrive, TextsAreTrimmedFromTheirFields)
{
    // The first 8 of the 48 bytes are the vendor and the other 40 the product. Blanks go only from
    // the ends, so the model keeps those between the two parts. A text that fills its field, like
    // the firmware version, has no terminator to rely on.
    ReportsText(2560, " MAKER   A product name that fills all its room!");
    ReportsText(52, "  SN 1                                  ");
    ReportsText(92, "FW345678");
    ReportsText(1764, " FW1    ");
    EXPECT_EQ(Text(SA_GetPhysicalDriveModel, 0), "MAKER   A product name that fills all its room!");
    EXPECT_EQ(Text(SA_GetPhysicalDriveVendorID, 0), "MAKER");
    EXPECT_EQ(Text(SA_GetPhysicalDriveProductID, 0), "A product name that fills all its room!");
    EXPECT_EQ(Text(SA_GetPhysicalDriveSerialNumber, 0), "SN 1");
    EXPECT_EQ(Text(SA_GetPhysicalDriveFirmwareVersion, 0), "FW345678");
    EXPECT_EQ(Text(SA_GetPhysicalDriveMinFirmwareVersion, 0), "FW1");

    support::DebugLog log;
    // Eight characters need nine bytes. A buffer that is too small is emptied instead of getting a
    // shortened version, and "dirty" proves that it was written to.
    char small[8] = "dirty";
    EXPECT_STREQ(SA_GetPhysicalDriveFirmwareVersion(cda, 0, small, sizeof small), "");
    EXPECT_EQ(SA_GetPhysicalDriveModel(cda, 0, nullptr, 49), nullptr);
    EXPECT_THAT(log.Take(),
                ElementsAre(HasSubstr("identify_physical_drive_buffer.sDriveFirmwareRevision)' failed: Destination "
                                      "for pd fw version not large enough\n"),
                            ::testing::MatchesRegex("SA_GetPhysicalDriveModel:[0-9]+: Assertion 'drive_model_buffer "
                                                    "!= NULL' failed: Destination for pd model NULL\n")));
}

TEST_F(PhysicalDrive, IdsAreAsLongAsTheirSignificantBytes)
{
    // A WWID has at least 8 bytes, so its trailing zeros stay: 16 digits and a null need 17 bytes,
    // and 16 give an empty text. Binary output is cut to the buffer instead. A nonzero byte at
    // 161, the field's twentieth, stretches the ID to 40 digits.
    Reports(142, {0x50, 1, 2, 3, 4, 0, 0, 0});
    EXPECT_EQ(Wwid(17, true), "5001020304000000");
    EXPECT_EQ(Wwid(16, true), "");
    EXPECT_EQ(Wwid(3, false), "\x50\x01\x02");
    Reports(161, {0xAB});
    EXPECT_EQ(Wwid(41, true), "50010203040000000000000000000000000000AB");

    // The unique volume ID takes 8 of the 16 bytes, and all 16 once byte 120 is 9, unless the
    // second half is blank. The boot volume ID takes 16 without that condition.
    Reports(2015, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(Text(SA_GetPhysicalDriveUniqueVolumeID, 0), "0102030405060708");
    EXPECT_EQ(Text(SA_GetPhysicalDriveBootVolumeID, 0), "0102030405060708090A0B0C0D0E0F10");
    Reports(120, {9});
    EXPECT_EQ(Text(SA_GetPhysicalDriveUniqueVolumeID, 0), "0102030405060708090A0B0C0D0E0F10");
    ReportsText(2023, "        ");
    EXPECT_EQ(Text(SA_GetPhysicalDriveUniqueVolumeID, 0), "0102030405060708");
}

TEST_F(PhysicalDrive, LocationFallsBackToTheShortNameAndToUnknown)
{
    // Eight characters fill the long name's field to the end, so the reader has to stop at the
    // field's width.
    ReportsText(2543, "BOXPORT8");
    Reports(114, {7, 254});
    EXPECT_EQ(Text(SA_GetPhysicalDriveLocation, 0, kFull), "BOXPORT8:7:254");
    EXPECT_EQ(Text(SA_GetPhysicalDriveLocation, 0, kConnector), "BOXPORT8");
    EXPECT_EQ(Text(SA_GetPhysicalDriveLocation, 0, kBox), "7");
    EXPECT_EQ(Text(SA_GetPhysicalDriveLocation, 0, kBay), "254");

    char buffer[25];
    ReportsText(2543, "        ");
    ReportsText(112, "1I");
    // The buffer must hold the longest possible location, whatever the actual one needs: 8 + 1 + 7
    // + 1 + 7 characters and a null make 25. That is why 24 bytes are refused even for the eight
    // characters of 1I:7:254.
    EXPECT_STREQ(SA_GetPhysicalDriveLocation(cda, 0, kFull, buffer, 25), "1I:7:254");
    EXPECT_STREQ(SA_GetPhysicalDriveLocation(cda, 0, kFull, buffer, 24), "");
    Reports(112, {'?', '?', 255, 255});
    EXPECT_STREQ(SA_GetPhysicalDriveLocation(cda, 0, kFull, buffer, 25), "Unknown:Unknown:Unknown");
}

TEST_F(PhysicalDrive, ConnectorIsFoundByNumberWhenNoNameMatches)
{
    ReportsText(2543, "OTHER");
    // With no connector named OTHER, the number in this table decides. The enumeration drops
    // repeats and keeps the order of first appearance, so 2, 1, 2, 1 becomes 2, 1.
    Reports(1947, {2, 1, 2, 1});
    EXPECT_EQ(SA_GetConnectorIndexOfPhysicalDrive(cda, 0), 2);
    EXPECT_THAT(All(SA_EnumeratePhysicalDriveConnectors, 0), ElementsAre(2, 1));
    // Moving the active path to 4, beyond the four entries written above, leaves no connector to
    // report.
    Reports(1738, {4});
    EXPECT_EQ(SA_GetConnectorIndexOfPhysicalDrive(cda, 0), 0xFFFF);
}

TEST_F(PhysicalDrive, EveryFlagHasItsOwnBit)
{
    // By the byte's offset, the flags of its bits 0 to 7.
    constexpr int _ = -1;
    // The marker _ stands for a bit that must set no flag. In bytes 101 and 1221 any bit sets the
    // same flag, as these are tested for being nonzero. Byte 104 is out of step: its bit 1 is flag
    // 5 and its bit 2 is flag 4.
    const std::map<std::size_t, std::array<int, 8>> bytes = {
        {101, {0, 0, 0, 0, 0, 0, 0, 0}},          {103, {1, 2, _, _, _, _, _, _}},
        {104, {3, 5, 4, 6, 7, 8, 9, 10}},         {106, {_, _, _, _, _, 11, 12, 13}},
        {107, {_, _, _, 14, _, 15, 16, 17}},      {1221, {18, 18, 18, 18, 18, 18, 18, 18}},
        {1222, {19, 20, 21, 22, 23, 24, 25, 26}}, {1223, {27, 28, 29, _, _, _, 31, 32}},
        {1866, {33, 34, 35, _, 36, 37, 38, 39}},  {1932, {40, 41, 42, 43, 44, 45, 46, 47}},
        {1933, {48, 49, 50, 51, 52, 53, 54, 55}},
    };
    for (const auto& [offset, flags] : bytes) {
        for (std::size_t bit = 0; bit < flags.size(); ++bit) {
            // The whole reply is replaced and has a single bit set, so a flag that depends on a
            // wrong byte, or on a second one, shows as a missing or extra number.
            Bytes reply(3072);
            reply[offset] = static_cast<std::uint8_t>(1 << bit);
            controller.Heal();
            Reports(0, reply);
            EXPECT_EQ(Flags(), flags[bit] == _ ? std::vector<int>{} : std::vector{flags[bit]}) << offset << '.' << bit;
        }
    }
}

TEST_F(PhysicalDrive, NumbersComeFromTheirFields)
{
    // The feature is switched on first, since the Rescan inside Reports is what makes the library
    // see it.
    controller.Edit(
        [](sim::Controller& state) { state.settings.features.set(wire::SENSE_FEATURE::boot_connectors, true); });
    Reports(116, {0xC9, 0x3A, 0, 0});  // 15,049
    Reports(1933, {0x90});
    Reports(1792, {41, 65, 48});
    Reports(1863, {1, 9});
    Reports(2552, {0xEB});
    Reports(1220, {5});
    Reports(104, {0x10});
    EXPECT_EQ(SA_GetPhysicalDriveRotationalSpeed(cda, 0), 15'000U);
    EXPECT_EQ(SA_GetPhysicalDriveBasicInfo(cda, 0), 0x1AA1U);
    EXPECT_EQ(SA_GetPhysicalDriveCurrentTemperature(cda, 0), 41);
    EXPECT_EQ(SA_GetPhysicalDriveTemperatureThreshold(cda, 0), 65);
    EXPECT_EQ(SA_GetPhysicalDriveMaximumTemperature(cda, 0), 48);
    EXPECT_EQ(SA_GetPhysicalDriveCarrierAuthentication(cda, 0), 1);
    EXPECT_EQ(SA_GetPhysicalDriveCarrierApplicationVersion(cda, 0), 9);
    EXPECT_EQ(SA_GetPhysicalDriveSanitizeLock(cda, 0), 10);
    EXPECT_EQ(SA_GetPhysicalDeviceStorageEnclosureNumber(cda, 0), 5U);
    EXPECT_EQ(SA_GetPhysicalDeviceConnectorLocation(cda, 0), SA_DEVICE_CONNECTOR_LOCATION::kExternal);

    // Byte 1864 still holds 9 from above, yet the version is 0: it is withheld when the byte
    // before it is 0.
    Reports(1863, {0});
    EXPECT_EQ(SA_GetPhysicalDriveCarrierAuthentication(cda, 0), 3);
    EXPECT_EQ(SA_GetPhysicalDriveCarrierApplicationVersion(cda, 0), 0);

    // These four bytes are two little-endian words, 0x1234 and 0xABCD, each returned in the upper
    // half of the result. They are ignored until byte 120 is 9.
    Reports(2610, {0x34, 0x12, 0xCD, 0xAB});
    EXPECT_EQ(SA_GetPhysicalDrivePCIValue(cda, 0, SA_PHYSICAL_DRIVE_PCI_VALUE::kFirst), 0U);
    Reports(120, {9});
    EXPECT_EQ(SA_GetPhysicalDrivePCIValue(cda, 0, SA_PHYSICAL_DRIVE_PCI_VALUE::kFirst), 0x12340000U);
    EXPECT_EQ(SA_GetPhysicalDrivePCIValue(cda, 0, SA_PHYSICAL_DRIVE_PCI_VALUE::kSecond), 0xABCD0000U);
}

TEST_F(PhysicalDrive, WearIsToldOnlyWithAGauge)
{
    // 0x2710 is 10,000 and 0x03E7 is 999 hundredths of a percent, cut down to 9. Bit 2 of byte
    // 1223 announces the gauge; without it the values are 0 and 0xFFFF. Setting the upper byte to
    // 0x80 makes 0x80E7, or 329.99 percent, which is capped at 100.
    Reports(1858, {0x10, 0x27, 0xE7, 0x03});  // 10,000 hours, 9.99 %
    EXPECT_EQ(SA_GetPhysicalDrivePowerOnHours(cda, 0), 0);
    EXPECT_EQ(SA_GetPhysicalDriveUtilization(cda, 0), 0xFFFF);
    Reports(1223, {0x04});
    EXPECT_EQ(SA_GetPhysicalDrivePowerOnHours(cda, 0), 10'000);
    EXPECT_EQ(SA_GetPhysicalDriveUtilization(cda, 0), 9);
    Reports(1861, {0x80});
    EXPECT_EQ(SA_GetPhysicalDriveUtilization(cda, 0), 100);
}

TEST_F(PhysicalDrive, LiveReadingsMoveWhileTheCachedOnesWaitForARefresh)
{
    // Changes the simulated drive without a rescan, so that kept values grow stale and differ from
    // those read live.
    const auto set = [&](std::uint8_t celsius, std::uint8_t percent) {
        controller.Edit([=](sim::Controller& state) {
            state.devices[0].temperature = celsius;
            state.devices[0].erase_percent = percent;
        });
    };
    EXPECT_EQ(SA_GetPhysicalDriveEraseProgressLive(cda, 0), 101);
    set(30, 10);
    EXPECT_EQ(SA_GetPhysicalDriveEraseInfo(cda, 0), 0x0A0102U);

    set(40, 60);
    // The low byte 0x28 is the new 40 degrees, read live, while the plain temperature still gives
    // the kept 30. Erase info likewise stays at 0x0A, 10 percent, until the refresh brings 0x3C,
    // 60 percent.
    EXPECT_EQ(SA_GetPhysicalDriveTemperatureInfo(cda, 0), 0x2F28U);
    EXPECT_EQ(SA_GetPhysicalDriveCurrentTemperature(cda, 0), 30);
    EXPECT_EQ(SA_GetPhysicalDriveEraseProgressLive(cda, 0), 60);
    EXPECT_EQ(SA_GetPhysicalDriveEraseInfo(cda, 0), 0x0A0102U);
    SA_RefreshDriveEraseInfo(cda);
    EXPECT_EQ(SA_GetPhysicalDriveEraseInfo(cda, 0), 0x3C0102U);
}

TEST_F(PhysicalDrive, EraseEntriesAreDecoded)
{
    // In the first entry the top three bits of 0x82 are 4, the lower five are 2, and 0x32 is 50
    // percent: together 0x320402. The last entry is not recognised, so its info is 0 and its
    // progress 101, the value for no progress to report.
    const struct {
        Bytes entry;
        std::uint32_t info;
        int progress;
    } cases[] = {
        {{0x82, 0x32}, 0x320402, 50},  {{0xB9, 0x85}, 0x050711, 0},   {{0x03, 0x00}, 0x000803, 100},
        {{0x65, 0x07}, 0x070305, 101}, {{0xC6, 0x00}, 0x000000, 101},
    };
    Reports(1222, {0x10});
    for (const auto& [entry, info, progress] : cases) {
        controller.Overwrite(Bmic::kSenseEraseStatus, 664, entry);
        SA_RefreshDriveEraseInfo(cda);
        EXPECT_EQ(SA_GetPhysicalDriveEraseInfo(cda, 0), info);
        EXPECT_EQ(SA_GetPhysicalDriveEraseProgressLive(cda, 0), progress);
    }
}

TEST_F(PhysicalDrive, OnlyAnExposedDriveWithAnIdCanBoot)
{
    const Bytes id{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The controller's secondary boot entry gets the same 16 bytes as the drive. The match alone
    // is not enough: the priority stays 0 until bit 6 of byte 1933 exposes the drive, and then it
    // is 2.
    controller.Edit([&](sim::Controller& state) {
        state.settings.parameters.set(wire::CONTROLLER_PARAMETERS::secondary_boot_lun, id);
    });
    Reports(2015, id);
    EXPECT_THAT(All(SA_EnumerateControllerBootablePhysicalDrives), IsEmpty());
    EXPECT_EQ(SA_GetPhysicalDriveBootPriority(cda, 0), 0);

    Reports(1933, {0x40});
    EXPECT_THAT(All(SA_EnumerateControllerBootablePhysicalDrives), ElementsAre(0));
    EXPECT_EQ(SA_GetPhysicalDriveBootPriority(cda, 0), 2);

    // The drive is still exposed, but its ID no longer equals the controller's entry, so the
    // priority falls back to 0.
    Reports(2015, Bytes(16));
    EXPECT_EQ(SA_GetPhysicalDriveBootPriority(cda, 0), 0);
}

TEST_F(PhysicalDrive, OemDataIsReadOnlyFromADriveOfTheControllersMaker)
{
    // Drive 300 and the features must be in place before Reports, whose Rescan picks them up.
    // Drive 300 then carries maker 1, like the controller, and drive 0 carries maker 2.
    controller.Edit([](sim::Controller& state) {
        sim::AddDevice(state, 300, sim::Hdd());
        state.settings.features.set(wire::SENSE_FEATURE::oem_extended_drive_data, true);
        state.settings.features.set(wire::SENSE_FEATURE::oem_id, 1);
    });
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 2608, {1}, {.drive = 300});
    Reports(2608, {2});

    std::uint8_t oem = 0;
    EXPECT_EQ(SA_GetPhysicalDriveOEMExtendedData(cda, 0, &oem), nullptr);
    const syscore::Owned<std::uint8_t> data(SA_GetPhysicalDriveOEMExtendedData(cda, 300, &oem));
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(data.get()), "SIMC0096D0300");
    EXPECT_EQ(oem, 1);
    // The first command on record is the one for drive 300, so drive 0 was turned down without
    // asking it. The number takes two bytes of the command, as 300 = 1 x 256 + 44.
    EXPECT_EQ(controller.Commands(Bmic::kSenseDriveOemData).at(0).cdb,
              (Bytes{0x26, 0, 44, 0, 0, 1, 0x84, 0, 64, 1, 0, 0, 0, 0, 0, 0}));

    controller.Fail(Bmic::kSenseDriveOemData);
    EXPECT_EQ(SA_GetPhysicalDriveOEMExtendedData(cda, 300, &oem), nullptr);
}

}  // namespace
