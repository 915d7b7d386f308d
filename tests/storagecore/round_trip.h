/*
 * Gives tests a short way from staged changes to a commit and on to the state of the simulated
 * controller. Begin opens a controller and its editable configuration; the staging helpers work on
 * that configuration, and Commit sends it. Volume and SentFor then read the result and the
 * commands from the simulator, not from the library, so an error in the library cannot hide
 * itself. Transformations go on after a commit until FinishTransformations completes them.
 */
#pragma once

#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/editable_array.h"
#include "storagecore/editable_configuration.h"
#include "storagecore/editable_logical_drive.h"
#include "storagecore/editable_logical_drive_settings.h"

/// Stages changes as a caller would, commits them, and looks at what the controller has made of them.
class RoundTripTest : public BothKindsTest {
protected:
    using Level = SA_RAID_LEVEL;
    using Bmic = sim::Bmic;

    static constexpr std::uint64_t kCylinder = 8160;

    void Begin(sim::Controller only)
    {
        // Opening comes first, since the editable configuration is made from the controller that
        // `cda` then stands for.
        Open(std::move(only));
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    }

    bool AddDrives(std::uint16_t array, const sim::Numbers& drives)
    {
        // The result is handed back unchecked, so that a test can also expect a refusal.
        return SA_AddEditableArrayDataDrives(cda, array, drives.data(), drives.size(), SA_PARITY_GROUP_MODE::kEither);
    }

    bool RemoveDrives(std::uint16_t array, const sim::Numbers& drives)
    {
        return SA_RemoveEditableArrayDataDrives(cda, array, drives.data(), drives.size(),
                                                SA_PARITY_GROUP_MODE::kEither);
    }

    bool Resize(std::uint16_t ld, std::uint64_t blocks)
    {
        return SA_SetEditableLogicalDriveSize(cda, ld, SA_SIZE_UNIT::kBlocks, blocks);
    }

    std::uint16_t StageArray(const sim::Numbers& drives)
    {
        const std::uint16_t array = SA_CreateEditableArray(cda);
        EXPECT_TRUE(AddDrives(array, drives));
        return array;
    }

    /// With strips of 128 blocks. `blocks` 0 takes all the room.
    std::uint16_t StageLogicalDrive(std::uint16_t array, Level level, std::uint8_t groups = 0, std::uint64_t blocks = 0,
                                    SA_INITIALIZATION_METHOD method = initialization_method::kDefault)
    {
        // The order matters: the room for kMaxBlocks depends on array, level and strip size, and
        // the lock ends the setup.
        const std::uint16_t ld = SA_CreateEditableLogicalDrive(cda);
        EXPECT_TRUE(SA_SetEditableLogicalDriveArray(cda, ld, array));
        EXPECT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, ld, level, groups, false));
        EXPECT_TRUE(SA_SetEditableLogicalDriveStripSize(cda, ld, 128));
        if (blocks == 0)
            SA_GetEditableLogicalDriveSize(cda, ld, SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE::kMaxBlocks, &blocks);
        EXPECT_TRUE(Resize(ld, blocks));
        EXPECT_TRUE(SA_SetEditableLogicalDriveInitializationMethod(cda, ld, method));
        EXPECT_TRUE(SA_LockEditableLogicalDrive(cda, ld));
        return ld;
    }

    /// The commit_error bits of a commit that must not be refused.
    SA_COMMIT_ERRORS Commit()
    {
        const SA_COMMIT_RESULT result = SA_CommitEditableConfiguration(cda);
        const SA_COMMIT_ERRORS errors = SA_GetEditableConfigurationCommitErrors(cda);
        // Ties the two reports together: a result of done goes with no error bits, and done with
        // errors with at least one.
        EXPECT_EQ(result, errors == 0 ? SA_COMMIT_RESULT::kDone : SA_COMMIT_RESULT::kDoneWithErrors);
        return errors;
    }

    // Returns a copy, which later commands do not change. A number that does not exist makes at()
    // throw and so fails the test.
    sim::LogicalDrive Volume(std::uint16_t ld) const { return controller.LogicalDrives().at(ld); }

    /// The logical drives that the command was sent for, in that order.
    sim::Numbers SentFor(sim::Code command) const
    {
        sim::Numbers numbers;
        for (const sim::Command& sent : controller.Commands(command)) numbers.push_back(sent.drive);
        return numbers;
    }

    void FinishTransformations() const
    {
        controller.Edit([](sim::Controller& state) {
            for (const auto& [number, volume] : state.logical_drives) sim::StepTransformation(state, number, 100);
        });
    }
};
