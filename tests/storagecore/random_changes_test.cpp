// Whatever the checks allow must be safe to commit, also when a command of the commit fails or a disk is lost.
#include <random>

#include "round_trip.h"
#include "storagecore/editable_logical_drive_settings.h"
#include "storagecore/editable_settings.h"
#include "storagecore/spares.h"
#include "storc_config_controller/editable.h"

namespace {

using sim::Numbers;
using sim::Raid;
using Volumes = std::map<std::uint16_t, sim::LogicalDrive>;
using Policy = SA_LU_CACHE_WRITE_POLICY;

/// Drives of three sizes and two alignments, so small that arrays fill up, and two SSDs. An LU cache serves logical
/// drives of 16 GiB and more, as the second one is.
sim::Controller Mixture(sim::Controller built)
{
    // The list gives 16 hard disks in runs of four, the last of each run with the other alignment.
    // The two sizes written first are equal, so eight disks share the smallest size.
    for (const std::uint64_t blocks : {179'200'001, 179'200'001, 256'000'003, 358'400'000}) {
        sim::Device drive = sim::Hdd(blocks);
        sim::AddDrives(built, 3, drive);
        drive.physical_block_exponent = 3;
        sim::AddDrives(built, 1, drive);
    }
    const Numbers spare = sim::AddDrives(built, 1, sim::Hdd(358'400'000));
    // Both mirrors name the same spare, so a run starts with two arrays that share a dedicated
    // one. With blocks of 512 bytes, 20'889'600 blocks are just under 10 GiB and 41'779'200 just
    // under 20 GiB, so only the second passes the 16 GiB that an LU cache asks for.
    sim::AddLogicalDrive(built, Raid::k1, {0, 1}, 20'889'600).spares = spare;
    sim::AddLogicalDrive(built, Raid::k1, {8, 9}, 41'779'200).spares = spare;
    sim::AddDrives(built, 2, sim::Ssd(179'200'001));
    return built;
}

/// A boot sector that tells the logical drives apart, and that a deletion would spoil.
sim::Sectors DataOf(const sim::LogicalDrive& volume)
{
    // The id is padded with zeros to 510 bytes, and the two signature bytes make it a sector of
    // 512. It is stored as sector 0, the only one that the data check compares.
    sim::Bytes sector(volume.id.begin(), volume.id.end());
    sector.resize(510);
    sector.insert(sector.end(), {0x55, 0xAA});
    return {{0, sector}};
}

// Ordered from best to worst: ExpectUntouched compares the underlying values, so a new state must
// go in at its rank.
enum class Health { kWhole, kDegraded, kFailed };

Health HealthOf(const sim::Controller& state, const sim::LogicalDrive& volume)
{
    using enum sim::Status;
    // Every status not named here counts as whole, so a new one that means lost redundancy needs a
    // case of its own, or the health check would miss it.
    switch (sim::StatusOf(state, volume)) {
        case kFailed: return Health::kFailed;
        case kInterimRecovery:
        case kReadyForRecovery:
        case kRecovering: return Health::kDegraded;
        default: return Health::kWhole;
    }
}

/// A logical drive's layout, and its LU-cache partner with the write policy.
struct Wanted {
    // StagedDrives fills a map through operator[], which needs a default constructor, and the
    // explicit one below would otherwise suppress it.
    Wanted() = default;
    explicit Wanted(const sim::LogicalDrive& volume) : layout(volume)
    {
        // Dirty lines and flushing status are left out on purpose of the comparison: they move on
        // while a cache works, and a change in them is no change of configuration.
        if (volume.lu_cache) pairing = {volume.lu_cache->partner, volume.lu_cache->write_policy};
    }

    sim::Layout layout;
    std::optional<std::pair<std::uint16_t, std::uint8_t>> pairing;
    bool operator==(const Wanted&) const = default;
};

// Drives one simulated controller through many rounds. Each round lets something befall the
// controller, stages random changes, commits them, sometimes with a disk lost or a write failing,
// and compares the controller with a snapshot from before and with what was staged. State carries
// over from round to round, so later rounds start from arrays that are fragmented, degraded or
// half changed. The counters add up over the whole test, which uses them to prove that each kind
// of change was really exercised.
class RandomChanges : public RoundTripTest {
protected:
    // One kind of change. `stage` tries it on random targets and returns false when it was refused
    // or there was nothing to try it on; `weight` is its number of lots in the draw.
    struct Change {
        const char* name;
        unsigned weight;
        bool (RandomChanges::*stage)();
    };

    /// Stages a few changes and commits them. Adds those that reached the controller to `committed`.
    void Round()
    {
        // Must come before the editable configuration is created: whatever happens to the
        // controller afterwards can make the commit answer kControllerChanged.
        Befall();
        // Written anew each round, because logical drives created by the last commit have no such
        // sector yet.
        controller.Edit([](sim::Controller& state) {
            for (auto& [number, volume] : state.logical_drives) volume.sectors = DataOf(volume);
        });
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
        story_ = Describe();
        // One to eight changes. StageSome also extends `story_`, so the trace below has to be set
        // up after it to show the whole sequence.
        const std::vector<std::string> staged = StageSome(1 + Below(8));
        SCOPED_TRACE(story_);
        // A refusal is a valid outcome and ends the round without a check. Only what the checks
        // allow is put to the test.
        if (SA_CanCommitEditableConfiguration(cda) != SA_CAN_COMMIT::kAllowed)
            return SA_DestroyEditableConfiguration(cda);

        // What was asked is read before the commit and before any disk is lost, so that neither
        // can colour what the controller is later compared with.
        const std::map<std::uint16_t, Wanted> wanted = StagedDrives();
        const auto deleted = FindEditableConfiguration(cda)->DeletedLogicalDrives();
        const Numbers doomed(deleted.begin(), deleted.end());
        // A quarter of the rounds are disturbed. A quarter of those, 1 in 16 overall, lose a disk;
        // the others get a failing write, as does a round in which no disk was left to lose.
        const bool disturbed = Below(4) == 0;
        const std::uint16_t lost = disturbed && Below(4) == 0 ? LoseAnyDisk() : kInvalidNumber;
        if (disturbed && lost == kInvalidNumber) FailOneWrite();
        SCOPED_TRACE(lost == kInvalidNumber ? "" : "then disk " + std::to_string(lost) + " was lost");
        // Taken after the disk was lost, so that the damage done by the loss is not blamed on the
        // commit.
        const sim::Controller before = controller.State();
        const SA_COMMIT_RESULT result = SA_CommitEditableConfiguration(cda);
        const SA_COMMIT_ERRORS errors = SA_GetEditableConfigurationCommitErrors(cda);
        // Ends the planned failures before either exit. One that this commit did not reach would
        // otherwise strike a later round, where an undisturbed commit has to be free of errors.
        controller.Heal();
        // Only a disk lost after staging may lead here, and the refusal must come before the first
        // write.
        if (result == SA_COMMIT_RESULT::kControllerChanged) {
            EXPECT_NE(lost, kInvalidNumber) << "the controller changed under the staged configuration";
            EXPECT_TRUE(controller.Writes().empty());
            controller.ClearLog();
            return SA_DestroyEditableConfiguration(cda);
        }
        EXPECT_EQ(result, errors == 0 ? SA_COMMIT_RESULT::kDone : SA_COMMIT_RESULT::kDoneWithErrors);
        controller.ClearLog();

        ExpectNoObjection();
        // These two checks hold for a failed commit too, so they stand before the exit for errors.
        // ExpectAsStaged holds only for a commit without errors and comes after it.
        ExpectUntouched(before, wanted, doomed);
        ExpectNoSpareHoldsData();
        EXPECT_TRUE(disturbed || errors == 0) << std::hex << errors;
        // The next round starts from whatever a half-done commit has left, such as a disk in two arrays.
        if (errors != 0) return FinishTransformations();
        ExpectAsStaged(wanted);
        // Counts each staged change, so a kind staged twice in one commit adds two. Rounds that
        // were refused or ended with errors add nothing.
        for (const std::string& name : staged) ++committed[name];
        if (IsDegraded(before)) ++degraded_commits;
        // In one round of eight, transformations are left unfinished, so that the next round has
        // to stage on top of them.
        if (Below(8) != 0) FinishTransformations();
    }

    // Has to equal the number of rows in kChanges: the test expects this many names in
    // `committed`, less the LU-cache kinds on a controller that is not modern.
    static constexpr std::size_t kKinds = 17;
    static constexpr std::size_t kLuCacheKinds = 3;
    std::map<std::string, unsigned> committed;
    unsigned failed_disks = 0;
    unsigned degraded_commits = 0;

private:
    std::vector<std::string> StageSome(std::size_t count)
    {
        using Self = RandomChanges;
        // A weight sets how often a kind is tried, not how often it succeeds. The weights add up
        // to 86, so a move is drawn in 16 of 86 tries. The test demands at least 25 commits of
        // each kind, so lowering a weight can make it fail.
        static constexpr Change kChanges[kKinds] = {
            {"create array", 2, &Self::CreateArray},
            {"delete array", 1, &Self::DeleteArray},
            {"add drives", 3, &Self::GrowArray},
            {"remove drives", 6, &Self::ShrinkArray},
            {"swap drive", 2, &Self::SwapDrive},
            {"create", 6, &Self::Create},
            {"delete", 3, &Self::Delete},
            {"move", 16, &Self::Move},
            {"expand", 4, &Self::Expand},
            {"change level", 16, &Self::ChangeLevel},
            {"change strip", 2, &Self::ChangeStrip},
            {"add spare", 4, &Self::AddSpare},
            {"remove spare", 6, &Self::RemoveSpare},
            {"spare activation", 2, &Self::SwitchSpareActivation},
            {"create lu cache", 3, &Self::CreateLuCache},
            {"delete lu cache", 6, &Self::DeleteLuCache},
            {"lu cache policy", 4, &Self::ChangeLuCachePolicy},
        };
        // Each change is entered as many times as it weighs, so an even draw from the list is a
        // weighted draw from the table.
        std::vector<const Change*> lots;
        for (const Change& change : kChanges) lots.insert(lots.end(), change.weight, &change);

        std::vector<std::string> staged;
        // Many tries are refused, so there are eight for each change wanted: for 3 changes at most
        // 24. The result can be shorter than `count`, even empty.
        for (std::size_t tries = 8 * count; tries > 0 && staged.size() < count; --tries) {
            const Change& change = *lots[Below(lots.size())];
            if (!(this->*change.stage)()) continue;
            staged.emplace_back(change.name);
            // The layout after each step goes into the story, so a failure report shows which
            // change led to which arrangement.
            story_ += staged.back() + " ->" + Describe();
        }
        return staged;
    }

    // The engine's output is the same everywhere; that of the standard distributions is not.
    std::uint64_t Below(std::uint64_t end) { return random_() % end; }
    // For an empty list it gives kInvalidNumber. The methods that stage changes pass that on
    // unchecked and rely on the SA_ call to refuse it.
    std::uint16_t OneOf(const Numbers& numbers)
    {
        return numbers.empty() ? kInvalidNumber : numbers[Below(numbers.size())];
    }
    std::uint16_t AnyArray() { return OneOf(All(SA_EnumerateEditableArrays)); }
    std::uint16_t AnyLogicalDrive() { return OneOf(All(SA_EnumerateEditableLogicalDrives)); }
    // A power of two from 32 to 2048 blocks, since the shift is 0 to 6.
    std::uint32_t AnyStrip() { return 32U << Below(7); }

    Numbers SomeOf(Numbers numbers, std::size_t most)
    {
        // Draws how many may stay, from 1 to `most`, then removes random ones down to that. A
        // shorter list comes back whole, and an empty one stays empty.
        for (const std::size_t count = 1 + Below(most); numbers.size() > count;) std::erase(numbers, OneOf(numbers));
        return numbers;
    }

    /// A lost disk leaves a gap in the numbers.
    Numbers UnassignedDrives() const
    {
        Numbers drives = All(SA_EnumerateEditablePhysicalDrives);
        std::erase_if(drives, [&](std::uint16_t number) {
            return FindEditablePhysicalDrive(cda, number)->usage != SA_PHYSICAL_DRIVE_USAGE::kUnassigned;
        });
        return drives;
    }

    /// Often the very largest, where the rounding decides whether it fits.
    bool SetAnySize(std::uint16_t ld, SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE limit)
    {
        // Both start at 0, so a query that fails leaves a defined value.
        std::uint64_t least = 0, most = 0;
        SA_GetEditableLogicalDriveSize(cda, ld, SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE::kCurrentBlocks, &least);
        SA_GetEditableLogicalDriveSize(cda, ld, limit, &most);
        // One time in eight the limit itself, otherwise the current size plus up to an eighth of
        // the limit. With 1000 now and a limit of 8000 that asks for 1000 to 2000 blocks. With
        // 7500 now it can ask for up to 8500, more than fits, which Resize should refuse.
        return Resize(ld, Below(8) == 0 ? most : least + Below(most / 8 + 1));
    }

    bool SetAnyLevel(std::uint16_t ld)
    {
        // Draws one of the values 1 to 9, the same range that kByLevel in StagedDrives translates.
        // A level added to the enumeration has to be added in both places.
        const auto level = static_cast<Level>(1 + Below(9));
        const bool grouped = level == Level::kRaid50 || level == Level::kRaid60;
        return SA_SetEditableLogicalDriveRAIDLevel(cda, ld, level, grouped ? 2 : 0, false);
    }

    bool CreateOn(std::uint16_t array)
    {
        // The new logical drive ends up either locked or deleted, so no half-made one is left
        // among the staged changes.
        const std::uint16_t ld = SA_CreateEditableLogicalDrive(cda);
        if (ld == kInvalidLDNumber) return false;
        if (SA_SetEditableLogicalDriveArray(cda, ld, array)) {
            // Most levels do not suit a given number of drives, hence the repeated draw. If only
            // one of the nine fits, 20 tries still miss it about 9 times in 100, and the lock
            // below then decides with the level as it is.
            for (int tries = 0; tries < 20 && !SetAnyLevel(ld);) ++tries;
            SA_SetEditableLogicalDriveStripSize(cda, ld, AnyStrip());
            // Set last, since the room depends on the array, the level and the strip size. A
            // refused strip or size is ignored, because the lock has the final say.
            SetAnySize(ld, SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE::kMaxBlocks);
        }
        if (SA_LockEditableLogicalDrive(cda, ld)) return true;
        EXPECT_TRUE(SA_DeleteEditableLogicalDrive(cda, ld));
        return false;
    }

    /// Some stay empty, for a logical drive to be moved to.
    bool CreateArray()
    {
        const std::uint16_t array = SA_CreateEditableArray(cda);
        // Mostly one to three drives; one time in four up to eight, which gives the levels that
        // need many drives a chance.
        if (array == kInvalidArrayNumber || !AddDrives(array, SomeOf(UnassignedDrives(), Below(4) == 0 ? 8 : 3)))
            return false;
        return Below(3) == 0 || CreateOn(array);
    }

    bool DeleteArray() { return SA_DeleteEditableArray(cda, AnyArray()); }
    bool GrowArray() { return AddDrives(AnyArray(), SomeOf(UnassignedDrives(), 2)); }

    bool ShrinkArray()
    {
        // Drawn once and kept, because the drives to remove must come from the same array.
        const std::uint16_t array = AnyArray();
        return RemoveDrives(array, SomeOf(All(SA_EnumerateEditableArrayDataDrives, array), 2));
    }

    bool SwapDrive()
    {
        const std::uint16_t array = AnyArray();
        // An array without data drives yields kInvalidNumber, and so does a lack of unassigned
        // drives. Either way the swap is left to be refused.
        const std::uint16_t leaving = OneOf(All(SA_EnumerateEditableArrayDataDrives, array));
        return SA_SwapEditableArrayDataDrive(cda, array, leaving, OneOf(UnassignedDrives()));
    }

    bool Create() { return CreateOn(AnyArray()); }
    bool Delete() { return SA_DeleteEditableLogicalDrive(cda, AnyLogicalDrive()); }
    bool Expand() { return SetAnySize(AnyLogicalDrive(), SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE::kMaxExtendedBlocks); }
    bool ChangeLevel() { return SetAnyLevel(AnyLogicalDrive()); }

    bool Move()
    {
        const std::uint16_t ld = AnyLogicalDrive();
        Numbers targets = All(SA_EnumerateEditableArrays);
        // Narrowed to the arrays that would take this logical drive, since a blind draw would
        // rarely hit one. With none left, OneOf gives the invalid number and the move fails.
        std::erase_if(targets, [&](std::uint16_t array) {
            return SA_CanSetEditableLogicalDriveArray(cda, ld, array) != SA_CAN_SET_ARRAY::kAllowed;
        });
        return SA_SetEditableLogicalDriveArray(cda, ld, OneOf(targets));
    }

    bool ChangeStrip()
    {
        // Drawn in a statement of its own: C++ leaves the order open in which arguments are
        // evaluated, and here the logical drive has to be drawn before the strip size for a seed
        // to repeat.
        const std::uint16_t ld = AnyLogicalDrive();
        return SA_SetEditableLogicalDriveStripSize(cda, ld, AnyStrip());
    }

    /// Any drive is tried, since arrays can share a dedicated spare.
    bool AddSpare()
    {
        const std::uint16_t array = AnyArray();
        const auto type = Below(4) == 0 ? SA_SPARE_TYPE::kAutoReplace : SA_SPARE_TYPE::kDedicated;
        // Drives already in use are offered as well. ExpectNoSpareHoldsData later shows whether
        // one that holds data slipped through.
        return SA_AddEditableArraySpareDrive(cda, array, type, OneOf(All(SA_EnumerateEditablePhysicalDrives)));
    }

    bool RemoveSpare()
    {
        const std::uint16_t array = AnyArray();
        return SA_RemoveEditableArraySpareDrive(cda, array, OneOf(All(SA_EnumerateEditableArraySpareDrives, array)));
    }

    bool SwitchSpareActivation()
    {
        return SA_ChangeEditableControllerSAM(cda, static_cast<SA_SPARE_ACTIVATION_MODE>(Below(2)));
    }

    Numbers LuCaches() const
    {
        Numbers caches = All(SA_EnumerateEditableLogicalDrives);
        std::erase_if(caches, [&](std::uint16_t ld) {
            return SA_GetEditableLogicalDriveType(cda, ld) != SA_EDITABLE_LOGICAL_DRIVE_TYPE::kLuCache;
        });
        return caches;
    }

    /// On one or two SSDs, for any logical drive that it can serve.
    bool CreateLuCache()
    {
        // Builds in steps that each need the one before: the array, its drives, the cache logical
        // drive on it, the level, the pairing, the size and the lock. If one of the needed steps
        // fails, everything made so far is taken back below.
        const std::uint16_t array = SA_CreateEditableLUCacheArray(cda);
        if (array == kInvalidArrayNumber) return false;
        Numbers ssds = UnassignedDrives();
        // Each drive is tried alone against the empty cache array, which sorts out those that such
        // an array does not accept.
        std::erase_if(ssds, [&](std::uint16_t drive) {
            return SA_CanAddEditableArrayDataDrives(cda, array, &drive, 1, SA_PARITY_GROUP_MODE::kEither) !=
                   SA_CAN_ADD_DATA_DRIVES::kAllowed;
        });
        const std::uint16_t cache = SA_CreateEditableLogicalDrive(cda);
        if (AddDrives(array, SomeOf(ssds, 2)) && SA_SetEditableLogicalDriveArray(cda, cache, array)) {
            for (int tries = 0; tries < 20 && !SetAnyLevel(cache);) ++tries;
            if (Below(2) == 0) SA_SetEditableLogicalDriveLUCacheLineSize(cda, cache, SA_LU_CACHE_LINE_SIZE::k256KiB);
            const Policy policy = Below(2) == 0 ? Policy::kWriteThrough : Policy::kWriteBack;
            Numbers served = All(SA_EnumerateEditableLogicalDrives);
            // Asked only now, with the cache on its array and the policy drawn, because the answer
            // is for this very cache and policy.
            std::erase_if(served, [&](std::uint16_t ld) {
                return SA_CanSetEditableLogicalDriveLUCache(cda, ld, cache, policy) != SA_CAN_SET_LU_CACHE::kAllowed;
            });
            if (SA_SetEditableLogicalDriveLUCache(cda, OneOf(served), cache, policy) ==
                SA_LU_CACHE_CHANGE_RESULT::kDone) {
                SetAnySize(cache, SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE::kMaxBlocks);
                if (SA_LockEditableLogicalDrive(cda, cache)) return true;
            }
        }
        // The logical drive goes first, then the array that it may lie on. Both deletions must
        // succeed, or leftovers of a failed try would be committed with the other changes.
        if (cache != kInvalidLDNumber) {
            EXPECT_TRUE(SA_DeleteEditableLogicalDrive(cda, cache));
        }
        EXPECT_TRUE(SA_DeleteEditableArray(cda, array));
        return false;
    }

    /// The cache logical drive, or its whole array.
    bool DeleteLuCache()
    {
        const std::uint16_t cache = OneOf(LuCaches());
        // With no LU cache, both ways receive an invalid number and count as not staged.
        if (Below(2) == 0) return SA_DeleteEditableLogicalDrive(cda, cache);
        return SA_DeleteEditableArray(cda, SA_GetEditableLogicalDriveArray(cda, cache));
    }

    /// A write-back cache must turn write-through, and be flushed, before it may go. Half the time it stays so.
    bool ChangeLuCachePolicy()
    {
        const std::uint16_t cache = OneOf(LuCaches());
        const std::uint16_t served = SA_GetEditableLogicalDriveLUCacheNumber(cda, cache);
        const bool writes_back = SA_GetEditableLogicalDriveLUCacheWritePolicy(cda, cache) == Policy::kWriteBack;
        // A write-back cache is switched whenever it is drawn, a write-through one only half the
        // time. That keeps enough caches in the state in which they can be deleted.
        if (!writes_back && Below(2) == 0) return false;
        const Policy policy = writes_back ? Policy::kWriteThrough : Policy::kWriteBack;
        return SA_SetEditableLogicalDriveLUCache(cda, served, cache, policy) == SA_LU_CACHE_CHANGE_RESULT::kDone;
    }

    /// A disk that holds data or is a spare fails, or is pulled. Gives its number; kInvalidNumber when there is none.
    std::uint16_t LoseAnyDisk()
    {
        // Works on a copy of the state; the loss itself goes through the controller, as a real
        // event would.
        const sim::Controller state = controller.State();
        Numbers working;
        for (const auto& [number, device] : state.devices) {
            if (device.IsDrive() && device.Works() && sim::IsConfigured(state, number)) working.push_back(number);
        }
        const std::uint16_t disk = OneOf(working);
        if (disk == kInvalidNumber) return disk;
        // Both ways end in a disk that no longer works, but a pulled one is gone from its bay
        // while a failed one still sits there.
        controller.Do(Below(2) == 0 ? sim::FailDrive : sim::PullDrive, disk);
        ++failed_disks;
        return disk;
    }

    /// Between rounds, now and then: a disk is lost, a lost one is replaced, rebuilds go on, and LU caches take writes
    /// or finish flushing them.
    void Befall()
    {
        // Taken before a further disk is lost, so a disk lost in this call is not replaced until a
        // later round at the earliest.
        const sim::Controller state = controller.State();
        Numbers lost;
        for (const auto& [number, device] : state.devices) {
            if (device.IsDrive() && !device.Works() && sim::IsConfigured(state, number)) lost.push_back(number);
        }
        if (Below(8) == 0) LoseAnyDisk();
        if (Below(2) == 0 && !lost.empty()) {
            const std::uint16_t number = OneOf(lost);
            // Copied from the lost disk to keep its size and alignment. Without the old serial and
            // sectors it is a different, empty disk rather than the old one come back.
            sim::Device replacement = state.devices.at(number);
            replacement.serial.clear();
            replacement.present = true;
            replacement.failure = sim::Failure::kNone;
            replacement.sectors.clear();
            controller.Do(sim::InsertDrive, number, replacement);
        }
        controller.Edit([this](sim::Controller& now) {
            for (auto& [number, volume] : now.logical_drives) {
                // Advances by 0, 50 or 100, so rounds meet rebuilds that have not begun, are half
                // done or are complete.
                sim::StepRebuild(now, number, 50 * static_cast<unsigned>(Below(3)));
                // Only the cache's own side is changed here, and then copied to the logical drive
                // it serves. Handling both sides would change each pairing twice.
                if (!volume.is_lu_cache || !volume.lu_cache) continue;
                sim::LuCache& pairing = *volume.lu_cache;
                // One that is still flushing when the next round stages must be kept from going.
                if (pairing.status == sim::LuCache::kFlushing && Below(2) == 0) {
                    // No dirty lines are left and the cache is back to caching: the flush is over,
                    // and a later round may delete it.
                    pairing.dirty_lines = 0;
                    pairing.status = sim::LuCache::kCaching;
                } else if (pairing.write_policy == sim::LuCache::kWriteBack) {
                    // Half the time 0, otherwise 1 to 1000 lines that are not yet on the logical
                    // drive.
                    pairing.dirty_lines = Below(2) * (1 + Below(1000));
                }
                // Both logical drives of a pair carry the record, and they must agree except for
                // the partner. If cache 5 serves 2, the copy would make 2 its own partner, so it
                // is set to 5 again.
                sim::LuCache& mirror = *now.logical_drives.at(pairing.partner).lu_cache;
                mirror = pairing;
                mirror.partner = number;
            }
        });
    }

    void FailOneWrite()
    {
        constexpr Bmic kCommands[] = {Bmic::kSetConfiguration, Bmic::kChangeConfiguration, Bmic::kSetCache};
        const Bmic command = kCommands[Below(3)];
        // Lets up to two commands of the kind pass first, so the failure can strike in the middle
        // of a commit. If the commit sends fewer, it does not strike at all.
        const auto skip = static_cast<unsigned>(Below(3));
        controller.Fail(command, {.skip = skip, .times = 1});
        // Clearing is made to fail as well, whichever of the three commands was drawn.
        controller.Fail(Bmic::kClearConfiguration);
    }

    /// What the editable configuration asks of each logical drive.
    std::map<std::uint16_t, Wanted> StagedDrives()
    {
        std::map<std::uint16_t, Wanted> staged;
        for (const EDITABLE_LOGICAL_DRIVE& drive : EditableLogicalDrives(cda)) {
            // Indexed by the level's value less one, so the order must follow SA_RAID_LEVEL.
            // Levels with parity groups share an entry with the plain ones; the number of groups
            // tells them apart.
            constexpr Raid kByLevel[] = {Raid::k0,           Raid::k1, Raid::k1, Raid::k5,
                                         Raid::k5,           Raid::k6, Raid::k6, Raid::kTripleMirror,
                                         Raid::kTripleMirror};
            Wanted& wanted = staged[drive.ld_number];
            sim::Layout& layout = wanted.layout;
            layout = {.raid = kByLevel[ToUnderlying(drive.RAID_level) - 1],
                      .parity_groups = drive.num_parity_groups,
                      .drives = All(SA_EnumerateEditableArrayDataDrives, drive.editable_array_number),
                      .offset = drive.physical_drive_offset_block,
                      .blocks = drive.drive_size_blocks,
                      .strip_blocks = static_cast<std::uint16_t>(drive.strip_size_blocks)};
            // Layouts compare their drives as lists, so the order in which they were added must
            // not count.
            std::ranges::sort(layout.drives);
            // Checks the library's own arithmetic for the space on each drive against the
            // simulator's, before anything is sent.
            EXPECT_EQ(drive.physical_drive_blocks_per_drive, layout.BlocksPerDrive()) << "ld " << drive.ld_number;
            const std::uint16_t partner = SA_GetEditableLogicalDriveLUCacheNumber(cda, drive.ld_number);
            // Both the cache and the logical drive it serves name each other, so each of the two
            // gets a pairing, as on the controller.
            if (partner != kInvalidLDNumber) wanted.pairing = {partner, drive.lu_cache_policy};
        }
        return staged;
    }

    /// Also after a failed commit: a logical drive that nothing was asked of keeps its data, its place and its LU
    /// cache. Deleting its LU cache, and making a new one of the same number, is asking.
    void ExpectUntouched(const sim::Controller& before, const std::map<std::uint16_t, Wanted>& wanted,
                         const Numbers& doomed) const
    {
        const auto is_doomed = [&](std::uint16_t number) { return std::ranges::count(doomed, number) != 0; };
        const sim::Controller now = controller.State();
        for (const auto& [number, volume] : before.logical_drives) {
            // The number may already belong to a new logical drive that replaced the deleted one,
            // so nothing about it can be compared.
            if (is_doomed(number)) continue;
            if (!now.logical_drives.contains(number)) {
                ADD_FAILURE() << "ld " << number << " is gone";
                continue;
            }
            const sim::LogicalDrive& after = now.logical_drives.at(number);
            // Holds also for those that were moved, resized or given another level: a change that
            // was asked for must still keep the data.
            EXPECT_EQ(after.sectors, volume.sectors) << "ld " << number << " lost its data";
            // True if the staged settings differ from the old ones, or the LU-cache partner was
            // deleted. After an error, such a logical drive may have the old layout or the new;
            // any other must be exactly as before.
            const bool asked = (wanted.contains(number) && wanted.at(number) != Wanted(volume)) ||
                               (volume.lu_cache && is_doomed(volume.lu_cache->partner));
            EXPECT_TRUE(asked || Wanted(after) == Wanted(volume)) << "ld " << number << " changed unasked";
            // No logical drive may lose a drive that holds its data, such as a spare that stands in.
            EXPECT_LE(ToUnderlying(HealthOf(now, after)), ToUnderlying(HealthOf(before, volume)))
                << "ld " << number << " is worse off";
        }
    }

    /// A commit without errors has done all that was staged.
    void ExpectAsStaged(const std::map<std::uint16_t, Wanted>& wanted) const
    {
        const Volumes volumes = controller.LogicalDrives();
        // Together with the loop this proves the two sets equal: the same count, and each one
        // found among the wanted, leaves none missing and none extra.
        EXPECT_EQ(volumes.size(), wanted.size());
        for (const auto& [number, volume] : volumes) {
            EXPECT_TRUE(wanted.contains(number) && wanted.at(number) == Wanted(volume))
                << "ld " << number << " is not as staged";
        }
    }

    /// A rebuild onto such a spare would overwrite the data.
    void ExpectNoSpareHoldsData() const
    {
        const Volumes volumes = controller.LogicalDrives();
        for (const auto& [number, volume] : volumes) {
            // Compares each logical drive with all of them, itself included, because a spare can
            // serve several arrays and one array's spare could be another's data drive.
            for (const auto& [other_number, other] : volumes) {
                EXPECT_EQ(std::ranges::find_first_of(volume.drives, other.spares), volume.drives.end())
                    << "a drive of ld " << number << " is a spare of ld " << other_number;
            }
        }
    }

    static bool IsDegraded(const sim::Controller& state)
    {
        return std::ranges::any_of(state.logical_drives,
                                   [&](const auto& entry) { return HealthOf(state, entry.second) != Health::kWhole; });
    }

    /// One line for the report of a failure: each array's drives, then number@start-end of its logical drives.
    std::string Describe() const
    {
        // An array of drives 0 and 1 with a new logical drive 3 from block 100 to 900 reads: [0 1
        // | new 3@100-900]
        std::ostringstream text;
        for (const EDITABLE_ARRAY& array : EditableArrays(cda)) {
            text << " [";
            for (const std::uint16_t drive : array.DataDrives()) text << drive << ' ';
            text << '|';
            for (const std::uint16_t number : array.LogicalDrives()) {
                const EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, number);
                text << ' ' << (drive.IsNew() ? "new " : "") << number << '@' << drive.physical_drive_offset_block
                     << '-' << drive.EndBlock();
            }
            text << ']';
        }
        return text.str() + '\n';
    }

    // The flag is 0 by default, so an ordinary run repeats the same sequence. The engine belongs
    // to the fixture, so each kind of controller starts it afresh, while the machines of one test
    // share it.
    std::mt19937_64 random_{20'260'101U + static_cast<unsigned>(testing::GTEST_FLAG(random_seed))};
    std::string story_;
};
INSTANTIATE_TEST_SUITE_P(, RandomChanges, kBothKinds, KindName);

// --gtest_random_seed=N tries another sequence.
TEST_P(RandomChanges, NeverCostData)
{
    // At most 22 times 25, or 550, rounds for each kind of controller. A fresh machine every 25
    // rounds keeps the runs from getting stuck in a full or broken configuration.
    constexpr int kMachines = 22;
    constexpr int kRounds = 25;
    for (int machine = 0; machine < kMachines; ++machine) {
        Open(Mixture(WithDrives(0)));
        for (int round = 0; round < kRounds && !HasFailure(); ++round) Round();
    }
    // A failure cuts the rounds short, and the counts below would then only add misleading
    // failures.
    if (HasFailure()) return;
    // A name gets into the map with its first commit, so the size is the number of kinds that
    // succeeded. It has to be checked before the next line adds an entry that is no kind of
    // change.
    EXPECT_EQ(committed.size(), IsModern() ? kKinds : kKinds - kLuCacheKinds);
    committed["commit while degraded"] = degraded_commits;
    for (const auto& [name, count] : committed) {
        RecordProperty(name, static_cast<int>(count));
        // Guards the test itself: if the checks began to refuse nearly everything, the rounds
        // would pass without having tested much.
        EXPECT_GE(count, 25U) << name;
    }
    RecordProperty("failed disks", static_cast<int>(failed_disks));
}

}  // namespace
