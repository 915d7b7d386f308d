/*
 * Builds a simulated controller with two enclosures, replaces bytes in what enclosure 3 answers to
 * the bus parameter query, and checks what the library's enclosure functions make of them. A test
 * puts its bytes in through Reports or ReportsText, which also rescan, and then asks through cda.
 * Replaced ranges add up within a test, so a later expectation can rest on several earlier calls.
 * Where a device number is asked for and there is none, the answer is 0xFFFF.
 */
#include "storagecore/enclosure.h"

#include "fixture.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum SA_ENCLOSURE_DEVICE_COUNT;
using enum SA_LOCATION_FORMAT;

/// Enclosure 0 with the drives 0 and 1 and the SEP 17, and enclosure 3 as box 2 with the drive 100, the expander 40 and
/// the SEPs 41 and 42.
class Enclosures : public BothKindsTest {
protected:
    void SetUp() override
    {
        sim::Controller built = WithDrives(2);
        sim::AddDevice(built, 17, sim::EnclosureProcessor());
        const sim::Path path{.connector = 1, .box = 2};
        built.enclosures[3] = {.product = "SHELF", .serial = "S3", .paths = {path}, .external = true};
        const auto add = [&](std::uint16_t number, sim::Device device) {
            // The shared path is what ties these devices to enclosure 3. SEP 17 was added without
            // it and so belongs to enclosure 0.
            device.paths = {path};
            sim::AddDevice(built, number, device);
        };
        add(100, sim::Hdd());
        add(40, sim::Expander());
        add(41, sim::EnclosureProcessor());
        add(42, sim::EnclosureProcessor());
        Open(built);
    }

    // Replaces bytes of the answer for enclosure 3 alone, from the offset on, and rescans so that
    // the library reads the new answer.
    void Reports(std::size_t offset, Bytes bytes)
    {
        controller.Overwrite(Bmic::kSenseBusParameters, offset, std::move(bytes), {.index = 3});
        Rescan();
    }

    // The text goes in without a terminator, so bytes behind it keep what they held.
    void ReportsText(std::size_t offset, std::string_view text) { Reports(offset, Bytes(text.begin(), text.end())); }
};
INSTANTIATE_TEST_SUITE_P(, Enclosures, kBothKinds, KindName);

TEST_P(Enclosures, EachListsItsOwnDevices)
{
    EXPECT_THAT(All(SA_EnumerateControllerStorageEnclosures), ElementsAre(0, 3));
    EXPECT_THAT(All(SA_EnumerateStorageEnclosurePhysicalDrives, 0), ElementsAre(0, 1));
    EXPECT_THAT(All(SA_EnumerateStorageEnclosurePhysicalDrives, 3), ElementsAre(100));
    EXPECT_THAT(All(SA_EnumerateStorageEnclosureSEPs, 3), ElementsAre(41, 42));
    EXPECT_THAT(All(SA_EnumerateStorageEnclosureExpanders, 3), ElementsAre(40));
    EXPECT_THAT(All(SA_EnumerateStorageEnclosureExpanders, 0), IsEmpty());
    // SEP 17 exists, but in enclosure 0. Going on from a number that is not in the list ends the
    // enumeration instead of starting it again.
    EXPECT_EQ(SA_EnumerateStorageEnclosureSEPs(cda, 3, 17), 0xFFFF);
    // The third argument is a bay and not an index: drive 1 sits in bay 2.
    EXPECT_EQ(SA_GetStorageEnclosurePDNumber(cda, 0, 2), 1);
    EXPECT_EQ(SA_GetStorageEnclosurePDNumber(cda, 3, 2), 0xFFFF);
    EXPECT_EQ(SA_GetStorageEnclosureDeviceCount(cda, 0, kBays), 8U);
    EXPECT_EQ(SA_GetStorageEnclosureDeviceCount(cda, 0, kDrives), 2U);
    EXPECT_EQ(SA_GetStorageEnclosureDeviceCount(cda, 3, kSeps), 2U);
    EXPECT_EQ(SA_GetStorageEnclosureDeviceCount(cda, 3, kExpanders), 1U);
    EXPECT_EQ(Text(SA_GetStorageEnclosurePathName, 3, 0, kFull), "CN1:2");
}

TEST_P(Enclosures, AbsentOneGivesTheUnavailableValues)
{
    // Number 1 lies in the gap between the enclosures 0 and 3, so a check against the highest
    // number would not be enough.
    for (const std::uint16_t number : sim::Numbers{1, 16, 0xFFFF}) {
        SCOPED_TRACE(number);
        EXPECT_THAT(All(SA_EnumerateStorageEnclosurePhysicalDrives, number), IsEmpty());
        EXPECT_THAT(All(SA_EnumerateStorageEnclosureSEPs, number), IsEmpty());
        EXPECT_EQ(SA_GetStorageEnclosureDeviceCount(cda, number, kBays), 0U);
        EXPECT_EQ(Text(SA_GetStorageEnclosureVendorID, number), "");
        EXPECT_EQ(Text(SA_GetStorageEnclosurePathName, number, 0, kFull), "");
        EXPECT_EQ(SA_GetStorageEnclosureLocation(cda, number), SA_ENCLOSURE_LOCATION::kUnavailable);
        EXPECT_EQ(SA_GetUBMBackplaneNumber(cda, number), 0xFF);
        EXPECT_EQ(SA_GetUBMBackplaneVersionNumber(cda, number), 0xFFFFFFFF);
    }
}

TEST_P(Enclosures, ListsEndDespiteRepeatsAndCountsThatAreTooLarge)
{
    Reports(324, {255});
    // Entries are 16 bits wide, low byte first: 0x2C, 1 is 300. The repeated 41 and 42 are dropped
    // and the zero entry ends the list, so 43 is not reached although the count of 255 would allow
    // it.
    Reports(341, {41, 0, 42, 0, 41, 0, 0x2C, 1, 42, 0, 0, 0, 43, 0});
    EXPECT_THAT(All(SA_EnumerateStorageEnclosureSEPs, 3), ElementsAre(41, 42, 300));
    Reports(267, {255});
    // Thirty-two bytes of 1 are sixteen entries of 0x0101, all 257, which collapse into one.
    Reports(373, Bytes(32, 1));
    EXPECT_THAT(All(SA_EnumerateStorageEnclosureExpanders, 3), ElementsAre(257));

    Reports(405, {0, 0});
    // Bit n of the map stands for drive n: 0x02 in byte 0 is drive 1, and 0x80 in byte 15 is 15 *
    // 8 + 7 = 127. The limit of 200 set below would reach into the 0xFF behind the map, whose bits
    // must not turn into drives 128 and up.
    Reports(216, {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, /* beyond the map */ 0xFF});
    Reports(418, {200, 0});
    EXPECT_THAT(All(SA_EnumerateStorageEnclosurePhysicalDrives, 3), ElementsAre(1, 127));
    // The limit is exclusive: with 127, drive 127 drops out and drive 1 is left.
    Reports(418, {127, 0});
    EXPECT_EQ(SA_GetStorageEnclosureDeviceCount(cda, 3, kDrives), 1U);
}

TEST_P(Enclosures, UnlistedSepsAreFoundByTheirBox)
{
    // A count of zero makes the library look for SEPs with the enclosure's own box, which finds
    // the same two as the list did.
    Reports(324, {0});
    EXPECT_THAT(All(SA_EnumerateStorageEnclosureSEPs, 3), ElementsAre(41, 42));
    EXPECT_EQ(SA_EnumerateStorageEnclosureSEPs(cda, 3, 7), 0xFFFF);
    EXPECT_EQ(SA_GetStorageEnclosureDeviceCount(cda, 3, kSeps), 2U);
    EXPECT_EQ(SA_GetStorageEnclosureBackplaneInterfaceType(cda, 3), SA_BACKPLANE_INTERFACE::kUnknown);
    // With box 1 in place of 2, the search turns from 41 and 42 to SEP 17.
    Reports(105, {1});
    EXPECT_THAT(All(SA_EnumerateStorageEnclosureSEPs, 3), ElementsAre(17));
}

TEST_P(Enclosures, IdentityAndPathsComeFromTheirFields)
{
    // The vendor has 8 bytes and the product the 16 behind them. The product fills its field to
    // the last byte, so reading must stop at the width and not look for a terminator.
    ReportsText(8, " MAKER  SIXTEEN LETTERS!");
    ReportsText(268, " SERIAL ");
    Reports(423, {0x01, 0x02, 0, 'C', '0', '?', '?', '2', 'E'});
    // These are the boxes of the paths 1 and 2; 255 reads as Unknown.
    Reports(443, {255, 3});
    ReportsText(1210, "LONGNAME");
    Reports(1274, {0x04, 0x40});
    EXPECT_EQ(Text(SA_GetStorageEnclosureVendorID, 3), "MAKER");
    EXPECT_EQ(Text(SA_GetStorageEnclosureProductID, 3), "SIXTEEN LETTERS!");
    EXPECT_EQ(Text(SA_GetStorageEnclosureSerialNumber, 3), "SERIAL");
    EXPECT_EQ(SA_GetStorageEnclosurePathCount(cda, 3), 4);
    EXPECT_EQ(SA_GetStorageEnclosurePathInfo(cda, 3), 0x0205U);
    EXPECT_EQ(Text(SA_GetStorageEnclosurePathName, 3, 0, kConnector), "LONGNAME");
    EXPECT_EQ(Text(SA_GetStorageEnclosurePathName, 3, 1, kFull), "Unknown:Unknown");
    EXPECT_EQ(Text(SA_GetStorageEnclosurePathName, 3, 2, kFull), "2E:3");
    EXPECT_EQ(Text(SA_GetStorageEnclosurePathName, 3, 2, kBay), "");
    EXPECT_EQ(Text(SA_GetStorageEnclosurePathName, 3, 4, kFull), "");

    // Bit 1 wins over bit 0: flags 2 and 3 give the same location.
    for (const auto& [flags, location] : std::map<std::uint8_t, int>{{0, 2}, {1, 1}, {2, 0}, {3, 0}}) {
        Reports(128, {flags});
        EXPECT_EQ(ToUnderlying(SA_GetStorageEnclosureLocation(cda, 3)), location);
    }
}

TEST_P(Enclosures, OnlyAUbmBackplaneTellsAboutItself)
{
    Reports(1276, {1, 5, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12});
    ReportsText(1284, " PN-550299 ");
    ReportsText(1316, " UBM BOARD ");
    // The map runs in ascending order, so code 11 is still in force for the checks after the loop.
    for (const auto& [code, type] : std::map<std::uint8_t, int>{{3, 3}, {4, 5}, {5, 5}, {8, 255}, {10, 6}, {11, 255}}) {
        Reports(325, {code});
        EXPECT_EQ(ToUnderlying(SA_GetStorageEnclosureBackplaneInterfaceType(cda, 3)), type);
    }
    // An enclosure that exists without being a UBM backplane answers 0xFE and 0xFFFFFFFE, one less
    // than the values for an absent enclosure.
    EXPECT_EQ(SA_GetUBMBackplaneNumber(cda, 3), 0xFE);
    EXPECT_EQ(SA_GetUBMBackplaneVersionNumber(cda, 3), 0xFFFFFFFE);
    EXPECT_EQ(SA_GetUBMBackplanePCIVendorID(cda, 3), 0);
    EXPECT_EQ(Text(SA_GetUBMBackplaneProductString, 3), "");

    Reports(325, {6});
    EXPECT_EQ(SA_GetUBMBackplaneNumber(cda, 3), 2);
    EXPECT_EQ(SA_GetUBMBackplaneVersionNumber(cda, 3), 0x105U);
    EXPECT_EQ(SA_GetUBMBackplanePCIVendorID(cda, 3), 0x1234);
    EXPECT_EQ(SA_GetUBMBackplaneManagerDeviceCode(cda, 3), 0x12345678U);
    EXPECT_EQ(Text(SA_GetUBMBackplaneVersion, 3), "1.05");
    // The part number keeps its blanks, while the product string loses them.
    EXPECT_EQ(Text(SA_GetUBMBackplanePartNumber, 3), " PN-550299 ");
    EXPECT_EQ(Text(SA_GetUBMBackplaneProductString, 3), "UBM BOARD");
    Reports(325, {7});
    // The second number is decimal with at least two digits: 5 was shown as 05, and 10 stays 10.
    Reports(1276, {2, 10});
    EXPECT_EQ(Text(SA_GetUBMBackplaneVersion, 3), "2.10");
}

}  // namespace
