#pragma once

#include <functional>

#include "fixture.h"
#include "storagecore/editable_array.h"
#include "storagecore/editable_configuration.h"
#include "storagecore/editable_logical_drive.h"
#include "storagecore/editable_logical_drive_settings.h"
#include "storc_config_controller/editable.h"

/// An editable configuration of a modern controller whose numbers are small enough to work with by hand.
///
/// Drives 0 to 11 have 1,000,000 blocks to configure. Array 0 is on 0 to 2, with the RAID 5 drives 0 and 1 of 816,000
/// blocks, 408,064 on each disk. Array 1 is on 3 and 4, with the RAID 1 drive 2 of 408,000 blocks.
class StagingTest : public StorageCoreTest {
protected:
    using Level = SA_RAID_LEVEL;
    using Mode = SA_PARITY_GROUP_MODE;
    using Size = SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE;
    using Edit = std::function<void(sim::Controller&)>;

    static constexpr std::uint16_t kSsd = 12;  ///< And the next two.
    static constexpr std::uint16_t kDriveWith4kBlocks = 15;
    static constexpr std::uint16_t kSmallDrive = 16;  ///< Of 500,000 blocks.

    static sim::Device Disk(std::uint64_t blocks = 1'000'000) { return sim::Hdd(blocks + sim::kReservedBlocks); }

    void Begin(const Edit& edit = {})
    {
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 12, Disk());
        sim::AddDrives(built, 3, sim::Ssd());
        sim::AddDrives(built, 1, sim::Hdd4k());
        sim::AddDrives(built, 1, Disk(500'000));
        sim::AddLogicalDrive(built, sim::Raid::k5, {0, 1, 2}, 816'000);
        sim::AddLogicalDrive(built, sim::Raid::k5, {0, 1, 2}, 816'000);
        sim::AddLogicalDrive(built, sim::Raid::k1, {3, 4}, 408'000);
        if (edit) edit(built);
        Open(std::move(built));
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    }

    /// Callers know the answers by their numbers, so the tests do too.
    static int Code(auto answer) { return ToUnderlying(answer); }

    int CanAdd(std::uint16_t array, const sim::Numbers& drives, Mode mode = Mode::kEither)
    {
        return Code(SA_CanAddEditableArrayDataDrives(cda, array, drives.data(), drives.size(), mode));
    }

    bool Add(std::uint16_t array, const sim::Numbers& drives)
    {
        return SA_AddEditableArrayDataDrives(cda, array, drives.data(), drives.size(), Mode::kEither);
    }

    int CanRemove(std::uint16_t array, const sim::Numbers& drives, Mode mode = Mode::kEither)
    {
        return Code(SA_CanRemoveEditableArrayDataDrives(cda, array, drives.data(), drives.size(), mode));
    }

    int CanResize(std::uint16_t ld, std::uint64_t blocks)
    {
        return Code(SA_CanSetEditableLogicalDriveSize(cda, ld, SA_SIZE_UNIT::kBlocks, blocks));
    }

    bool Resize(std::uint16_t ld, std::uint64_t blocks)
    {
        return SA_SetEditableLogicalDriveSize(cda, ld, SA_SIZE_UNIT::kBlocks, blocks);
    }

    std::uint64_t SizeOf(std::uint16_t ld, Size type)
    {
        std::uint64_t size = 0;
        EXPECT_EQ(Code(SA_GetEditableLogicalDriveSize(cda, ld, type, &size)), 1);
        return size;
    }

    std::uint16_t NewArray(const sim::Numbers& drives)
    {
        const std::uint16_t array = SA_CreateEditableArray(cda);
        EXPECT_TRUE(Add(array, drives));
        return array;
    }

    std::uint16_t NewPlacedDrive(std::uint16_t array)
    {
        const std::uint16_t ld = SA_CreateEditableLogicalDrive(cda);
        EXPECT_TRUE(SA_SetEditableLogicalDriveArray(cda, ld, array));
        return ld;
    }

    /// With the default strip, not yet locked. `blocks` 0 takes all the room.
    std::uint16_t NewDrive(std::uint16_t array, Level level, std::uint64_t blocks = 0)
    {
        const std::uint16_t ld = NewPlacedDrive(array);
        EXPECT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, ld, level, 0, true));
        EXPECT_TRUE(blocks == 0 || Resize(ld, blocks));
        return ld;
    }

    std::uint16_t NewLockedDrive(std::uint16_t array, Level level, std::uint64_t blocks = 0)
    {
        const std::uint16_t ld = NewDrive(array, level, blocks);
        EXPECT_TRUE(SA_LockEditableLogicalDrive(cda, ld));
        return ld;
    }

    EDITABLE_LOGICAL_DRIVE& Staged(std::uint16_t ld) { return *FindEditableLogicalDrive(cda, ld); }
    int Usage(std::uint16_t drive) { return Code(SA_GetEditablePhysicalDriveUsageInfo(cda, drive)); }

    /// Disk 5 was added to logical drive 0 but not to 1. That makes arrays 0 and 1 of them, with three disks in common.
    static void WithHalfAnExpansion(sim::Controller& built) { built.logical_drives[0].drives.push_back(5); }

    // Ways in which a controller is unfit for a transformation
    static void WithoutTransformations(sim::Controller& built)
    {
        built.settings.expansion.set(wire::EXPANSION_ABILITY::capabilities, 0);
        built.settings.features.set(wire::SENSE_FEATURE::logical_drive_move, false);
        built.settings.features.set(wire::SENSE_FEATURE::advanced_expansion, false);
    }
    static void WithLittleMemory(sim::Controller& built)
    {
        built.settings.expansion.set(wire::EXPANSION_ABILITY::transformation_memory_kb, 64);
    }
    static void WithoutBattery(sim::Controller& built) { built.battery = sim::Battery::kNone; }
    static void WithChargingBattery(sim::Controller& built) { built.battery = sim::Battery::kCharging; }
    static void WithRebuildingArray(sim::Controller& built)
    {
        built.logical_drives[0].status = sim::Status::kRecovering;
    }
};
