/*
 * Checks that a drive's status word, and the health, failure reason and presence reported beside
 * it, follow from what a simulated controller replies. A test builds a controller, opens it and
 * asks about drive numbers through the handle cda. The state comes either from bytes laid over a
 * reply or from failing, pulling and rebuilding simulated drives. In the expected words the lowest
 * hex digit is the severity and the higher bits are causes. Identify data is kept once read, so a
 * change made after a query needs Rescan to show.
 */
#include "storagecore/physical_drive_status.h"

#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/physical_drive.h"

namespace {

using sim::Bmic;
using sim::Bytes;

using DriveStatus = StorageCoreTest;
using DriveStatuses = BothKindsTest;
INSTANTIATE_TEST_SUITE_P(, DriveStatuses, kBothKinds, KindName);

// Some bits count only together: byte 104 as 0x07 gives the SMART warning, but 0x0B, which lacks
// bit 2, gives none. In the last case the causes 0x20000, 0x800 and 0x100 stand side by side,
// while the severity is 7, the highest, and not a sum.
TEST_F(DriveStatus, FollowsFromTheIdentifyData)
{
    // The map's key is a byte offset in the identify reply. A value may run on into the next
    // field: {13, 0} at 102 stores reason 13 and clears byte 103. Numbers are little-endian, so
    // {0x08, 0x02} is a block size of 520.
    const struct {
        const char* name;
        std::map<std::size_t, Bytes> bytes;
        SA_PHYSICAL_DRIVE_STATUS status;
    } cases[] = {
        {"sound", {}, 0},
        {"odd block size", {{2, {0x08, 0x02}}}, 0x80005},
        {"failed", {{102, {13, 0}}}, 0x107},
        {"reason 55", {{102, {55, 0}}}, 0x207},
        {"reason 20", {{102, {20, 0}}}, 0x400007},
        {"reason 76", {{102, {76, 0}}}, 0x800007},
        {"an idle device that is no disk", {{103, {2}}}, 0},
        {"the same, exposed", {{103, {2}}, {1933, {0x40}}}, 0x20005},
        {"offline for erasing", {{103, {0}}, {1222, {0x10}}}, 0x4005},
        {"SMART errors", {{104, {0x07}}}, 0x802},
        {"SMART errors, SMART off", {{104, {0x0B}}}, 0},
        {"worn out", {{1223, {0x06}}}, 0x1002},
        {"worn out without a gauge", {{1223, {0x02}}}, 0},
        {"old firmware", {{1764, {'S', 'D', '0', '5'}}}, 0x10001},
        {"the oldest good firmware", {{1764, {' ', 'S', 'D', '0', '4'}}}, 0},
        {"exposed", {{1933, {0x40}}}, 0x20001},
        {"masked", {{1932, {0x80, 0x40}}}, 0x40001},
        {"unsupported", {{1221, {2}}}, 0x80005},
        {"self-encryption failed", {{2556, {0x08}}}, 0x1000007},
        {"the worst severity counts", {{103, {0, 0x0D}}, {1933, {0x40}}}, 0x20907},
    };
    // A new controller for each case keeps one case's bytes out of the next. The overlays precede
    // the first query, so they need no Rescan.
    for (const auto& [name, bytes, status] : cases) {
        Open(support::ControllerWithDrives(sim::Kind::kModern, 1));
        for (const auto& [offset, value] : bytes) controller.Overwrite(Bmic::kIdentifyPhysicalDrive, offset, value);
        controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 2558, {0x34, 0x12});
        EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 0), status) << name;
        EXPECT_EQ(SA_GetPhysicalDriveUnsupportedReasons(cda, 0), status == 0x80005 ? 0x1234 : 0) << name;
    }
}

TEST_P(DriveStatuses, OnlyANewControllerConfigures4kAndNvmeDrives)
{
    for (const sim::Device& drive : {sim::Hdd4k(), sim::NvmeSsd()}) {
        Open(WithDrives(1, drive));
        EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 0), IsModern() ? 0U : 0x80005U) << drive.product;
    }
}

TEST_P(DriveStatuses, FailedMissingAndTrippedDrivesAreToldApart)
{
    sim::Controller built = WithDrives(5);
    sim::AddDevice(built, 16, sim::Expander());
    sim::AddLogicalDrive(built, sim::Raid::k6, {0, 1, 2, 3, 4});
    sim::FailDrive(built, 1);
    sim::PullDrive(built, 2);
    sim::TripSmart(built, 3);
    Open(built);

    // The pulled drive 2 still counts as a drive of the controller, though its device is gone;
    // reason 20 tells it from the failed drive 1.
    const struct {
        SA_PHYSICAL_DRIVE_STATUS status;
        SA_HEALTH health;
        int reason;
        bool device_present;
    } expected[] = {{0, SA_HEALTH::kOk, 0, true},
                    {0x107, SA_HEALTH::kCritical, 13, true},
                    {0x400007, SA_HEALTH::kCritical, 20, false},
                    {0x802, SA_HEALTH::kWarning, 0, true}};
    for (std::uint16_t drive = 0; drive < 4; ++drive) {
        SCOPED_TRACE(drive);
        EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, drive), expected[drive].status);
        EXPECT_EQ(SA_GetPhysicalDriveHealth(cda, drive), expected[drive].health);
        EXPECT_EQ(SA_GetPhysicalDriveLastFailureReason(cda, drive), expected[drive].reason);
        EXPECT_EQ(SA_IsPhysicalDevicePresent(cda, drive), expected[drive].device_present);
        EXPECT_TRUE(SA_IsPhysicalDrivePresent(cda, drive));
    }
    // The expander at 16 is a device but no drive, and 384 is out of range. A drive's own reason
    // is a single byte, so 256 (no such drive) and 512 (identify data unreadable) cannot be
    // mistaken for one.
    EXPECT_TRUE(SA_IsPhysicalDevicePresent(cda, 16));
    EXPECT_FALSE(SA_IsPhysicalDrivePresent(cda, 16));
    EXPECT_FALSE(SA_IsPhysicalDevicePresent(cda, 384));
    EXPECT_EQ(SA_GetPhysicalDriveLastFailureReason(cda, 16), 256);

    controller.Fail(Bmic::kIdentifyPhysicalDrive);
    Rescan();
    EXPECT_EQ(SA_GetPhysicalDriveLastFailureReason(cda, 0), 512);
}

TEST_P(DriveStatuses, OneDriveIsRebuiltWhileTheNextWaits)
{
    // Device 255 is in the same array, and must not take the reply's "no drive" for its own number.
    const std::uint16_t bystander = IsModern() ? 255 : 100;
    const std::uint16_t rebuilt = IsModern() ? 300 : 101;
    sim::Controller built = WithDrives(2);
    sim::AddDevice(built, bystander, sim::Hdd());
    sim::AddDevice(built, rebuilt, sim::Hdd());
    sim::AddLogicalDrive(built, sim::Raid::k6, {0, 1, bystander, rebuilt});
    sim::InsertDrive(built, rebuilt, sim::Hdd());
    sim::InsertDrive(built, 1, sim::Hdd());
    sim::StepRebuild(built, 0, 30);
    Open(built);

    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, rebuilt), 0x100001U);
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 1), 0x200001U);
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, bystander), 0U);

    // A reply that names no drive leaves only the progress table, which old controllers lack.
    controller.Overwrite(Bmic::kSenseLogicalDriveStatus, 987, {0xFF});
    controller.Overwrite(Bmic::kSenseLogicalDriveStatus, 1002, {0xFF, 0xFF});
    Rescan();
    // The modern controller still finds the rebuilding drive in its progress table; on the old one
    // both replaced drives can only be reported as waiting, 0x200001.
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, rebuilt), IsModern() ? 0x100001U : 0x200001U);
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 1), 0x200001U);
}

TEST_P(DriveStatuses, SharedSpareIsRebuiltInTheArrayWhereItTookOver)
{
    sim::Controller built = WithDrives(5);
    sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}).spares = {4};
    sim::AddLogicalDrive(built, sim::Raid::k1, {2, 3}).spares = {4};
    Open(built);
    // An idle spare of two arrays reports the first, 0. Once drive 3 has failed and logical drive
    // 1 is being rebuilt, the spare must report array 1.
    EXPECT_EQ(SA_GetPhysicalDriveArray(cda, 4), 0);

    controller.Do(sim::FailDrive, 3);
    controller.Do(sim::StepRebuild, 1, 30);
    Rescan();
    EXPECT_EQ(SA_GetPhysicalDriveArray(cda, 4), 1);
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 4), 0x100001U);
}

TEST_F(DriveStatus, DriveThatATransformationLeavesIsTransient)
{
    sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 2);
    sim::LogicalDrive& volume = sim::AddLogicalDrive(built, sim::Raid::k0, {0});
    // The copy must be taken before the drives change: the original keeps {0} while the volume
    // moves to {1}. Drive 0 then belongs to the original alone.
    volume.original = volume;
    volume.drives = {1};
    Open(built);
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 0), 0x2001U);
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 1), 0U);
}

TEST_F(DriveStatus, WithoutTheExposureBitAMixedModeControllerGoesByTheHbaBit)
{
    sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 2);
    built.settings.features.set(wire::SENSE_FEATURE::drive_exposure, false);
    Open(built);
    // With the feature off, bit 0 of byte 1933 decides instead of bit 6: 0x01 counts as exposed
    // and 0x40 does not.
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 1933, {0x01}, {.drive = 0});
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 1933, {0x40}, {.drive = 1});
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 0), 0x20001U);
    EXPECT_EQ(SA_GetPhysicalDriveStatusInfo(cda, 1), 0U);
}

}  // namespace
