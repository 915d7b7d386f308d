#include "storagecore/physical_drive_operations.h"

#include <future>
#include <numeric>

#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/physical_device_commands.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storc_cda_main/cached.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using sim::Scsi;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum SA_MNP_RESET_MODE;

using LedInfo = std::unique_ptr<_SA_IDENTIFICATION_LED_INFO, decltype(&SA_DestroyIdentificationLEDInfo)>;

/// A mirror on the drives 0 and 1, the SSD 2, the expander 16, and the drives 44 and 300, which share their low byte.
class DriveOperations : public StorageCoreTest {
protected:
    void SetUp() override
    {
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 2);
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1});
        sim::AddDevice(built, 2, sim::Ssd());
        sim::AddDevice(built, 16, sim::Expander());
        sim::AddDevice(built, 44, sim::Hdd());
        sim::AddDevice(built, 300, sim::Hdd());
        built.settings.features.set(wire::SENSE_FEATURE::self_encrypting_drives, true);
        built.settings.features.set(wire::SENSE_FEATURE::sed_security_refresh, true);
        Open(built);
    }

    LedInfo Leds() const { return {SA_GetIdentificationLEDInfo(cda), SA_DestroyIdentificationLEDInfo}; }

    bool Light(std::uint16_t drive, bool on, std::uint32_t seconds) const
    {
        const LedInfo leds = Leds();
        SA_SetPhysicalDriveIdentificationLEDStatus(leds.get(), drive, on);
        return SA_WriteIdentificationLEDStatus(leds.get(), seconds);
    }

    sim::Numbers Lit() const
    {
        const LedInfo leds = Leds();
        sim::Numbers lit;
        for (const auto drive : Enumerate(SA_EnumerateIdentificationLEDPhysicalDrives, leds.get()))
            lit.push_back(drive);
        return lit;
    }

    sim::Command LastWrite() const { return controller.Writes().at(controller.Writes().size() - 1); }

    /// A payload of `size` bytes that is zero after `start`.
    static Bytes Padded(Bytes start, std::size_t size)
    {
        start.resize(size);
        return start;
    }

    void MakeSelfEncrypting(std::uint16_t drive)
    {
        controller.Edit([=](sim::Controller& state) { state.devices[drive].sed_flags = 1; });
        Rescan();
    }
};

TEST_F(DriveOperations, LedsReadBackUntilTheyAreClearedOrRunOut)
{
    ASSERT_TRUE(Light(1, true, 10));
    ASSERT_TRUE(Light(44, true, 3600));
    controller.Do(sim::AdvanceTime, 600);
    EXPECT_THAT(Lit(), ElementsAre(1, 44));
    EXPECT_EQ(SA_GetPhysicalDriveIdentificationLEDStatus(Leds().get(), 1), 3000U);
    EXPECT_EQ(SA_GetPhysicalDriveIdentificationLEDStatus(Leds().get(), 0), 0U);

    ASSERT_TRUE(Light(1, false, 60));
    EXPECT_THAT(Lit(), ElementsAre(44));
    controller.Do(sim::AdvanceTime, 60);
    EXPECT_THAT(Lit(), IsEmpty());

    ASSERT_TRUE(Light(300, true, 60));
    EXPECT_TRUE(controller.State().devices.at(300).led_lit);
    EXPECT_THAT(Lit(), IsEmpty()) << "the states above 255 are not taken from the controller";
}

TEST_F(DriveOperations, LedRecordIsFollowedOnlyInsideItsBuffer)
{
    Bytes record = Padded({20, 0, 0, 0, 30, 0, 0, 0, 0xEE}, 1024);
    std::ranges::copy(Bytes{0xFC, 0x03, 0xFF, 0xFF}, record.begin() + 264);  // 65,535 states from byte 1,020 on
    std::ranges::copy(Bytes{0x0F, 0x11, 0, 0}, record.begin() + 1020);
    controller.Overwrite(Bmic::kSenseIdentificationLeds, 0, record);
    EXPECT_THAT(Lit(), ElementsAre(0));

    const LedInfo leds = Leds();
    EXPECT_EQ(SA_GetRemainingIdentificationLEDDurationSeconds(leds.get()), 0U);
    SA_SetPhysicalDriveIdentificationLEDStatus(leds.get(), 3, true);
    SA_SetPhysicalDriveIdentificationLEDStatus(leds.get(), 4, true);
    ASSERT_TRUE(SA_WriteIdentificationLEDStatus(leds.get(), 0));
    std::ranges::copy(Padded({1}, 9), record.begin());
    record[1023] = 1;
    EXPECT_EQ(LastWrite().payload, record);
}

TEST_F(DriveOperations, LedsThatCouldNotBeReadAreNotWritten)
{
    controller.Fail(Bmic::kSenseIdentificationLeds);
    EXPECT_FALSE(Light(1, true, 3600));
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(DriveOperations, DisabledDriveDegradesItsVolumeAndComesBackWhenReenabled)
{
    EXPECT_EQ(SA_CanReenablePhysicalDrive(cda, 1), SA_CAN_REENABLE_DRIVE::kNotFailed);
    Rescan();
    ASSERT_TRUE(SA_DoDisablePhysicalDrive(cda, 1));
    EXPECT_EQ(LastWrite().index, 0U);
    EXPECT_EQ(LastWrite().payload, Padded({1}, 512));
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 1), 0x207U);
    EXPECT_EQ(CachedLogicalDriveStatus(cda, 0)->reply.bytes[0], 3) << "interim recovery";

    ASSERT_EQ(SA_DoReenablePhysicalDrive(cda, 1), SA_REENABLE_DRIVE_RESULT::kDone);
    EXPECT_EQ(LastWrite().index, 0x10000U);
    EXPECT_EQ(SA_GetPhysicalDriveHealth(cda, 1), SA_HEALTH::kOk);

    ASSERT_TRUE(SA_DoDisablePhysicalDrive(cda, 300));
    EXPECT_EQ(LastWrite().payload, Padded({0x2C, 0x01}, 512));

    controller.Fail(Bmic::kDisableDrive);
    EXPECT_FALSE(SA_DoDisablePhysicalDrive(cda, 0));
    EXPECT_EQ(SA_DoReenablePhysicalDrive(cda, 300), SA_REENABLE_DRIVE_RESULT::kNotDone);
}

TEST_F(DriveOperations, WhatIsNoPresentDriveIsRefusedWithoutACommand)
{
    controller.Do(sim::PullDrive, 1);
    Rescan();
    for (const std::uint16_t number : sim::Numbers{1, 16, 17, 384, 0xFFFF}) {
        EXPECT_EQ(SA_CanDisablePhysicalDrive(cda, number), SA_CAN_DISABLE_DRIVE::kNoSuchDrive) << number;
        EXPECT_FALSE(SA_DoDisablePhysicalDrive(cda, number));
        EXPECT_FALSE(SA_DoRefreshPhysicalDriveSecurityStatus(cda, number));
    }
    EXPECT_EQ(SA_CanReenablePhysicalDrive(cda, 384), SA_CAN_REENABLE_DRIVE::kNoSuchDrive);
    EXPECT_EQ(SA_CanRequeryPhysicalDevice(cda, 16), SA_CAN_REQUERY_DEVICE::kAllowed);
    for (const std::uint16_t number : sim::Numbers{1, 17, 384}) EXPECT_FALSE(SA_RequeryPhysicalDevice(cda, number));
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(DriveOperations, EachCheckHasItsOwnCodeForAnOldControllerAndForAFirmwareActivation)
{
    const auto codes = [&] {
        return std::vector<int>{ToUnderlying(SA_CanRequeryPhysicalDevice(cda, 0)),
                                ToUnderlying(SA_CanDisablePhysicalDrive(cda, 0)),
                                ToUnderlying(SA_CanReenablePhysicalDrive(cda, 0)),
                                ToUnderlying(SA_CanRefreshPhysicalDriveSecurityStatus(cda, 0)),
                                ToUnderlying(SA_CanRefreshAllPhysicalDrivesSecurityStatus(cda))};
    };
    EXPECT_THAT(codes(), ElementsAre(1, 0, 4, 4, 3));
    MakeSelfEncrypting(0);
    EXPECT_THAT(codes(), ElementsAre(1, 0, 4, 0, 0));

    controller.Edit([](sim::Controller& state) {
        state.settings.firmware_activation.set(wire::OFA_STATUS::state, wire::OFA_STATUS::kFirstStep);
    });
    Rescan();
    EXPECT_THAT(codes(), ElementsAre(4, 2, 2, 3, 2));

    Open(support::ControllerWithDrives(sim::Kind::kLegacy, 1));
    EXPECT_THAT(codes(), ElementsAre(2, 0, 1, 2, 1));
}

TEST_F(DriveOperations, RequeryAndSecurityRefreshHaveTheirDevicesIdentifiedAgain)
{
    MakeSelfEncrypting(300);
    const auto identified_again = [&] {
        controller.ClearLog();
        sim::Numbers numbers;
        for (const std::uint16_t drive : sim::Numbers{44, 300}) SA_GetPhysicalDriveMNPStatistic(cda, drive);
        for (const auto& command : controller.Commands(Bmic::kIdentifyPhysicalDrive)) numbers.push_back(command.drive);
        return numbers;
    };

    ASSERT_TRUE(SA_RequeryPhysicalDevice(cda, 300));
    EXPECT_EQ(LastWrite().payload, (Bytes{1, 0, 0, 0, 0x2C, 1, 0, 0}));
    EXPECT_THAT(identified_again(), ElementsAre(300));
    ASSERT_TRUE(SA_RequeryPhysicalDevice(cda, 0xFFFF));
    EXPECT_EQ(LastWrite().payload, (Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_THAT(identified_again(), ElementsAre(44, 300));

    ASSERT_TRUE(SA_DoRefreshPhysicalDriveSecurityStatus(cda, 300));
    EXPECT_EQ(LastWrite().cdb, Padded({0x27, 0, 0x2C, 0, 0, 0, 0x1F, 0, 0, 1}, 16));
    EXPECT_THAT(identified_again(), ElementsAre(300));
    ASSERT_TRUE(SA_DoRefreshAllPhysicalDrivesSecurityStatus(cda));
    EXPECT_EQ(LastWrite().cdb, Padded({0x27, 0, 0xFF, 0, 0, 0, 0x1F, 0, 0, 0xFF}, 16));
    EXPECT_THAT(identified_again(), ElementsAre(44, 300));

    controller.Fail(Bmic::kRequeryDevice);
    EXPECT_FALSE(SA_RequeryPhysicalDevice(cda, 300));
    EXPECT_THAT(identified_again(), IsEmpty());
}

TEST_F(DriveOperations, MnpStatisticsAreReadFromTheirPlacesAndReset)
{
    _SA_PHYSICAL_DRIVE_MNP_STATISTICS statistics{};
    Bytes each_its_offset(256);
    std::iota(each_its_offset.begin(), each_its_offset.end(), 0);
    controller.Overwrite(Bmic::kMnpStatistics, 0, each_its_offset, {.times = 1});
    ASSERT_EQ(SA_GetPhysicalDriveMNPStatistics(cda, 44, &statistics), SA_GET_MNP_STATISTICS::kSuccess);
    EXPECT_EQ(controller.Commands(Bmic::kMnpStatistics).at(0).index, 0x2C000200U);
    EXPECT_EQ(statistics.counter_202, 0xCBCA);
    EXPECT_EQ(statistics.counter_88, 0x5F5E5D5C5B5A5958U);
    EXPECT_EQ(statistics.counter_182, 0xB9B8B7B6);
    EXPECT_EQ(statistics.service_hours, 0x47464544U / 60);

    ASSERT_TRUE(SA_DoResetPhysicalDriveMNPStatistics(cda, 44, kPlain));
    EXPECT_EQ(LastWrite().index, 0x2C001000U);
    EXPECT_EQ(LastWrite().payload, Bytes(512));
    ASSERT_TRUE(SA_DoResetPhysicalDriveMNPStatistics(cda, 2, kWithSignature));
    EXPECT_EQ(LastWrite().index, 0x02008400U);
    ASSERT_EQ(SA_GetPhysicalDriveMNPStatistics(cda, 2, &statistics), SA_GET_MNP_STATISTICS::kSuccess);
    EXPECT_EQ(statistics.service_hours, 0U);

    controller.Fail(Bmic::kMnpStatistics);
    EXPECT_EQ(SA_GetPhysicalDriveMNPStatistics(cda, 2, &statistics), SA_GET_MNP_STATISTICS::kReadFailed);
}

TEST_F(DriveOperations, MnpCommandsSpareTheDrivesTheyCannotAddressOrShouldNotDisturb)
{
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 101, {0}, {.drive = 0});
    controller.Do(sim::TripSmart, 1);
    controller.Edit([](sim::Controller& state) { state.devices[2].erase_percent = 5; });

    _SA_PHYSICAL_DRIVE_MNP_STATISTICS statistics{};
    for (const auto& [number, code] : std::map<std::uint16_t, int>{{0, 3}, {1, 4}, {2, 4}, {16, 3}, {300, 3}}) {
        EXPECT_EQ(ToUnderlying(SA_GetPhysicalDriveMNPStatistics(cda, number, &statistics)), code) << number;
        EXPECT_EQ(ToUnderlying(SA_CanResetPhysicalDriveMNPStatistics(cda, number, kPlain)), code) << number;
        EXPECT_FALSE(SA_DoResetPhysicalDriveMNPStatistics(cda, number, kPlain));
    }
    EXPECT_FALSE(SA_DoResetPhysicalDriveMNPStatistics(cda, 44, SA_MNP_RESET_MODE{3}));
    EXPECT_EQ(controller.Count(Bmic::kMnpStatistics), 0U);
}

TEST_F(DriveOperations, StoppedDriveIsNotReady)
{
    EXPECT_TRUE(SA_PhysicalDriveTestUnitReady(cda, 300));
    ASSERT_TRUE(SA_PhysicalDriveStartStopUnit(cda, 300, true, false));
    EXPECT_FALSE(SA_PhysicalDriveTestUnitReady(cda, 300));
    EXPECT_TRUE(SA_PhysicalDriveTestUnitReady(cda, 44));
    ASSERT_TRUE(SA_PhysicalDriveStartStopUnit(cda, 300, false, true));
    EXPECT_TRUE(SA_PhysicalDriveTestUnitReady(cda, 300));

    const auto commands = controller.Commands(Scsi::kStartStopUnit);
    EXPECT_EQ(commands.at(0).cdb, (Bytes{0x1B, 1, 0, 0, 0, 0}));
    EXPECT_EQ(commands.at(1).cdb, (Bytes{0x1B, 0, 0, 0, 1, 0}));
}

TEST_F(DriveOperations, InquiryReadsAsMuchAsThereIsAndAsFits)
{
    std::string data(64, '#');
    ASSERT_TRUE(SA_PhysicalDriveStandardInquiryData(cda, 2, data.data(), data.size()));
    EXPECT_EQ(data.substr(8, 29), "ATA     SSD480A         SD04#");
    ASSERT_TRUE(SA_PhysicalDriveVPDPage(cda, 2, 0x80, data.data(), data.size()));
    EXPECT_EQ(data.substr(4, 13), "SIMC0096D0002");

    controller.ClearLog();
    controller.Overwrite(Scsi::kInquiry, 2, {0x01, 0x2C});
    ASSERT_TRUE(SA_PhysicalDriveVPDPage(cda, 2, 0x80, data.data(), data.size()));
    const auto commands = controller.Commands(Scsi::kInquiry);
    EXPECT_EQ(commands.at(0).cdb, (Bytes{0x12, 1, 0x80, 0, 4, 0}));
    EXPECT_EQ(commands.at(1).cdb, (Bytes{0x12, 1, 0x80, 0, 64, 0}));

    EXPECT_FALSE(SA_PhysicalDriveVPDPage(cda, 2, 0x77, data.data(), data.size())) << "the drive has no such page";
}

TEST_F(DriveOperations, RawCommandsLeaveTheDevicesAnswerToTheirCaller)
{
    controller.Do(sim::FailDrive, 1);
    std::array<std::uint8_t, 6> cdb{};
    SCSI_REQUEST scsi{.direction = SC_DIRECTION::kNone, .cdb = cdb.data(), .cdb_length = 6};
    EXPECT_TRUE(SA_SendPhysicalDeviceSCSICommand(cda, 1, &scsi));
    EXPECT_EQ(scsi.scsi_status, 2);
    EXPECT_EQ(scsi.sense_data, nullptr);
    EXPECT_EQ(scsi.sense_data_size + scsi.sense_length, 0U);

    std::array<char, 512> identity{};
    ATA_REQUEST ata{.current = {.command = 0xEC}, .data = identity.data(), .data_size = 512};
    EXPECT_TRUE(SA_SendPhysicalDeviceATACommand(cda, 2, &ata));
    EXPECT_EQ(std::string(&identity[46], 4), "DS40");

    std::array<std::uint8_t, 32> response{};
    SMP_REQUEST smp{.frame_type = 0x40, .response_data = response.data(), .response_size = 32};
    EXPECT_FALSE(SA_SendPhysicalDeviceSMPCommand(cda, 2, &smp));
    EXPECT_TRUE(SA_SendPhysicalDeviceSMPCommand(cda, 16, &smp));
    EXPECT_THAT(smp.destination_sas_address, ElementsAre(0x5A, 0x11, 0, 0x60, 0, 0, 0x11, 0));
    EXPECT_EQ(response[5], 36) << "the expander's phys";
}

TEST_F(DriveOperations, CommandForAnAbsentDriveDoesNotReachTheController)
{
    ASSERT_NE(SA_GetPhysicalDeviceDescriptor(cda, 7), nullptr);
    ATA_REQUEST ata{};
    EXPECT_FALSE(SA_CanSendPhysicalDeviceSCSICommand(cda, 7));
    EXPECT_FALSE(SA_PhysicalDriveStartStopUnit(cda, 7, false, false));
    EXPECT_FALSE(SA_SendPhysicalDeviceATACommand(cda, 7, &ata));
    EXPECT_EQ(controller.Count(Scsi::kStartStopUnit) + controller.Count(Scsi::kAtaPassThrough), 0U);
}

TEST_F(DriveOperations, RescanMayRunWhileADriveIsBusyWithACommand)
{
    sim::Hold hold = controller.HoldNext(Scsi::kTestUnitReady);
    auto ready = std::async(std::launch::async, SA_PhysicalDriveTestUnitReady, cda, std::uint16_t{0});
    ASSERT_TRUE(hold.WaitUntilReached());
    Rescan();
    hold.Release();
    EXPECT_TRUE(ready.get());
}

}  // namespace
