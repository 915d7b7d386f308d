/*
 * Opens three ready-made simulated controllers in turn and checks that the library counts
 * everything on them and reports no trouble. Each row pairs a controller with its expected counts,
 * and the lists read for two of those counts then drive the per-array and per-drive status checks.
 */
#include "fixture.h"
#include "storagecore/array.h"
#include "storagecore/controller.h"
#include "storagecore/controller_status.h"
#include "storagecore/enclosure.h"
#include "storagecore/logical_drive.h"
#include "storagecore/logical_drive_status.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"

namespace {

using ReadyMadeMachines = StorageCoreTest;

// Turns a status word into a 64-bit number with static_cast, which also accepts scoped enums, so
// the getters below can be compared in one form.
template <class Word>
std::uint64_t Raw(Word word)
{
    return static_cast<std::uint64_t>(word);
}

TEST_F(ReadyMadeMachines, ReadAsWholeAndHealthy)
{
    const struct {
        sim::Controller controller;
        std::size_t arrays, logical_drives, drives, enclosures;
    } kCases[] = {
        {sim::DefaultMachine().controllers[0], 1, 1, 4, 1},
        {sim::DefaultMachine().controllers[1], 2, 2, 11, 1},
        {sim::LargestController(), 32, 64, 368, 8},
    };
    for (const auto& expected : kCases) {
        // The drive counts 4, 11 and 368 differ, so the count in a failure message tells which row
        // failed.
        SCOPED_TRACE(expected.drives);
        Open(expected.controller);
        const auto arrays = All(SA_EnumerateAllArrays);
        const auto drives = All(SA_EnumerateControllerPhysicalDrives);
        EXPECT_EQ(arrays.size(), expected.arrays);
        EXPECT_EQ(drives.size(), expected.drives);
        EXPECT_EQ(All(SA_EnumerateControllerLogicalDrives).size(), expected.logical_drives);
        EXPECT_EQ(All(SA_EnumerateControllerStorageEnclosures).size(), expected.enclosures);

        EXPECT_EQ(Raw(SA_GetControllerHealthRollup(cda)), 0U);
        EXPECT_EQ(Raw(SA_ControllerRebootRequired(cda)), 0U);
        EXPECT_EQ(Raw(SA_GetControllerBackupPowerSourceStatus(cda)), 3U);
        EXPECT_EQ(Raw(SA_GetStorageEnclosureStatusInfo(cda, 0)), 0U);
        // A sound array is expected to read 1, unlike a sound drive, which reads 0.
        for (const std::uint16_t array : arrays) EXPECT_EQ(Raw(SA_GetArrayStatusInfo(cda, array)), 1U);
        for (const std::uint16_t drive : drives) EXPECT_EQ(Raw(SA_GetPhysicalDriveStatusInfo(cda, drive)), 0U);
    }
}

}  // namespace
