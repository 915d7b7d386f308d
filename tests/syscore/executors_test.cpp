/*
 * Tests how BMIC, ATA, block and SMP requests become commands for the simulated controller and how
 * the outcome comes back. The tests fill a request, execute it and compare the recorded CDB,
 * passthrough header or payload byte for byte; others inject a fault first and look at what the
 * request holds afterwards. Where a request must be refused, a traffic count of zero shows that
 * nothing was sent. The first suite covers the checks that tell callers which commands a
 * descriptor can take.
 */
#include <numeric>

#include "fixture.h"
#include "support/failing_allocation.h"

namespace {

using enum SC_DIRECTION;
using enum SC_RESULT;

using Checks = SysCoreTest;
using Bmic = SysCoreTest;
using Ata = SysCoreTest;
using BlockIo = SysCoreTest;

sim::Bytes Counting(std::size_t size)
{
    sim::Bytes bytes(size);
    // The value wraps as a byte: index 254 holds 255, index 255 holds 0 and index 256 holds 1
    // again.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

/// The answers for BMIC, SCSI, ATA, SMP, block and NVMe commands.
std::string Answers(const DeviceDescriptor* descriptor)
{
    std::string answers;
    for (const auto check : {SC_CanExecuteBMICCommand, SC_CanExecuteSCSICommand, SC_CanExecuteATACommand,
                             SC_CanExecuteSMPCommand, SC_CanExecuteIORequest, SC_CanExecuteNVMECommand}) {
        // Each answer adds one digit: 1 for yes, 2 for no and 3 for a null descriptor.
        answers += std::to_string(static_cast<int>(check(descriptor)));
    }
    return answers;
}

TEST_F(Checks, FollowTheDescriptor)
{
    const auto expander = PhysicalDevice(kExpander);
    const std::uint16_t absent = 99;
    // No device has number 99, yet the list holds a descriptor for it, one that takes no commands.
    const syscore::OwnedDescriptorList unlisted(SC_CreatePhysicalDriveDescriptorList(adapter.get(), &absent, 1));
    // Just the two-byte length, which counts itself, so there are no records.
    sim::Bytes no_records{2, 0};

    // The fourth digit, SMP, is 1 only for the expander and drops to 2 once its protocol is 0. The
    // fifth, block requests, is 1 even for a descriptor without records.
    EXPECT_EQ(Answers(adapter.get()), "111212");
    EXPECT_EQ(Answers(expander.get()), "111112");
    EXPECT_EQ(Answers(*unlisted.begin()), "222212");
    EXPECT_EQ(Answers(AsDescriptor(no_records)), "222212");
    EXPECT_EQ(Answers(nullptr), "333333");
    SetProtocol(expander.get(), 0);
    EXPECT_EQ(Answers(expander.get()), "111212");
}

TEST_F(Checks, NothingIsSentWithoutAUsableDescriptorOrAMeansOnThisHost)
{
    sim::Bytes no_records{2, 0};
    BMIC_REQUEST bmic{};
    ATA_REQUEST ata{};
    SMP_REQUEST smp{};
    // A block size of 0 is refused on its own account, so 512 keeps that from being the cause
    // here.
    IO_REQUEST io{.block_size = 512};
    for (const DeviceDescriptor* descriptor : {AsDescriptor(no_records), static_cast<DeviceDescriptor*>(nullptr)}) {
        EXPECT_EQ(SC_ExecuteBMICCommand(descriptor, &bmic), kFailure);
        EXPECT_EQ(SC_ExecuteATACommand(descriptor, &ata), kFailure);
        EXPECT_EQ(SC_ExecuteSMPCommand(descriptor, &smp), kFailure);
        EXPECT_EQ(SC_ExecuteIORequest(descriptor, &io), kFailure);
        EXPECT_EQ(SC_ExecuteRegNewDiskMessage(descriptor), kFailure);
    }
    // These two fail even with a good adapter.
    EXPECT_EQ(SC_ExecuteNVMECommand(adapter.get(), nullptr), kFailure);
    EXPECT_EQ(SC_SendResetControllerCommand(adapter.get(), 1), kFailure);
    EXPECT_EQ(traffic.Count(), 0U);
}

TEST_F(Bmic, RequestsBecomeTheseCdbs)
{
    controller.Fail(sim::kAnyCommand, {}, sim::NoData());
    sim::Bytes data = Counting(4096);
    // Byte 0 is 26 for a read, the default, and 27 for a write or no data. The drive index is
    // split, 0x0102 giving 02 in byte 1 and 01 in byte 9. Bytes 2 to 5 hold the index, byte 6 the
    // command and bytes 7 and 8 the length, high byte first. Of extra only the low 48 bits fit, in
    // bytes 10 to 15, so its leading FFFF is dropped.
    struct {
        BMIC_REQUEST request;
        const char* cdb;
    } cases[] = {
        {{.command = 0x11, .drive_index = 0x0102, .data_size = 1024},
         "26 02 00 00 00 00 11 04 00 01 00 00 00 00 00 00"},
        {{.direction = kNone, .command = 0xC2, .index = 0x01020304, .extra = 0xFFFF'A1A2'A3A4'A5A6},
         "27 00 01 02 03 04 C2 00 00 00 A1 A2 A3 A4 A5 A6"},
        {{.direction = kWrite, .timeout = 45, .command = 0x51, .data_size = 4096, .transfer_length = 0x082C},
         "27 00 00 00 00 00 51 08 2C 00 00 00 00 00 00 00"},
    };
    for (auto& row : cases) {
        row.request.data = data.data();
        EXPECT_EQ(SC_ExecuteBMICCommand(adapter.get(), &row.request), kSuccess);
        EXPECT_EQ(Hex(LastCommand().cdb), row.cdb);
    }
    // The whole buffer travels, although transfer_length put 0x082C instead of 4096 into the CDB.
    EXPECT_EQ(LastCommand().payload, data);
    // 10 is the CDB length of 16, and 2D 00 is the timeout of 45, low byte first.
    EXPECT_EQ(Hex(LastCommand().passthrough, 8, 4), "10 60 2D 00");
}

TEST_F(Bmic, TheOutcomeComesBackInTheRequest)
{
    sim::Bytes sense(20);
    BMIC_REQUEST unknown{.command = 0xFE, .sense_data = sense.data(), .sense_data_size = 20};
    // The command was delivered and answered, which counts as success here. The caller must look
    // at scsi_status to learn that the controller rejected it.
    EXPECT_EQ(SC_ExecuteBMICCommand(adapter.get(), &unknown), kSuccess);
    EXPECT_EQ(unknown.scsi_status, 2);
    EXPECT_EQ(unknown.command_status, 1);
    EXPECT_EQ(unknown.sense_length, 18U);
    EXPECT_EQ(Hex(sense, 0, 3), "70 00 05");

    controller.FailNth(1, sim::InvokeFailure(7));
    EXPECT_EQ(SC_ExecuteBMICCommand(adapter.get(), &unknown), kFailure);
    EXPECT_EQ(unknown.transport_result, 7);
    // A failed transport brings no new status, so the 2 of the previous run remains, while
    // sense_length is back at the buffer size of 20.
    EXPECT_EQ(unknown.scsi_status, 2);
    EXPECT_EQ(unknown.sense_length, 20U);
}

TEST_F(Ata, RequestsBecomeTheseCdbs)
{
    const auto drive = PhysicalDevice(kSsd);
    sim::Bytes data(0x40600);
    // Byte 1 holds the ATA protocol shifted left by one, plus 1: 09 reads data, 0B writes it and
    // 07 moves none. With data, the sector count comes from its size: 0x40600 / 512 is 0x203,
    // split over bytes 5 and 6. Without data, the first five previous and current registers
    // alternate from byte 3 on, then the sixth and seventh current ones follow; the others are not
    // sent.
    struct {
        ATA_REQUEST request;
        const char* cdb;
    } cases[] = {
        {{.current = {.command = 0xEC}, .data_size = 512}, "85 09 2E 00 00 00 01 00 00 00 00 00 00 00 EC 00"},
        {{.direction = kWrite, .data_size = 0x40600}, "85 0B 26 00 00 02 03 00 00 00 00 00 00 00 00 00"},
        {{.direction = kBoth}, "85 0B 26 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {{.direction = kNone,
          .previous = {1, 2, 3, 4, 5, 6, 7, 8},
          .current = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}},
         "85 07 26 01 11 02 12 03 13 04 14 05 15 16 17 00"},
    };
    for (auto& row : cases) {
        row.request.data = data.data();
        EXPECT_EQ(SC_ExecuteATACommand(drive.get(), &row.request), kSuccess);
        EXPECT_EQ(Hex(LastCommand().cdb), row.cdb);
    }
    // Byte 434 starts word 217, the rotation rate, where 1 means that nothing rotates. The later
    // cases left the data of the first one in place.
    EXPECT_EQ(Hex(data, 434, 2), "01 00");  // the identify data of a solid-state drive
}

TEST_F(Ata, RegistersComeBackFromEitherSenseFormat)
{
    const auto drive = PhysicalDevice(kSsd);
    // In format 0x72 the registers follow from byte 11, provided that byte 8 names descriptor 9;
    // the second row has 8 there and yields zeros. In formats 0x70 and 0x71 they are picked from
    // bytes 3 to 6 and 8 to 11. Byte 7 says how many bytes follow it: 4 reaches byte 11, while 3
    // does not, so the last row loses the registers taken from bytes 8 to 11.
    const struct {
        sim::Bytes sense;
        const char* registers;
    } cases[] = {
        {{0x72, 0, 0, 0, 0, 0, 0, 14, 9, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "01 02 03 04 05 06 07 08 09 0A 0B"},
        {{0x73, 0, 0, 0, 0, 0, 0, 14, 8, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "00 00 00 00 00 00 00 00 00 00 00"},
        {{0x70, 0, 0, 3, 4, 5, 6, 4, 8, 9, 10, 11}, "03 00 06 00 0B 00 0A 08 09 05 04"},
        {{0x71, 0, 0, 3, 4, 5, 6, 3, 8, 9, 10, 11}, "03 00 06 00 00 00 00 00 00 05 04"},
    };
    // The caller's buffer is shorter than the sense data on purpose: the registers must be decoded
    // from the full answer, while the buffer gets just its first 4 bytes.
    sim::Bytes short_sense(4);
    ATA_REQUEST request{.direction = kNone, .sense_data = short_sense.data(), .sense_data_size = 4};
    for (const auto& row : cases) {
        controller.FailNth(1, sim::CheckCondition(row.sense));
        EXPECT_EQ(SC_ExecuteATACommand(drive.get(), &request), kSuccess);
        EXPECT_EQ(Hex({reinterpret_cast<const std::uint8_t*>(&request.returned), 11}), row.registers);
        EXPECT_EQ(request.sense_response_code, row.sense[0]);
        EXPECT_EQ(request.scsi_status, 2);
        EXPECT_EQ(Hex(short_sense), Hex(row.sense, 0, 4));
    }
}

TEST_F(Ata, AnUnknownProtocolIsRefused)
{
    SetProtocol(adapter.get(), 4);
    ATA_REQUEST request{};
    EXPECT_EQ(SC_ExecuteATACommand(adapter.get(), &request), kFailure);
    EXPECT_EQ(request.transport_result, 0xFFFFFFFF);
    EXPECT_EQ(traffic.Count(), 0U);
}

TEST(AtaSense, IsGoodOnlyWhenBlankOrWithAStatusThatShowsNoError)
{
    // The status is byte 4 in formats 0x70 and 0x71 and byte 21 in format 0x72, and bit 0 marks an
    // error: 0x50 is good, 0x51 is not. Sense data that ends before the status, or whose length in
    // byte 7 is 0, is not good. A lone zero byte counts as blank and passes, but no bytes at all
    // do not.
    const std::pair<sim::Bytes, bool> cases[] = {
        {{}, false},
        {{0}, true},
        {{0x7F, 0, 0, 0, 0x50}, false},
        {{0x70, 0, 0, 0, 0x50}, true},
        {{0x71, 0, 0, 0, 0x51}, false},
        {{0x70, 0, 0, 0}, false},
        {{0x72, 0, 0, 0, 0, 0, 0, 14, 9, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x50}, true},
        {{0x72, 0, 0, 0, 0, 0, 0, 14, 9, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x51}, false},
        {{0x72, 0, 0, 0, 0, 0, 0, 0, 9, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x50}, false},
        {{0x72, 0, 0, 0, 0, 0, 0, 14, 9, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const auto& [sense, good] : cases) {
        EXPECT_EQ(CheckATAPassthroughSenseData(sense.data(), static_cast<int>(sense.size())), good) << Hex(sense);
    }
}

TEST_F(BlockIo, WhatIsWrittenIsReadBack)
{
    for (const auto& device : {LogicalDrive(0), PhysicalDevice(kSsd)}) {
        sim::Bytes data = Counting(4096);
        // With no direction the request goes out as a write, opcode 8A. The block count is 4096 /
        // 512 = 8, and the block address fills bytes 2 to 9, high byte first.
        IO_REQUEST request{
            .direction = kNone, .lba = 0x01020304, .data = data.data(), .data_size = 4096, .block_size = 512};
        EXPECT_EQ(SC_ExecuteIORequest(device.get(), &request), kSuccess);
        EXPECT_EQ(Hex(LastCommand().cdb), "8A 00 00 00 00 00 01 02 03 04 00 00 00 08 00 00");

        // Clearing the buffer makes sure that the data compared below comes from the device.
        std::ranges::fill(data, 0);
        request.direction = kRead;
        EXPECT_EQ(SC_ExecuteIORequest(device.get(), &request), kSuccess);
        EXPECT_EQ(Hex(LastCommand().cdb), "88 00 00 00 00 00 01 02 03 04 00 00 00 08 00 00");
        EXPECT_EQ(data, Counting(4096));
    }
}

TEST_F(BlockIo, ATransferThatDidNotHappenIsAFailure)
{
    const auto volume = LogicalDrive(0);
    sim::Bytes data(512);
    IO_REQUEST request{.direction = kWrite, .data = data.data(), .data_size = 512, .block_size = 512};
    // Unlike a BMIC request, a block request fails on a bad SCSI or command status too, since the
    // data did not move.
    for (const sim::Fault& fault :
         {sim::CheckCondition(), {.scsi_status = 8}, {.command_status = 6}, sim::InvokeFailure(7)}) {
        controller.FailNth(1, fault);
        EXPECT_EQ(SC_ExecuteIORequest(volume.get(), &request), kFailure);
    }
    EXPECT_EQ(request.transport_result, 7U);

    // Drops the commands of the loop, so that the count covers only the two refusals below: a
    // controller as the target, and a block size of 0.
    traffic.ClearLog();
    EXPECT_EQ(SC_ExecuteIORequest(adapter.get(), &request), kFailure);
    request.block_size = 0;
    EXPECT_EQ(SC_ExecuteIORequest(volume.get(), &request), kFailure);
    EXPECT_EQ(traffic.Count(), 0U);
}

TEST_F(BlockIo, ProtocolOneReachesALogicalDriveThroughTheController)
{
    controller.Fail(sim::kAnyCommand, {}, sim::NoData());
    const auto volume = LogicalDrive(0x0A0B);
    SetProtocol(volume.get(), 1);
    sim::Bytes data(0x010203);
    // A block size of 1 makes the block count equal the data size, 0x010203. The CDB has to split
    // it: 02 03 in bytes 7 and 8, and the high part 00 01 at the end. The block address is split
    // too, with its low half in bytes 2 to 5 and its high half in bytes 10 to 13, and the drive
    // number gives 0B in byte 1 and 0A in byte 9.
    IO_REQUEST request{.lba = 0x1112'1314'1516'1718, .data = data.data(), .data_size = 0x010203, .block_size = 1};

    EXPECT_EQ(SC_ExecuteIORequest(volume.get(), &request), kSuccess);
    EXPECT_EQ(Hex(LastCommand().cdb), "26 0B 15 16 17 18 20 02 03 0A 11 12 13 14 00 01");
    EXPECT_EQ(LastCommand().target, sim::Target::kController);

    request.direction = kWrite;
    EXPECT_EQ(SC_ExecuteIORequest(volume.get(), &request), kSuccess);
    EXPECT_EQ(Hex(LastCommand().cdb, 0, 7), "27 0B 15 16 17 18 30");
}

// Holds a request whose frame and response are larger than one command carries. Filling the
// response and function_result with 0xEE makes untouched bytes visible and keeps an early 0 from
// looking like success.
class Smp : public SysCoreTest {
protected:
    sim::Bytes frame = Counting(2000);
    sim::Bytes response = sim::Bytes(2000, 0xEE);
    SMP_REQUEST request{.phy_identifier = 0xA1,
                        .port_identifier = 0xA2,
                        .destination_sas_address = {0x50, 1, 2, 3, 4, 5, 6, 7},
                        .frame_type = 0x40,
                        .request_byte_2 = 0xB2,
                        .request_byte_3 = 0xB3,
                        .request_data = frame.data(),
                        .request_length = 2000,
                        .function_result = 0xEE,
                        .response_data = response.data(),
                        .response_size = 2000};
};

TEST_F(Smp, TravelsInACsmiBuffer)
{
    ASSERT_EQ(SC_ExecuteSMPCommand(adapter.get(), &request), kSuccess);

    const sim::Command command = LastCommand();
    EXPECT_EQ(Hex(command.cdb), "27 00 00 00 00 17 68 08 2C 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(command.passthrough, 8, 4), "10 E0 1E 00");
    // 2092 is 0x082C, the length in the CDB. The payload opens with a 28-byte header whose last
    // word, 0x0810, is the 2064 bytes that follow it.
    ASSERT_EQ(command.payload.size(), 2092U);
    EXPECT_EQ(Hex(command.payload, 0, 28),
              "1C 00 00 00 00 00 00 00 00 00 00 00 3C 00 00 00 17 00 00 00 00 00 00 00 10 08 00 00");
    EXPECT_EQ(Hex(command.payload, 28, 22), "A1 A2 00 00 50 01 02 03 04 05 06 07 D0 07 00 00 40 00 B2 B3 01 02");
    // The frame data starts at byte 48, so byte 1063 holds its element 1015, which is F8. Only
    // 1016 bytes fit, although the length field still says 2000.
    EXPECT_EQ(Hex(command.payload, 1062, 4), "F7 F8 00 00");

    EXPECT_EQ(request.frame_type, 0x41);
    EXPECT_EQ(request.function_result, 0);
    EXPECT_EQ(request.response_byte_3, 6);
    EXPECT_EQ(response[5], 36);  // the number of phys
    // The response is cut in the same way: index 1015 is the last one written.
    EXPECT_EQ(Hex(response, 1015, 2), "00 EE");
}

TEST_F(Smp, AFailureIsNotMistakenForAnAcceptedFunction)
{
    for (const sim::Fault& fault : {sim::CheckCondition(), sim::DriverFailure()}) {
        controller.FailNth(1, fault);
        EXPECT_EQ(SC_ExecuteSMPCommand(adapter.get(), &request), kFailure);
    }
    const support::FailingAllocation failure(1);
    EXPECT_EQ(SC_ExecuteSMPCommand(adapter.get(), &request), kFailure);
    // None of the three failures may leave a 0 here, because 0 is what an accepted function
    // returns.
    EXPECT_EQ(request.function_result, 0xEE);
}

}  // namespace
