/*
 * Tests how the device reports of a controller are read and turned into descriptors. Describe
 * flattens a list into one line for each descriptor, which lets a test compare kind, number, flags
 * and address together. Where the simulated devices cannot produce a case, the tests overwrite
 * bytes of the controller's answer or make a command fail. The last CDB and the number of commands
 * show how often a report was read and at what size.
 */
#include "fixture.h"
#include "support/failing_allocation.h"

namespace {

using sim::Scsi;
using syscore::GetProperty;
using testing::ElementsAre;
using testing::IsEmpty;

/// "kind 9, number 3, flags 5, LUN 03 00 ..." for each descriptor. Destroys the list.
std::vector<std::string> Describe(DeviceDescriptorList* list)
{
    // Even without devices the library must return a list; an empty one is not the same as null.
    EXPECT_NE(list, nullptr);
    std::vector<std::string> lines;
    for (const auto* device : syscore::OwnedDescriptorList(list)) {
        // Byte 3 of the address is shown as the flags and bytes 4 to 11 as the LUN. A descriptor
        // without this property makes value throw and fails the test.
        const auto address = GetProperty<std::array<std::uint8_t, 16>>(device, kDevicePropertyProtocolAddress).value();
        lines.push_back("kind " + std::to_string(GetProperty<std::uint16_t>(device, kDevicePropertyKind).value()) +
                        ", number " +
                        std::to_string(GetProperty<std::uint16_t>(device, kDevicePropertyNumber).value()) + ", flags " +
                        std::to_string(address[3]) + ", LUN " + Hex(address, 4, 8));
    }
    return lines;
}

class Reports : public SysCoreTest {
protected:
    /// The list length in the header of the logical report; empty when there is no report.
    std::string LogicalListLength() const
    {
        const syscore::Owned<std::uint8_t> report(CISS_Report_LogicalEx(adapter.get()));
        return report ? Hex({report.get(), 4}) : "";
    }
};

TEST_F(Reports, AreAskedForInTheExtendedFormat)
{
    // The length counts 24 bytes for each entry without the 8-byte header: one logical drive gives
    // 0x18, and the five physical devices below give 0x78, which is 120.
    EXPECT_EQ(LogicalListLength(), "00 00 00 18");
    EXPECT_EQ(Hex(LastCommand().cdb), "C2 01 00 00 00 00 00 00 02 00 00 00");
    EXPECT_EQ(Hex(LastCommand().passthrough, 8, 4), "0C A0 00 00");

    const syscore::Owned<std::uint8_t> physical(CISS_Report_PhysicalEx(adapter.get()));
    EXPECT_EQ(Hex({physical.get(), 4}), "00 00 00 78");
    // The read size is in bytes 6 to 9: 0x0308 is 776, the header and room for 32 entries.
    EXPECT_EQ(Hex(LastCommand().cdb), "C3 02 00 00 00 00 00 00 03 08 00 00");
    EXPECT_EQ(Hex(LastCommand().passthrough, 8, 4), "0C A0 E8 03");
    // Both lists fit the first read, so neither is read again.
    EXPECT_EQ(traffic.Count(), 2U);
}

TEST_F(Reports, ALongListIsReadAgainAtItsOwnSize)
{
    Install(sim::LargestController());
    const auto devices = Describe(SC_CreateAllPhysicalDeviceDescriptorList(adapter.get()));
    ASSERT_EQ(devices.size(), 384U);
    EXPECT_EQ(devices.back(), "kind 4, number 383, flags 3, LUN 00 00 00 C0 00 00 7F 02");
    // The second read asks for exactly what the first one announced: 384 * 24 + 8 is 9224, or
    // 0x2408.
    EXPECT_EQ(Hex(LastCommand().cdb), "C3 02 00 00 00 00 00 00 24 08 00 00");

    // The first read succeeds and the second fails. The result must be null, not the part that was
    // already read.
    controller.FailNth(2, sim::DriverFailure());
    EXPECT_EQ(CISS_Report_PhysicalEx(adapter.get()), nullptr);
}

TEST_F(Reports, AListThatGrewBetweenTheReadsIsCutToWhatWasRead)
{
    // The first answer announces 0x03E8 = 1000 bytes, so the second read asks for 1008. That
    // answer then claims far more, and the length must be cut to whole entries within the 1000
    // bytes read: 41 * 24 is 984, or 0x03D8.
    controller.Overwrite(Scsi::kReportLogicalLuns, 0, {0, 0, 0x03, 0xE8}, {.times = 1});
    controller.Overwrite(Scsi::kReportLogicalLuns, 0, {0xFF, 0xFF, 0xFF, 0xFC}, {.skip = 1});
    EXPECT_EQ(LogicalListLength(), "00 00 03 D8");  // 41 entries
    EXPECT_EQ(LastCommand().length, 1008U);
}

TEST_F(Reports, AListThatNoCommandCanCarryFails)
{
    // With the 8-byte header, 0xFFF8 becomes 0x10000, just too large for 16 bits, and 0xFFFFFFFC
    // would wrap to 4 in 32 bits.
    for (const sim::Bytes& length : {sim::Bytes{0, 0, 0xFF, 0xF8}, sim::Bytes{0xFF, 0xFF, 0xFF, 0xFC}}) {
        controller.Overwrite(Scsi::kReportLogicalLuns, 0, length, {.times = 1});
        EXPECT_EQ(LogicalListLength(), "");
    }
}

TEST_F(Reports, LogicalDrivesTakeTheirAddressFromTheReportOrElseFromTheirNumber)
{
    controller.Edit([](sim::Controller& state) { state.remote_volumes = {0x1234}; });
    const char* local = "kind 9, number 0, flags 5, LUN 00 00 00 40 00 00 00 00";
    const char* remote = "kind 10, number 64, flags 5, LUN 40 00 00 40 01 00 00 00";
    EXPECT_THAT(Describe(SC_CreateAllLogicalDeviceDescriptorList(adapter.get())), ElementsAre(local, remote));

    // The result keeps the order of the request. Drive 0x0103 is not in the report, so its address
    // is built from the number, low byte first: 03 01.
    const std::uint16_t numbers[] = {64, 0x0103, 0};
    EXPECT_THAT(Describe(SC_CreateLogicalDeviceDescriptorList(adapter.get(), numbers, 3)),
                ElementsAre(remote, "kind 9, number 259, flags 5, LUN 03 01 00 00 40 00 00 00", local));
}

TEST_F(Reports, PhysicalEntriesGiveKindAndNumber)
{
    const struct {
        std::uint8_t type, flags, byte_3;
        const char* expected;
    } cases[] = {
        {0, 0, 0x00, "kind 2, number 261,"}, {4, 1, 0x40, "kind 3, number 261,"},  {9, 2, 0x01, "kind 2, number 0,"},
        {5, 1, 0x00, "kind 5, number 261,"}, {6, 1, 0x00, "kind 4, number 261,"},  {7, 0, 0x01, "kind 8, number 77,"},
        {8, 0, 0x00, "kind 6, number 261,"}, {10, 1, 0x00, "kind 7, number 261,"},
    };
    for (const auto& entry : cases) {
        // The header announces 24 bytes, a single entry. Its LUN bytes 05 C2 give the number: C2
        // without its top two bits is 2, and (2 - 1) * 256 + 5 is 261. The entry of type 7 takes
        // its number from the first byte instead, 77.
        controller.Overwrite(Scsi::kReportPhysicalLuns, 0,
                             {0, 0,    0,    24, 0, 0, 0, 0, 77, 0, 0, entry.byte_3, 0,
                              0, 0x05, 0xC2, 0,  0, 0, 0, 0, 0,  0, 0, entry.type,   entry.flags},
                             {.times = 1});
        EXPECT_THAT(Describe(SC_CreateAllPhysicalDeviceDescriptorList(adapter.get())),
                    ElementsAre(testing::StartsWith(entry.expected)));
    }
}

TEST_F(Reports, ANumberOfAnotherTypeGetsADescriptorThatTakesNoCommands)
{
    // Device 17 is no drive and device 2 is no enclosure processor. Each number asked for still
    // gets its place in the result, but a mismatch has kind 1 and an address of zeros.
    const std::uint16_t numbers[] = {kSsd, 17, 0};
    EXPECT_THAT(Describe(SC_CreatePhysicalDriveDescriptorList(adapter.get(), numbers, 3)),
                ElementsAre("kind 2, number 2, flags 3, LUN 00 00 00 C0 00 00 02 01",
                            "kind 1, number 17, flags 2, LUN 00 00 00 00 00 00 00 00",
                            "kind 2, number 0, flags 3, LUN 00 00 00 C0 00 00 00 01"));
    EXPECT_THAT(Describe(SC_CreateSEPDescriptorList(adapter.get(), numbers, 2)),
                ElementsAre("kind 1, number 2, flags 2, LUN 00 00 00 00 00 00 00 00",
                            "kind 4, number 17, flags 3, LUN 00 00 00 C0 00 00 11 01"));
}

TEST_F(Reports, ListsAreEmptyWithoutAReport)
{
    const std::uint16_t number = 0;
    EXPECT_THAT(Describe(SC_CreateAllPhysicalDeviceDescriptorList(LogicalDrive(0).get())), IsEmpty());
    EXPECT_THAT(Describe(SC_CreateLogicalDeviceDescriptorList(adapter.get(), &number, 0)), IsEmpty());
    // A logical drive has no report to give and an empty request needs none, so neither sends a
    // command.
    EXPECT_EQ(traffic.Count(), 0U);

    controller.Fail(sim::kAnyCommand, {}, sim::InvokeFailure());
    // Without a report the number alone is not enough, even though an unlisted drive would
    // otherwise get an address from it.
    EXPECT_THAT(Describe(SC_CreateLogicalDeviceDescriptorList(adapter.get(), &number, 1)), IsEmpty());
    EXPECT_THAT(Describe(SC_CreateAllPhysicalDeviceDescriptorList(adapter.get())), IsEmpty());
}

TEST_F(Reports, ADescriptorWithoutMemoryIsLeftOutAndTheRestFollow)
{
    const std::uint16_t numbers[] = {0, 1};
    // The third allocation is the descriptor of number 0, so only number 1 remains.
    const support::FailingAllocation failure(3);  // after the list and the report
    EXPECT_THAT(Describe(SC_CreatePhysicalDriveDescriptorList(adapter.get(), numbers, 2)),
                ElementsAre(testing::HasSubstr("number 1,")));
}

}  // namespace
