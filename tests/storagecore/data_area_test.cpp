// The life of a controller data area, the BMIC helpers, and the replies that it caches.
#include <set>

#include "fixture.h"
#include "storagecore/update_buffers.h"
#include "storc_cda_main/cached.h"
#include "storc_cda_main/long_replies.h"

namespace {

using sim::Bmic;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using enum SA_INITIALIZE_RESULT;

// Starts from a modern controller with four drives. Replies already read are kept in `cda`, so a
// test that changes one of them has to call Rescan or Invalidate before the change shows.
class DataArea : public StorageCoreTest {
protected:
    DataArea() { Open(support::ControllerWithDrives(sim::Kind::kModern, 4)); }

    // Gives the transfer lengths that were asked for, in the order sent, which shows whether a
    // short first read was followed by a longer one.
    std::vector<std::size_t> LengthsOf(Bmic code) const
    {
        std::vector<std::size_t> lengths;
        for (const sim::Command& command : controller.Commands(code)) lengths.push_back(command.length);
        return lengths;
    }
};

TEST_F(DataArea, GenerationFollowsPciIdsThenFeaturePagesThenLengths)
{
    struct Case {
        sim::Bytes pci_ids;
        bool pages;
        std::uint16_t identify_length;
        std::uint8_t parameters_length;
        int generation;
    };
    const sim::Bytes unknown{1, 2, 3, 4};
    // The first four rows have feature pages as well and still get 4 to 7, so known PCI ids win
    // over the pages, and pages give 8 whatever the lengths are. The remaining rows sit on the
    // boundaries: 289 is still 1 and 290 is 2, while at 317 the parameters length decides, 206
    // giving 4 and 207 giving 5.
    const Case cases[] = {
        {{0x8D, 0x02, 0x3C, 0x10}, true, 557, 255, 4},
        {{0x90, 0x02, 0x05, 0x90}, true, 557, 255, 5},
        {{0x8D, 0x02, 0x05, 0x90}, true, 557, 255, 6},
        {{0x8F, 0x02, 0x05, 0x90}, true, 557, 255, 7},
        {unknown, true, 557, 255, 8},
        {unknown, false, 276, 255, 1},
        {unknown, false, 289, 255, 1},
        {unknown, false, 290, 255, 2},
        {unknown, false, 292, 255, 3},
        {unknown, false, 316, 255, 4},
        {unknown, false, 317, 206, 4},
        {unknown, false, 317, 207, 5},
    };
    for (const Case& c : cases) {
        controller.Heal();
        controller.Overwrite(Bmic::kIdentifyController, 365, c.pci_ids);
        controller.Overwrite(Bmic::kIdentifyController, 271, {static_cast<std::uint8_t>(c.pages ? 0x80 : 0)});
        // The length is stored low byte first: 557 is 0x022D and goes in as 0x2D, 0x02.
        controller.Overwrite(
            Bmic::kIdentifyController, 240,
            {static_cast<std::uint8_t>(c.identify_length), static_cast<std::uint8_t>(c.identify_length >> 8)});
        controller.Overwrite(Bmic::kSenseControllerParameters, 188, {c.parameters_length, 0});
        Rescan();
        EXPECT_EQ(cda->generation, c.generation) << c.identify_length;
    }
}

TEST_F(DataArea, IdentificationTriesTwiceAndRefusesOldControllers)
{
    controller.Fail(Bmic::kIdentifyController, {.times = 1});
    EXPECT_EQ(Initialize(), kSuccess);

    controller.Fail(Bmic::kIdentifyController);
    // Clearing the log makes the count below cover the re-enumeration alone: two identify attempts
    // and nothing after them.
    controller.ClearLog();
    EXPECT_EQ(SA_ReenumerateCDA(cda), kIdentifyFailed);
    EXPECT_EQ(controller.Count(), 2U);
    EXPECT_FALSE(SA_RequestArrayConfigurationInformation(cda));

    controller.Heal();
    // One less than 276, the smallest length in the generation table above, and already refused.
    controller.Overwrite(Bmic::kIdentifyController, 240, {0x13, 0x01});  // 275
    support::DebugLog log;
    EXPECT_EQ(Initialize(), kUnsupportedController);
    EXPECT_THAT(log.Take(), ElementsAre("Device not a supported controller\n"));
}

TEST_F(DataArea, InitializationWithoutMemoryLeavesNothingBehind)
{
    // The descriptor list is built before memory is made to fail, so that its own allocations are
    // not counted.
    const syscore::OwnedDescriptorList found(SC_CreateControllerDescriptorList());
    SA_UnInitializeCDA(cda);
    EXPECT_EQ(SA_InitializeCDA(cda, nullptr), kInvalidArgument);

    long allocation = 0;
    // Round n lets the n-th allocation fail. Losing the first one gives the same result as passing
    // no descriptor, and losing the second or third means a mutex is missing; in each case the
    // descriptor and both mutexes must be empty again.
    for (const SA_INITIALIZE_RESULT expected : {kInvalidArgument, kNoMutex, kNoMutex}) {
        const support::FailingAllocation failing(++allocation);
        EXPECT_EQ(SA_InitializeCDA(cda, *found.begin()), expected);
        EXPECT_FALSE(cda->descriptor || cda->cda_lock || cda->event_queue_mutex);
        EXPECT_FALSE(SA_RequestIdentifyControllerBuffer(cda));
    }
    EXPECT_EQ(SA_ReInitializeCDA(nullptr), kInvalidArgument);
    EXPECT_FALSE(FindModelledDrive(nullptr, 0));
}

// The limit comes to less than 2,000,000 bytes for one data area.
TEST_F(DataArea, TenOfThemLeaveMostOf64MegabytesFree) { EXPECT_LT(10 * SA_GetCDASize(), 20'000'000U); }

class Caching : public BothKindsTest {};
INSTANTIATE_TEST_SUITE_P(, Caching, kBothKinds, KindName);

TEST_P(Caching, NothingIsReadTwiceBetweenTwoReinitializations)
{
    sim::Controller built = WithDrives(4);
    sim::AddLogicalDrive(built, sim::Raid::k5, {0, 1, 2});
    Open(built);
    ASSERT_EQ(SA_ReenumerateCDA(cda), kSuccess);

    // The whole command block is the key, so reads of the same code for different drives count as
    // different. Commands outside the BMIC family are skipped and may repeat.
    std::set<sim::Bytes> seen;
    for (const sim::Command& command : controller.Commands()) {
        if (command.code.family != sim::Code::Family::kBmic) continue;
        EXPECT_TRUE(seen.insert(command.cdb).second) << ::testing::PrintToString(command.cdb);
    }
    EXPECT_EQ(controller.Count(Bmic::kEncryption), IsModern() ? 8U : 0U);

    controller.ClearLog();
    // Touches five kinds of cached data. Right after the enumeration this must send nothing, and
    // after a Rescan the counts below must come out as one read per item.
    const auto read_some = [&] {
        return CachedSubsystemParameters(cda) && CachedSurfaceStatus(cda) && FindModelledDrive(cda, 3) &&
               CachedLogicalDriveIdentify(cda, 0) && FindEnclosure(cda, 0);
    };
    EXPECT_TRUE(read_some());
    EXPECT_EQ(controller.Count(), 0U);

    Rescan();
    EXPECT_TRUE(read_some());
    EXPECT_EQ(controller.Count(Bmic::kSenseSubsystemParameters), 1U);
    EXPECT_EQ(controller.Count(Bmic::kIdentifyLogicalDrive), 1U);
    // Only drive 3 is looked up, yet each of the four drives is identified once.
    EXPECT_EQ(controller.Count(Bmic::kIdentifyPhysicalDrive), 4U);
}

TEST_F(DataArea, FailedReadIsTriedAgain)
{
    // The fault lasts for one command, so the second request succeeds only if the failure itself
    // was not cached.
    controller.Fail(Bmic::kSenseMnpStatus, {.times = 1});
    EXPECT_FALSE(SA_RequestSenseMNPStatusBuffer(cda));
    EXPECT_TRUE(SA_RequestSenseMNPStatusBuffer(cda));

    Rescan();
    // Feature pages depend on the identify reply. With that one dropped and its next read failing,
    // the request must fail and not remember the controller as one without pages.
    Invalidate(cda, CachedItem::kIdentifyController);
    controller.Fail(Bmic::kIdentifyController, {.times = 1});
    EXPECT_FALSE(SA_RequestFeaturePages(cda));
    EXPECT_TRUE(CachedFeaturePages(cda).ValueOr(wire::SENSE_FEATURE::raid5, false));
}

TEST_F(DataArea, NumbersOutOfRangeAreLoggedAndSendNothing)
{
    support::DebugLog log;
    EXPECT_FALSE(SA_RequestIdentifyLogicalDriveBuffer(cda, 64));
    EXPECT_FALSE(SA_RequestIdentifyPhysicalDriveBuffer(cda, 384));
    EXPECT_FALSE(_SA_InvalidatePDRecordIDPDBuffer(cda, 384));
    EXPECT_THAT(log.Take(), ElementsAre("error: Request for ld out of range", "error: Request for pd out of range",
                                        "Error: PD number out of range\n"));
    // The numbers are checked before a command is built, so the controller never hears of them.
    EXPECT_EQ(controller.Count(), 0U);
}

TEST_F(DataArea, OnlyCheckConditionAndTheTransportFailAPlainHelper)
{
    struct Case {
        sim::Fault fault;
        bool plain, with_sense;
        std::array<int, 3> sense;
    };
    // The first row is fixed-format sense data, with the key in byte 2 and the two codes in bytes
    // 12 and 13; the 0x72 row is descriptor format, which has them in bytes 1 to 3. Status 8
    // passes even the plain helper, and the helper with sense succeeds on a check condition, so
    // its callers have to look at the result and not just at the return value.
    const Case cases[] = {
        {sim::CheckCondition({0xF0, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x01}), false, true, {5, 0x24, 1}},
        {sim::CheckCondition({0x72, 0x0B, 0x47, 0x03}), false, true, {0x0B, 0x47, 3}},
        {{.scsi_status = 8}, true, true, {}},
        {sim::DriverFailure(), false, false, {}},
    };
    for (const Case& c : cases) {
        // Two faults, one for each of the two helpers called below.
        controller.Fail(Bmic::kSenseMnpStatus, {.times = 2}, c.fault);
        wire::MNP_STATUS reply;
        BMIC_SENSE_RESULT result;
        EXPECT_EQ(_SA_BMICHelperReadBuffer(cda->descriptor.get(), Bmic::kSenseMnpStatus, 0, 0, reply.data(), 16),
                  c.plain);
        EXPECT_EQ(_SA_BMICHelperReadBufferWithSense(cda->descriptor.get(), Bmic::kSenseMnpStatus, 0, 0, reply.data(),
                                                    16, &result),
                  c.with_sense);
        EXPECT_EQ(result.scsi_status, c.fault.scsi_status);
        EXPECT_THAT(c.sense, ElementsAre(result.sense_key, result.asc, result.ascq));
    }
}

TEST_F(DataArea, FeaturePagesLandInTheirSlotsAndNoFurther)
{
    controller.Rewrite(Bmic::kSenseFeaturePages, [](sim::Bytes& reply) {
        // The header states 0xFFFF bytes, which with its own 4 makes the 65539 in the log. Page
        // 0x01/0x02 brings 24 bytes for a slot of 20, and the last page claims 0x7FFF bytes, far
        // more than the reply has.
        reply = {0, 0, 0xFF, 0xFF, 20, 1, 1, 0, 9, 14, 1, 1, 0, 9, 17, 1, 1, 0, 7, 1, 2, 24, 0};
        reply.insert(reply.end(), 24, 0xEE);
        reply.insert(reply.end(), {2, 1, 0xFF, 0x7F, 0xEE});
    });
    Rescan();
    support::DebugLog log(kLogTrace);
    const auto pages = CachedFeaturePages(cda);
    ASSERT_TRUE(pages);

    // Page 0x01/0x02 starts at byte 5 with its 4-byte header, followed by 20 of its 24 data bytes;
    // the surplus must not spill into the next slot. Page 17 fills bytes 225 to 229, the very end
    // of the array. The last page leaves nothing behind.
    std::array<std::uint8_t, 230> expected{0, 0, 0, 0, 0, 1, 2, 24, 0};
    std::fill_n(expected.begin() + 9, 20, 0xEE);
    std::ranges::copy(sim::Bytes{17, 1, 1, 0, 7}, expected.begin() + 225);
    EXPECT_EQ(pages->bytes, expected);
    EXPECT_THAT(log.Take(),
                ElementsAre(HasSubstr("SCSI"), "The sense features command requires 65539 memory, only 601 allocated",
                            "Unknown page 0x14/0x01",
                            "Feature page size mismatch: got 24 B (expected 20 B) for page 0x01/0x02\n"));
}

TEST_F(DataArea, DriveSizesFollowFromItsIdentifyData)
{
    sim::Device multi_lun = sim::Hdd512e();
    multi_lun.luns = 3;
    controller.Do(sim::AddDevice, 300, multi_lun);
    const auto drive = CachedDrive(cda, 300);
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->logical_block_size, 512U);
    EXPECT_EQ(drive->physical_block_size, 4096);
    EXPECT_EQ(drive->total_blocks, 7'814'037'168U);
    // This is 65,536 blocks less than the total, the part held in reserve.
    EXPECT_EQ(drive->configurable_blocks, 7'813'971'632U);
    // The first of the three LUNs is the drive itself, so two remain as extras.
    ASSERT_EQ(drive->extra_luns.size(), 2U);
    EXPECT_EQ(drive->extra_luns[1].total_blocks, 7'814'037'168U);
    // The last command reads LUN 2, given in byte 1. Drive 300 is 0x12C and is split, with 0x2C
    // (44) in byte 2 and the high 1 in byte 9. Bytes 7 and 8 ask for 0x0C00, or 3072, bytes.
    EXPECT_THAT(controller.Commands(Bmic::kIdentifyPhysicalDrive).back().cdb,
                ElementsAre(0x26, 2, 44, 0, 0, 0, 0x15, 0x0C, 0, 1, 0, 0, 0, 0, 0, 0));

    // An exponent of 35, a reserved area larger than the drive, and 5 LUNs.
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 1795, {35});
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 8, {0xFF, 0xFF, 0xFF, 0xFF});
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 1763, {5});
    // Drive 0 is looked up for the first time here, so it gets the changed reply without a Rescan.
    // A shift by 35 would not fit 32 bits, and subtracting the oversized reserve would wrap below
    // zero, hence the 4096 and the 0.
    const auto odd = CachedDrive(cda, 0);
    EXPECT_EQ(odd->physical_block_size, 4096);
    EXPECT_EQ(odd->configurable_blocks, 0U);
    EXPECT_TRUE(odd->extra_luns.empty());
}

TEST_F(DataArea, StatusMapsAreFollowedBeyondTheFirstReadButNotBeyondTheReply)
{
    controller.Do(sim::AddLogicalDrive, sim::Raid::k1, {0, 1}, 0, 0);
    controller.Overwrite(Bmic::kSenseLogicalDriveStatus, 1020, {0xA0, 0x0F, 0, 0});  // 4000 bytes in all
    controller.Overwrite(Bmic::kSenseLogicalDriveStatus, 1004, {0x9F, 0x0F});        // failed drives: in the last one
    controller.Overwrite(Bmic::kSenseLogicalDriveStatus, 1008, {0xFF, 0xFF});
    controller.Overwrite(Bmic::kSenseLogicalDriveStatus, 3999, {0x02});
    controller.Overwrite(Bmic::kSenseLogicalDriveStatus, 1044, {0x1B, 0x04, 0, 0, 0, 0, 0, 0x03});  // ends before 1051

    const auto status = CachedLogicalDriveStatus(cda, 0);
    ASSERT_TRUE(status);
    // The first read is 3265 bytes long; the reply then states 0x0FA0, or 4000, and is read again
    // in full.
    EXPECT_THAT(LengthsOf(Bmic::kSenseLogicalDriveStatus), ElementsAre(3265, 4000));
    // The map starts at 0x0F9F, or 3999, the last byte of the reply, and claims 0xFFFF bytes. Only
    // that one byte exists, and its 0x02 stands for drive 1.
    EXPECT_EQ(status->failed_drives.map(), 0b10);
    EXPECT_TRUE(status->spares_in_use.Empty());
    EXPECT_FALSE(status->reply.get(wire::LOGICAL_DRIVE_STATUS::volatile_keys));
}

TEST_F(DataArea, LongRepliesHoldWhatTheyState)
{
    controller.Overwrite(Bmic::kSenseSurfaceStatus, 1422, {0xFF, 0xFF, 0xFF, 0xFF});
    const Reply surface = ReadCompleteSurfaceStatus(cda);
    EXPECT_THAT(LengthsOf(Bmic::kSenseSurfaceStatus), ElementsAre(6904, 65535));
    // The stated length was 0xFFFFFFFF. The reader corrects the field to the 65535 bytes it holds,
    // so code that walks the reply by this field stays inside it.
    EXPECT_EQ(surface.view().get(wire::SURFACE_STATUS::dwTotalStructureLength), 65535U);

    // Three uses cover both reads of the first request and the short read of the next one.
    controller.Overwrite(Bmic::kSenseSensors, 0, {40}, {.times = 3});
    EXPECT_TRUE(_SA_GetSenseSensorInfoBuffer(cda, wire::kTemperatureSensors));
    EXPECT_THAT(LengthsOf(Bmic::kSenseSensors), ElementsAre(1516, 1892));
    // The second request sees 40 sensors in its short read and 41 in its long one. A count that
    // grew in between no longer fits the buffer, so the request gives nothing and not a cut-off
    // list.
    controller.Overwrite(Bmic::kSenseSensors, 0, {41}, {.skip = 1});
    EXPECT_EQ(SA_GetSenseTemperatureSensorInfoBuffer(cda), nullptr);

    EXPECT_TRUE(ReadEraseStatus(cda, 0));
    EXPECT_EQ(LengthsOf(Bmic::kSenseEraseStatus).front(), 666U);
    controller.Overwrite(Bmic::kSenseEraseStatus, 0, {0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_TRUE(SA_RequestEraseStatusBuffer(cda));
    // The stated count of 0x7FFFFFFF is cut down to the entries that the reply type has room for.
    EXPECT_EQ(cda->erase_status_entries, wire::ERASE_ENTRIES());
    controller.Overwrite(Bmic::kSenseEraseStatus, 12, {0, 0, 0, 0});
    EXPECT_EQ(SA_GetEraseStatusBuffer(cda, kInvalidPDNumber), nullptr);
}

TEST_F(DataArea, RemoteVolumesComeFromTheLogicalReport)
{
    controller.Rewrite(sim::Scsi::kReportLogicalLuns, [](sim::Bytes& report) {
        // An 8-byte header, whose byte 3 gives the 48 bytes that follow, and two entries of 24
        // bytes. The second entry starts at 32; the first stays zero and does not become a remote
        // volume.
        report.assign(8 + 2 * 24, 0);
        report[3] = 48;
        report[32 + 4] = 1;
        report[32 + 8] = 0xA1;
        report[32 + 15] = 0xA8;
        report[32 + 16] = 0xFF;
    });
    // Only the first 8 of the 16 id bytes are kept: the 0xFF written to the ninth must come out as
    // 0.
    EXPECT_THAT(FindRemoteVolume(cda, 0).ValueOr(&RemoteVolumeRecord::device_unique_id, {}),
                ElementsAre(0xA1, 0, 0, 0, 0, 0, 0, 0xA8, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(FindRemoteVolume(cda, 1));
}

TEST_F(DataArea, NoDriveGetsItsNeighboursAddressWhenMemoryIsShort)
{
    for (const std::uint16_t drive : sim::Numbers{0, 1, 2})
        controller.Do(sim::AddLogicalDrive, sim::Raid::k0, {drive}, 0, 0);
    // Each round lets a later allocation fail, until one passes without a failure and so has
    // covered them all.
    for (long allocation = 1;; ++allocation) {
        Rescan();
        // Done while memory is still available, so that the failure hits the building of the
        // descriptors and not the reading of the configuration.
        ASSERT_TRUE(SA_RequestArrayConfigurationInformation(cda));
        const support::FailingAllocation failing(allocation);
        EXPECT_TRUE(SA_RequestLogicalDriveDescriptors(cda));
        for (std::uint16_t number = 0; number < 3; ++number) {
            const DeviceDescriptor* descriptor = cda->ld_record_list[number].descriptor.get();
            // A drive may lack its descriptor only if an allocation did fail; one that is there
            // must carry its own number.
            if (!descriptor && failing.HasStruck()) continue;
            EXPECT_EQ(syscore::GetProperty<std::uint16_t>(descriptor, kDevicePropertyNumber), number);
        }
        if (!failing.HasStruck()) break;
    }
}

TEST_F(DataArea, DeviceBeyondTheSupportedNumbersGetsNoDescriptor)
{
    // The two bytes mean 256 * (2 - 1) + 144 = 400, past the limit of 384. The entry is logged and
    // skipped, and the request still succeeds for the other drives.
    controller.Overwrite(sim::Scsi::kReportPhysicalLuns, 8 + 6, {144, 2});  // the first entry becomes device 400
    support::DebugLog log;
    EXPECT_TRUE(SA_RequestPhysicalDriveDescriptors(cda));
    EXPECT_THAT(log.Take(), Contains("Invalid PD descriptor for pd:400\n"));
    EXPECT_FALSE(cda->pd_record_list[0].descriptor);
    EXPECT_TRUE(cda->pd_record_list[3].descriptor);
}

}  // namespace
