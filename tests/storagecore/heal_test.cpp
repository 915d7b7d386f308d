/*
 * Runs array healing against a simulated controller: drives are lost, replacements offered, and
 * the answer, the commands sent and the resulting logical drives compared. Most tests ask through
 * two small helpers, one that performs the heal on array 0 and one that only asks whether it could
 * be done. Much of the weight is on refusals, where nothing may be written that could cost data.
 * Faults are injected per drive to show what a heal does when it cannot learn enough or fails
 * halfway.
 */
#include "storagecore/heal.h"

#include "live_array_fixture.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using sim::Numbers;
using sim::Raid;
using sim::Status;
using testing::IsEmpty;
using enum SA_HEAL_RESULT;

class Heal : public LiveArrayTest {
protected:
    SA_HEAL_RESULT HealWith(const Numbers& drives) { return SA_HealArray(cda, 0, drives.data(), drives.size()); }

    // Gives the bare number of the reason, so that a table can list it. 1 means that healing is
    // possible.
    int Answer(const Numbers& drives, std::uint16_t array = 0)
    {
        return ToUnderlying(SA_CanHealArray(cda, array, drives.data(), drives.size()));
    }

    Status StatusOf(std::uint16_t number) const { return sim::StatusOf(controller.State(), Volume(number)); }
};

TEST_F(Heal, ADegradedDriveIsRebuiltAndALostOneCreatedAnewUnderItsLabel)
{
    sim::Controller built = WithArray({Raid::k5, Raid::k0}, {0, 1, 2});
    built.logical_drives.at(0).sectors[7] = Bytes(512, 0xAB);
    built.logical_drives.at(1).label = "Scratch";
    Open(built);
    // The controller reports these two bytes as nonzero, and the record sent back must have them
    // cleared.
    controller.Overwrite(Bmic::kSenseConfiguration, 46, {7});
    controller.Overwrite(Bmic::kSenseConfiguration, 131, {1});
    Lose(1);

    ASSERT_EQ(HealWith({5}), kDone);
    const Bytes record = Sent(Bmic::kChangeConfiguration);
    EXPECT_EQ(Slice(record, 8, 4), (Bytes{7, 0, 3, 0}));
    EXPECT_EQ(record[46] | record[131], 0);
    // One bit for each data drive: 0, 2 and 5, with 5 in the place of the lost 1.
    EXPECT_EQ(record[512], 0b10'0101);
    EXPECT_EQ(All(SA_EnumerateArrayDataDrives, 0), (Numbers{0, 2, 5}));
    EXPECT_EQ(StatusOf(1), Status::kOk);
    EXPECT_EQ(Volume(1).label, "Scratch");

    // RAID 0 cannot survive the loss, so logical drive 1 was made anew and is fine at once. The
    // RAID 5 still has to rebuild, after which its old contents, with the marked sector 7, must be
    // back.
    EXPECT_EQ(StatusOf(0), Status::kReadyForRecovery);
    controller.Do(sim::StepRebuild, 0, 100);
    EXPECT_EQ(StatusOf(0), Status::kOk);
    EXPECT_EQ(Volume(0).sectors, built.logical_drives.at(0).sectors);
}

TEST_F(Heal, MissingDrivesCountAndFailedSparesDoNot)
{
    sim::Controller built = WithArray({Raid::k6}, {0, 1, 2, 3});
    // Three drives plus one that is missing altogether. Once drive 0 fails as well, exactly two
    // replacements are needed; the failed spare 4 asks for none.
    built.logical_drives.at(0).drives = {0, 1, 2};
    built.logical_drives.at(0).missing_drives = 1;
    built.logical_drives.at(0).spares = {4};
    Open(built);
    Lose(0);
    Lose(4);

    // 13 is too few drives and 14 too many.
    EXPECT_EQ(Answer({5}), 13);
    EXPECT_EQ(Answer({5, 6, 7}), 14);
    // Given as 6, 5 but stored in ascending order.
    ASSERT_EQ(HealWith({6, 5}), kDone);
    EXPECT_EQ(Volume(0).drives, (Numbers{1, 2, 5, 6}));
    EXPECT_THAT(Volume(0).spares, IsEmpty());
}

TEST_F(Heal, NoUnfitDriveIsHealedOnto)
{
    sim::Controller built = WithArray({Raid::k5}, {0, 1, 2});
    sim::AddLogicalDrive(built, Raid::k1, {3, 4}, kBlocks);
    sim::AddDevice(built, 8, sim::Hdd(sim::kReservedBlocks + 522'239));  // One block short.
    sim::AddDevice(built, 9, sim::Hdd(sim::kReservedBlocks + 522'240));
    sim::AddDevice(built, 10, sim::Ssd());
    sim::AddDevice(built, 11, sim::Hdd4k());
    Open(built);
    // Nothing is lost yet, so there is nothing to heal: reason 2.
    EXPECT_EQ(Answer({5}), 2);
    Lose(0);

    // In order: a drive named twice, no drive at all, one used by the other array, one of this
    // array's own, a number past the last, one block too small, an SSD among hard disks, and a 4K
    // drive.
    const std::pair<Numbers, int> cases[] = {{{5, 5}, 18}, {{}, 13}, {{3}, 7},   {{1}, 7},
                                             {{384}, 12},  {{8}, 9}, {{10}, 11}, {{11}, 10}};
    for (const auto& [drives, reason] : cases) {
        EXPECT_EQ(Answer(drives), reason);
        EXPECT_EQ(HealWith(drives), kNothingDone);
    }
    // Drive 9 has exactly the size needed, one block more than the refused drive 8.
    EXPECT_EQ(Answer({9}), 1);
    EXPECT_EQ(Answer({5}, 64), 15);
    EXPECT_EQ(SA_CanHealArrayWithPhysicalDrive(cda, 2, 5), SA_CAN_HEAL::kNoLogicalDrives);

    // The disks of a logical drive that cannot be read look free.
    controller.Fail(Bmic::kSenseConfiguration, {.drive = 1});
    Rescan();
    EXPECT_EQ(HealWith({3}), kNothingDone);
    // The log was last emptied by Open, so this covers every refused heal above.
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(Heal, AGoodDriveThatCannotBeIdentifiedIsNotDropped)
{
    Open(WithArray({Raid::k5}, {0, 1, 2, 3}));
    // Drive 3 still holds data that the RAID 5 needs with drive 0 gone. Taking it for a lost drive
    // would write a configuration without it.
    controller.Fail(Bmic::kIdentifyPhysicalDrive, {.drive = 3});
    Lose(0);
    EXPECT_EQ(HealWith({5}), kNothingDone);
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(Heal, ASpareInUseThatCannotBeIdentifiedIsNotDropped)
{
    sim::Controller built = WithArray({Raid::k5}, {0, 1, 2});
    built.logical_drives.at(0).spares = {4};
    Open(built);
    Lose(0);
    // The spare has now taken over for drive 0 and holds live data.
    controller.Do(sim::StepRebuild, 0, 100);
    Rescan();
    // Shows that the heal would be allowed, so the refusal below can only come from the unreadable
    // spare.
    ASSERT_EQ(Answer({5}), 1);

    controller.Fail(Bmic::kIdentifyPhysicalDrive, {.drive = 4});
    Rescan();
    EXPECT_EQ(HealWith({5}), kNothingDone);
    EXPECT_EQ(Volume(0).spares, Numbers{4});
}

TEST_F(Heal, ALostPlaintextDriveStaysPlaintextWhichTakesALogin)
{
    using enum SA_ENCRYPTION_ROLE;
    sim::Controller built = Encrypting(WithArray({Raid::k0, Raid::k0}, {0, 1}));
    // Logical drive 0 keeps its flags, so the two must come back different from each other.
    built.logical_drives.at(1).encryption_flags = 1;
    built.settings.user_capabilities = 0;
    Open(built);
    Lose(1);
    const std::uint16_t drive = 5;
    const auto heal_as = [&](SA_ENCRYPTION_ROLE role, const char* password) {
        return SA_HealArrayWithLogin(cda, 0, &drive, 1, role, password);
    };

    // Reason 23 says that a login is needed, and a heal without one ends as a wrong password.
    EXPECT_EQ(Answer({5}), 23);
    EXPECT_EQ(HealWith({5}), kWrongPassword);
    EXPECT_EQ(heal_as(kNone, "Officer#1"), kInvalidRole);
    EXPECT_EQ(heal_as(kUser, "User#2345"), kRoleNotEntitled);
    EXPECT_EQ(heal_as(kCryptoOfficer, "User#2345"), kWrongPassword);
    // None of the refused logins got as far as creating a logical drive.
    EXPECT_EQ(controller.Count(Bmic::kSetConfiguration), 0U);

    ASSERT_EQ(heal_as(kCryptoOfficer, "Officer#1"), kDone);
    EXPECT_EQ(Volume(0).encryption_flags, 0);
    EXPECT_EQ(Volume(1).encryption_flags, 1);
}

TEST_F(Heal, TheFirstFailureEndsItAndWhatWasHealedStays)
{
    Open(WithArray({Raid::k5, Raid::k5, Raid::k5}, {0, 1, 2}));
    Lose(1);
    // The fault strikes once. A heal that carried on after it would have repaired the other two
    // logical drives and answered kPartlyDone.
    controller.Fail(Bmic::kChangeConfiguration, {.drive = 0, .times = 1});
    EXPECT_EQ(HealWith({5}), kNothingDone);

    // Logical drive 0 is now healed before the fault at 1 ends the run, so 2 is never reached and
    // keeps its old drives.
    controller.Fail(Bmic::kChangeConfiguration, {.drive = 1});
    EXPECT_EQ(HealWith({5}), kPartlyDone);
    EXPECT_EQ(All(SA_EnumerateArrayDataDrives, 0), (Numbers{0, 2, 5}));
    EXPECT_EQ(Volume(2).drives, (Numbers{0, 1, 2}));
    EXPECT_EQ(Answer({5}, 1), 7) << "the drives left behind are an array of their own, and 5 belongs to the other";
}

}  // namespace
