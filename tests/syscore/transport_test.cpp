#include <thread>

#include "fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum SC_RESULT;

class Transport : public SysCoreTest {
protected:
    SC_RESULT Send() { return SC_ExecuteSCSICommand(adapter.get(), &request); }

    std::array<std::uint8_t, 17> cdb{0x12, 0, 0, 0, 36, 0, 0xEE, 0xEE};  // INQUIRY, and bytes beyond its length
    sim::Bytes data = sim::Bytes(70'000);
    SCSI_REQUEST request{.cdb = cdb.data(), .cdb_length = 6, .data = data.data(), .data_size = 36};
};

TEST_F(Transport, FillsTheDriversRecordByteForByte)
{
    request.timeout = 0x0001'0203;
    request.data_size = 70'000;
    ASSERT_EQ(SC_ExecuteSCSICommand(PhysicalDevice(1).get(), &request), kSuccess);

    const auto record = LastCommand().passthrough;
    EXPECT_EQ(Hex(record, 0, 12), "00 00 00 C0 00 00 01 01 06 A0 03 02");
    EXPECT_EQ(Hex(record, 12, 16), "12 00 00 00 24 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(record, 28, 48), Hex(sim::Bytes(48)));
    EXPECT_EQ(Hex(record, 76, 2), "70 11");
    EXPECT_EQ(std::memcmp(&record[78], &request.data, 8), 0);
    EXPECT_EQ(Hex(data, 2, 3), "06 02 1F");
}

TEST_F(Transport, TheDirectionChoosesByteNine)
{
    const std::uint8_t expected[] = {0xA0, 0xA1, 0x60, 0x61, 0xE0, 0x20, 0x20};
    for (std::uint32_t direction = 0; direction < std::size(expected); ++direction) {
        request.direction = SC_DIRECTION{direction};
        Send();
        EXPECT_EQ(LastCommand().passthrough[9], expected[direction]) << direction;
    }
}

TEST_F(Transport, ARefusedCommandWasCarriedAndItsSenseStaysInTheBuffer)
{
    controller.Fail(sim::kAnyCommand, {}, {.scsi_status = 2, .command_status = 0x0102, .sense = sim::Bytes(40, 0x70)});
    for (const auto& [size, filled] : {std::pair{0U, 0}, {4U, 4}, {64U, 32}}) {
        sim::Bytes sense(size);
        request.sense_data = sense.data();
        request.sense_data_size = size;
        EXPECT_EQ(Send(), kSuccess);
        EXPECT_EQ(request.scsi_status, 2);
        EXPECT_EQ(request.command_status, 0x0102);
        EXPECT_EQ(request.sense_length, 32U);
        EXPECT_EQ(std::ranges::count(sense, 0x70), filled);
        EXPECT_EQ(request.sense_data, sense.data());
        EXPECT_EQ(request.sense_data_size, size);
    }
}

TEST_F(Transport, AFailureGivesItsCauseAndLeavesTheStatusesAlone)
{
    const struct {
        sim::Fault fault;
        std::int32_t transport_result;
    } cases[] = {{{.invoke_result = 7, .driver_status = 9}, 7},
                 {{.invoke_result = -1, .driver_status = 9}, 9},
                 {{.invoke_result = -1}, 0},
                 {{.driver_status = -9}, -9}};
    request.scsi_status = 0x55;
    for (const auto& row : cases) {
        controller.FailNth(1, row.fault);
        EXPECT_EQ(Send(), kFailure);
        EXPECT_EQ(request.transport_result, row.transport_result);
        EXPECT_EQ(request.scsi_status, 0x55);
        EXPECT_EQ(sim::OpenHandles(), 0U);
    }

    sim::FailInit({}, 13);
    EXPECT_EQ(Send(), kFailure);
    EXPECT_EQ(request.transport_result, 13);
}

TEST_F(Transport, ABadNodeNameOrCdbNeverReachesTheLibrary)
{
    sim::FailInit({}, 13);
    request.cdb_length = 17;
    EXPECT_EQ(Send(), kFailure);
    EXPECT_EQ(request.transport_result, 0);

    request.cdb_length = 6;
    for (const char* node : {"drvr:06_ctrl:10", "drvr:04_ctrl:00", "drvr:06_ctrl:xx", "/dev/something0"}) {
        SC_ChangeDeviceSystemProperty(adapter.get(), kDevicePropertyNode, node, 15);
        EXPECT_EQ(Send(), kFailure) << node;
        EXPECT_EQ(request.transport_result, 0) << node;
    }
}

TEST_F(Transport, EachDescriptorReachesItsOwnController)
{
    Install({{sim::LegacyController(0), sim::LegacyController(9), sim::ModernController(0)}});
    for (auto* descriptor : syscore::OwnedDescriptorList(SC_CreateControllerDescriptorList())) {
        EXPECT_EQ(SC_ExecuteSCSICommand(descriptor, &request), kSuccess);
        EXPECT_EQ(SC_ExecuteRegNewDiskMessage(descriptor), kSuccess);
    }
    for (std::size_t position = 0; position < 3; ++position) {
        EXPECT_EQ(sim::Remote(position).Count(sim::Scsi::kInquiry), 1U);
        EXPECT_EQ(sim::Remote(position).Count(sim::kRegisterNewDisks), 1U);
    }
}

TEST_F(Transport, RegisteringNewDisksFailsAtEveryStage)
{
    for (const sim::Fault& fault : {sim::InvokeFailure(), sim::DriverFailure()}) {
        controller.FailNth(1, fault);
        EXPECT_EQ(SC_ExecuteRegNewDiskMessage(adapter.get()), kFailure);
    }
    sim::FailInit();
    EXPECT_EQ(SC_ExecuteRegNewDiskMessage(adapter.get()), kFailure);
}

TEST_F(Transport, ASlowCommandHoldsUpNoOther)
{
    auto hold = controller.HoldNext(sim::Scsi::kInquiry);
    std::jthread slow([this] { EXPECT_EQ(Send(), kSuccess); });
    ASSERT_TRUE(hold.WaitUntilReached());
    EXPECT_NE(PhysicalDevice(0), nullptr);
    hold.Release();
}

TEST_F(Transport, EveryCommandIsTracedAndOnlyTroubleAsAnError)
{
    support::DebugLog log(kLogTrace);
    Send();
    EXPECT_THAT(log.Take(), ElementsAre("SCSI(6,0[36],6):12000000240000000000000000000000 => "
                                        "OK/00/0000/0/(32/0):0000000000000000000000000000\n"));

    SC_SetDebugLogLevel(kLogError);
    Send();
    EXPECT_THAT(log.Take(), IsEmpty());

    controller.FailNth(1, sim::DriverFailure(-9));
    Send();
    controller.FailNth(1, sim::CheckCondition());
    Send();
    EXPECT_THAT(log.Take(), ElementsAre(testing::HasSubstr("=> FAILED/00/0000/-9/(32/32):00"),
                                        testing::EndsWith("=> OK/02/0001/0/(32/18):700004000000000A000000004400\n")));
}

TEST_F(Transport, TheHookFollowsEveryCommandThatHadADescriptor)
{
    static std::vector<SCSI_REQUEST*> seen;
    seen.clear();
    SC_SetSCSICommandCallback([](SCSI_REQUEST* done) { seen.push_back(done); });
    support::DebugLog log;
    sim::Bytes no_records{2, 0};

    EXPECT_EQ(Send(), kSuccess);
    EXPECT_EQ(SC_ExecuteSCSICommand(AsDescriptor(no_records), &request), kFailure);
    EXPECT_EQ(SC_ExecuteSCSICommand(nullptr, &request), kFailure);

    SC_SetSCSICommandCallback(nullptr);
    EXPECT_THAT(seen, ElementsAre(&request, &request));
    EXPECT_THAT(log.Take(), ElementsAre("Unable to decode protocol type, protocol address, or device node\n"));
}

TEST_F(Transport, ProtocolOneHasItsOwnLogicalReport)
{
    SetProtocol(adapter.get(), 1);
    cdb[0] = 0xC2;
    Send();
    EXPECT_EQ(LastCommand().cdb[0], 0xC4);
}

}  // namespace
