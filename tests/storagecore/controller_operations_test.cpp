/*
 * Checks the operations that change a controller: clock, settings, connector mode, out-of-band
 * interface, boot volumes and clearing the configuration. A test builds a simulated controller,
 * asks a SA_Can function for its answer, performs the change, and then compares the logged writes
 * or the simulator's state. Some changes stay pending until Reboot, and a change made directly in
 * the simulator needs Rescan before the library sees it. Failures are injected for single
 * commands, to show that a later step does not run when the step it depends on failed.
 */
#include "storagecore/controller_operations.h"

#include <ctime>

#include "live_array_fixture.h"
#include "storagecore/logical_drive.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using sim::Numbers;
using sim::Raid;
using testing::IsEmpty;
using enum SA_BOOT_DEVICE_TYPE;
using enum SA_BOOT_PRECEDENCE;

class ControllerOperations : public LiveArrayTest {
protected:
    // The default controller has drives but no logical drive, so HBA mode is allowed until a test
    // builds an array.
    ControllerOperations() { Open(WithArray({}, {})); }

    // Takes an int so that a test can pass a mode that does not exist, such as 3. An answer of 1
    // means that the change is allowed; other numbers are reasons against it.
    int ModeAnswer(int mode)
    {
        return ToUnderlying(SA_CanChangeControllerMode(cda, static_cast<SA_CONNECTOR_MODE>(mode)));
    }

    // The rescan must follow the restart, because the handle would otherwise go on answering from
    // before it.
    void Reboot()
    {
        controller.Do(sim::Reboot);
        Rescan();
    }
};

// The expected bytes are in local time, so the moment is built with mktime, and tm_isdst = -1 lets
// the library decide on summer time. The test then holds in any time zone.
TEST_F(ControllerOperations, TheClockIsSetInPackedLocalTime)
{
    std::tm local{.tm_sec = 9, .tm_min = 8, .tm_hour = 23, .tm_mday = 15, .tm_mon = 11, .tm_year = 126, .tm_isdst = -1};
    const std::time_t moment = std::mktime(&local);
    EXPECT_NE(SA_GetControllerTime(cda), moment);
    ASSERT_TRUE(SA_SetControllerTime(cda, static_cast<std::uint64_t>(moment)));
    // After a 6-byte tag and the length 8 come the packed decimal digits: 23 08 09 00 for the time
    // and 12 15 20 26 for 15 December 2026. 0x26 is the year's last two digits, not 38.
    EXPECT_EQ(Sent(Bmic::kSetTime), (Bytes{0x3C, 'H',  'W',  '>',  'T',  'D',  8,    0,    0x23, 0x08,
                                           0x09, 0x00, 0x12, 0x15, 0x20, 0x26, 0x44, 0x57, 0x5A, 0x5A}));
    EXPECT_EQ(SA_GetControllerTime(cda), moment);

    // Even the smallest, 2 to the power of 40 seconds, lies more than 30,000 years ahead, and its
    // year does not fit four digits. Nothing is written, so the count below is still 1.
    for (const std::uint64_t dateless : {~0ULL, 1ULL << 62, 1ULL << 40})
        EXPECT_FALSE(SA_SetControllerTime(cda, dateless));
    EXPECT_EQ(controller.Writes().size(), 1U);
}

// A row gives a setter, the command it must send and the bytes expected in the payload. Connector
// modes fill 16 bytes from 207, right up to the boot drive count at 223, so a wrong length would
// damage its neighbour.
TEST_F(ControllerOperations, EachSettingWritesItsOwnBytesOnceAndReportsAFailedWrite)
{
    const struct {
        std::function<bool()> set;
        Bmic command;
        std::size_t offset;
        Bytes bytes;
    } settings[] = {
        {[&] { return SA_SetControllerOSBootableDriveCount(cda, 5); }, Bmic::kSetControllerParameters, 223, {5}},
        {[&] { return SA_SetControllerExpanderMinimumScanDuration(cda, 180); },
         Bmic::kSetControllerParameters,
         286,
         {180, 0}},
        {[&] { return SA_DoChangeControllerPCIeOrdering(cda, SA_REQUESTED_PCIE_ORDERING::kRelaxed); },
         Bmic::kSetControllerParameters,
         290,
         {0, 1}},
        {[&] {
             // This setter returns a result code with 0 for success, not a bool, and is converted
             // to fit the table.
             return ToUnderlying(SA_SetControllerPersistentEventLogPolicy(cda, SA_EVENT_LOG_POLICY::kKeepNewest)) == 0;
         },
         Bmic::kSetControllerParameters,
         202,
         {1}},
        {[&] { return SA_DoChangeControllerMode(cda, SA_CONNECTOR_MODE::kMixed); }, Bmic::kSetControllerParameters, 207,
         Bytes(16, 2)},
        {[&] { return SA_DoChangePowerMode(cda, SA_REQUESTED_POWER_MODE::kBalanced); },
         Bmic::kPowerMode,
         0,
         {2, 0, 0, 0}},
        {[&] { return SA_SetControllerI2CAddress(cda, 0xA4); }, Bmic::kOutOfBand, 0, {}},
    };
    for (const auto& setting : settings) {
        SCOPED_TRACE(&setting - settings);
        // Just the first write fails. The second attempt has to send the value again, which it
        // would not do if the failed one had been remembered as set. The third finds the value in
        // place and sends nothing, so one write is logged.
        controller.Fail(setting.command, {.is_write = true, .times = 1});
        EXPECT_FALSE(setting.set());
        controller.ClearLog();
        ASSERT_TRUE(setting.set());
        EXPECT_FALSE(setting.set()) << "it has this value already";
        ASSERT_EQ(controller.Writes().size(), 1U);
        EXPECT_EQ(Slice(controller.Writes()[0].payload, setting.offset, setting.bytes.size()), setting.bytes);
    }

    // The new mode is only pending until the restart.
    EXPECT_TRUE(SA_ControllerCurrentModeIsRAID(cda));
    Reboot();
    EXPECT_TRUE(SA_ControllerCurrentModeIsMixed(cda));
    EXPECT_TRUE(SA_CurrentPowerModeIsBalanced(cda));
    EXPECT_EQ(SA_GetControllerPCIeOrdering(cda), 0x33);
    EXPECT_EQ(SA_GetControllerI2CAddress(cda), 0xA4);
}

// Range and enumeration checks come before any write. The longest scan duration is 180, so 181 is
// refused.
TEST_F(ControllerOperations, ValuesThatTheControllerCannotTakeAreRefused)
{
    EXPECT_EQ(ToUnderlying(SA_CanSetControllerExpanderMinimumScanDuration(cda, 181)), 3);
    EXPECT_EQ(ToUnderlying(SA_CanChangePowerMode(cda, SA_REQUESTED_POWER_MODE{3})), 2);
    EXPECT_EQ(ToUnderlying(SA_CanChangeControllerPCIeOrdering(cda, SA_REQUESTED_PCIE_ORDERING{2})), 4);
    EXPECT_EQ(ToUnderlying(SA_CanSetControllerPersistentEventLogPolicy(cda, SA_EVENT_LOG_POLICY{0})), 2);

    Open(sim::LegacyController());
    EXPECT_FALSE(SA_SetControllerOSBootableDriveCount(cda, 5)) << "its parameters end before that byte";
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(ControllerOperations, TheOutOfBandInterfaceIsCheckedMaskedAndPendingUntilTheReboot)
{
    const auto answer = [&](SA_OOB_CONFIGURATION wanted) {
        return ToUnderlying(SA_CanChangeControllerOOBConfiguration(cda, &wanted));
    };
    // Interface 3 does not exist (4), and the second field has its own rules per interface: with
    // interface 1 the value 4 is accepted but 5 is not.
    EXPECT_EQ((Bytes{answer({3, 0}), answer({1, 5}), answer({1, 4}), answer({2, 3}), answer({255, 7})}),
              (Bytes{4, 5, 1, 6, 1}));

    // Of 0xFC only the bits 0x0C are sent, and 0x1234 goes out low byte first.
    SA_OOB_CONFIGURATION wanted{1, 0xFC, 0x1234};
    ASSERT_TRUE(SA_DoChangeControllerOOBConfiguration(cda, &wanted));
    EXPECT_EQ(Slice(controller.Writes().at(0).payload, 4, 4), (Bytes{1, 0x0C, 0x34, 0x12}));
    Reboot();
    SA_OOB_CONFIGURATION active;
    SA_GetControllerActiveOOBConfiguration(cda, &active);
    // Because 0xFC was sent as 0x0C, this equality needs the same masking in the caller's own
    // structure.
    EXPECT_EQ(active, wanted);

    // With interface 0 the other two fields mean nothing and are written as zero, not as the 9s
    // passed in.
    SA_OOB_CONFIGURATION none{0, 9, 9};
    ASSERT_TRUE(SA_DoChangeControllerOOBConfiguration(cda, &none));
    EXPECT_EQ(Slice(controller.Writes().at(1).payload, 4, 4), Bytes(4, 0));

    controller.Edit([](sim::Controller& state) { state.vendor = "KRO"; });
    Rescan();
    EXPECT_EQ(answer({1, 0}), 3);
}

// In the second half the logical drive exists but its configuration cannot be read. The refusal
// must stay, since HBA mode would take away a volume that the library merely failed to see.
TEST_F(ControllerOperations, HbaModeIsRefusedWhileALogicalDriveExistsEvenUnread)
{
    EXPECT_EQ((std::array{ModeAnswer(0), ModeAnswer(1), ModeAnswer(3)}), (std::array{8, 1, 2}));
    Open(WithArray({Raid::k1}, {0, 1}));
    EXPECT_EQ(ModeAnswer(1), 16);
    controller.Fail(Bmic::kSenseConfiguration);
    Rescan();
    EXPECT_EQ(ModeAnswer(1), 16);
}

// Such a controller keeps its mode in bits 0x04 and 0x08 of parameter byte 123. HBA normally sets
// both, 0x81 to 0x8D; with rarividu_mode it sets 0x08 and clears 0x04, 0x85 to 0x89. RAID clears
// both. The bits 0x81 belong to other settings and must survive.
TEST_F(ControllerOperations, WithoutConnectorModesTheModeIsTwoBitsOfTheParameters)
{
    const struct {
        bool rarividu;
        SA_CONNECTOR_MODE mode;
        std::uint8_t before, after;
    } cases[] = {
        {false, SA_CONNECTOR_MODE::kHba, 0x81, 0x8D},
        {false, SA_CONNECTOR_MODE::kRaid, 0x8D, 0x81},
        {true, SA_CONNECTOR_MODE::kHba, 0x85, 0x89},
        {true, SA_CONNECTOR_MODE::kRaid, 0x89, 0x81},
    };
    for (const auto& [rarividu, mode, before, after] : cases) {
        sim::Controller built = sim::LegacyController();
        built.settings.identify.set(wire::IDENTIFY_CONTROLLER::mode_in_parameters, true);
        built.settings.identify.set(wire::IDENTIFY_CONTROLLER::rarividu_mode, rarividu);
        built.settings.parameters.bytes[123] = before;
        Open(built);
        // Mixed mode needs connector modes, so it is refused here.
        EXPECT_EQ(ModeAnswer(2), 4);
        ASSERT_TRUE(SA_DoChangeControllerMode(cda, mode));
        EXPECT_EQ(Sent(Bmic::kSetControllerParameters)[123], after);
    }
}

// In the mask, 0x1 removes the logical drives and 0x4 the keys. Alone, 0x4 is refused with 0x4000
// while an encrypted volume exists; together with 0x1 it is allowed, because the volumes go first.
TEST_F(ControllerOperations, TheKeysGoOnlyAfterTheLogicalDrivesThatNeedThem)
{
    sim::Controller built = Encrypting(WithArray({Raid::k1}, {0, 1}));
    built.logical_drives.at(0).encryption_flags = 1;
    Open(built);
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x4), 0x4000U);
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x5), 0x5U);
    EXPECT_EQ(ModeAnswer(1), 48);

    // When removing the volumes fails, the keys must not be touched, or the remaining data could
    // never be read again. The next attempt does both, and 0x1000 then says that no keys are left.
    controller.Fail(Bmic::kClearConfiguration, {.times = 1});
    EXPECT_EQ(SA_DoClearConfiguration(cda, 0x5), 0U);
    EXPECT_EQ(controller.Count(Bmic::kEncryption, {.is_write = true}), 0U);

    EXPECT_EQ(SA_DoClearConfiguration(cda, 0x5), 0x5U);
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x4), 0x1000U);
}

// The same order holds for 0x20, which releases managed self-encrypting drives: without 0x1 it is
// refused, and after a failed removal no such write is sent.
TEST_F(ControllerOperations, SelfEncryptingDrivesAreLetGoOnlyAfterTheirLogicalDrives)
{
    sim::Controller built = WithArray({Raid::k1}, {0, 1});
    sim::ManageSeds(built, {"The master key", "Its name"}, "");
    built.logical_drives.at(0).sed_flags = sim::sed::kEncryptedVolume;
    Open(built);
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x20), 0x10000000U);

    controller.Fail(Bmic::kClearConfiguration, {.times = 1});
    EXPECT_EQ(SA_DoClearConfiguration(cda, 0x21), 0U);
    EXPECT_EQ(controller.Count(Bmic::kManagedSed, {.is_write = true}), 0U);

    EXPECT_EQ(SA_DoClearConfiguration(cda, 0x21), 0x21U);
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x20), 0x2000000U);
}

// Here no volume is marked as encrypted. The refusal comes from not knowing: an unreadable volume
// might need the keys, so the whole request is dropped, including the 0x1 part.
TEST_F(ControllerOperations, TheKeysStayWhileALogicalDriveCannotBeRead)
{
    sim::Controller with_seds = WithArray({Raid::k1}, {0, 1});
    sim::ManageSeds(with_seds, {"The master key", "Its name"}, "");
    for (const auto& [built, operations] :
         {std::pair{Encrypting(WithArray({Raid::k1}, {0, 1})), 0x5U}, {with_seds, 0x21U}}) {
        Open(built);
        controller.Fail(Bmic::kSenseConfiguration, {.drive = 0});
        Rescan();
        EXPECT_EQ(SA_DoClearConfiguration(cda, operations), 0U);
        EXPECT_THAT(controller.Writes(), testing::IsEmpty());
    }
}

// Both boot entries first point to logical drive 0, then the secondary one moves to drive 1, so
// that clearing can be seen to affect one entry alone.
TEST_F(ControllerOperations, ABootVolumeIsClearedOnlyWhereItIsThatDevice)
{
    Open(WithArray({Raid::k1, Raid::k1}, {0, 1}));
    EXPECT_EQ(ToUnderlying(SA_CanSetBootableVolume(cda, SA_BOOT_PRECEDENCE{4}, kLogicalDrive, 0)), 3);
    EXPECT_EQ(ToUnderlying(SA_CanSetBootableVolume(cda, kPrimary, kLogicalDrive, 2)), 5);
    EXPECT_EQ(ToUnderlying(SA_CanSetBootableVolume(cda, kPrimary, kPhysicalDrive, 0)), 6);
    ASSERT_TRUE(SA_DoSetBootableVolume(cda, kBoth, kLogicalDrive, 0));
    ASSERT_TRUE(SA_DoSetBootableVolume(cda, kSecondary, kLogicalDrive, 1));

    // Physical drive 0 has the same number as the primary volume but is another type of device, so
    // nothing is cleared.
    EXPECT_TRUE(_SA_ClearBootVolume(cda, kPhysicalDrive, 0));
    // Looking up a logical boot volume as a physical drive yields kInvalidNumber. Passing that
    // same number must not count as a match, or both entries would be cleared.
    EXPECT_TRUE(_SA_ClearBootVolume(cda, kPhysicalDrive, kInvalidNumber));
    EXPECT_TRUE(_SA_ClearBootVolume(cda, kLogicalDrive, 1));
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kPrimary, kLogicalDrive), 0);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kSecondary, kLogicalDrive), kInvalidNumber);
}

// RAID mode hides unassigned disks from the host, so a disk cannot remain the boot volume.
// Changing the mode clears both 16-byte ids, 32 bytes from 156, although the change itself is
// still pending.
TEST_F(ControllerOperations, ADiskStopsBeingTheBootVolumeWhenRaidModeWillHideIt)
{
    ASSERT_TRUE(SA_DoChangeControllerMode(cda, SA_CONNECTOR_MODE::kHba));
    Reboot();
    ASSERT_TRUE(SA_DoSetBootableVolume(cda, kBoth, kPhysicalDrive, 3));
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kSecondary, kPhysicalDrive), 3);
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x1), 0x200U);

    ASSERT_TRUE(SA_DoChangeControllerMode(cda, SA_CONNECTOR_MODE::kRaid));
    EXPECT_EQ(Slice(controller.Writes().back().payload, 156, 32), Bytes(32, 0));
    EXPECT_TRUE(SA_ControllerPendingModeIsRAID(cda));
}

// An activation in progress overrides the single reasons: the answer is just 0x80000000, and no
// operation in the mask is attempted.
TEST_F(ControllerOperations, NothingIsClearedDuringAFirmwareActivation)
{
    sim::Controller built = WithArray({Raid::k1}, {0, 1});
    built.settings.firmware_activation.set(wire::OFA_STATUS::state, wire::OFA_STATUS::kFirstStep);
    Open(built);
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x3D), 0x80000000);
    EXPECT_EQ(SA_DoClearConfiguration(cda, 0xFFFFFFFF), 0U);
    EXPECT_EQ(ModeAnswer(2), 64);
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(ControllerOperations, MetadataCountsAsClearedWhenEveryMaskedDriveIs)
{
    // The answer mixes permitted operations and reasons: 0x8 is allowed, 0x100 says there are no
    // logical drives, and 0x100000 belongs to 0x10.
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x19), 0x100108U);
    controller.Edit([](sim::Controller& state) {
        state.devices.at(2).invalid_metadata = state.devices.at(5).invalid_metadata = true;
    });
    Rescan();
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x10), 0x100010U);

    // The first clear command, for 0x8, succeeds and the next one fails. Drive 5 is cleared all
    // the same, but 0x10 is not reported while one of the two drives keeps its bad metadata.
    // Repeating 0x10 finishes the rest.
    controller.Fail(Bmic::kClearConfiguration, {.skip = 1, .times = 1});
    EXPECT_EQ(SA_DoClearConfiguration(cda, 0x18), 0x8U);
    EXPECT_EQ(Slice(Sent(Bmic::kClearConfiguration), 0, 8), (Bytes{4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(controller.State().devices.at(5).invalid_metadata);
    EXPECT_EQ(SA_DoClearConfiguration(cda, 0x10), 0x10U);
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x10), 0x100000U);

    Open(sim::LegacyController());
    // Four operations are asked for and four reasons come back, with none of the requested bits
    // among them.
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x3C), 0x10C0800U);
}

using ClearOnBothKinds = LiveArrayFixture<BothKindsTest>;
INSTANTIATE_TEST_SUITE_P(, ClearOnBothKinds, kBothKinds, KindName);

// The modern kind removes the drives with one command, so its failure leaves both. The old kind
// sends a command per drive and goes on after a failure, so one drive remains. In both cases 0x1
// is not reported until the list is empty.
TEST_P(ClearOnBothKinds, LogicalDrivesCountAsRemovedOnlyWhenAllAreGone)
{
    Open(WithArray({Raid::k1, Raid::k1}, {0, 1}, GetParam()));
    controller.Fail(IsModern() ? Bmic::kClearConfiguration : Bmic::kSetConfiguration, {.times = 1});
    EXPECT_EQ(SA_DoClearConfiguration(cda, 0x1), 0U);
    EXPECT_EQ(All(SA_EnumerateControllerLogicalDrives), (IsModern() ? Numbers{0, 1} : Numbers{0}));

    EXPECT_EQ(SA_DoClearConfiguration(cda, 0x1), 0x1U);
    EXPECT_THAT(controller.LogicalDrives(), IsEmpty());
    EXPECT_EQ(SA_CanClearConfiguration(cda, 0x1), 0x100U);
}

}  // namespace
