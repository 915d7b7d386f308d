/*
 * Feeds hand-made reply bytes through a simulated controller into the status, health, backup
 * power, reboot, firmware activation and enclosure queries, and compares what they decode. A patch
 * names an offset and the bytes to put there, so the tables map reply bytes to results. The tests
 * share the fixture's `cda`. `Reply` drops earlier patches while `Also` adds to them, so where
 * both are used `Reply` or `Cache` comes first.
 */
#include "storagecore/controller_status.h"

#include "literal_replies.h"

namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using enum SA_HEALTH;

class ControllerStatus : public LiteralRepliesTest {
protected:
    void SetUp() override { Open(Configured(sim::Kind::kModern)); }

    void Cache(const Patches& patches) { Reply(Bmic::kSenseCache, patches, {.index = 0}); }
    std::pair<std::uint32_t, SA_HEALTH> Status() const
    {
        return {SA_GetControllerStatusInfo(cda), SA_GetControllerHealth(cda)};
    }
};

TEST_F(ControllerStatus, EachFindingHasItsPlaceInTheWordAndItsHealth)
{
    struct Case {
        Patches cache;
        Patches identify;
        std::uint32_t word;
        SA_HEALTH health;
    };
    // Byte 36 of the cache reply turns up in bits 8 to 15 when byte 32 is 0x02, 0x04 or 0x06: 17
    // is 0x11, hence 0x01001134. Two rows with equal cache bytes end in 5 and 6 because of their
    // identify patch alone, so the low digit depends on both replies.
    const Case cases[] = {
        {{}, {}, 0x01000011, kOk},
        {{{32, {0x00}}}, {}, 0x01000021, kOk},
        {{{32, {0x06, 0, 0, 0, 1, 1}}}, {}, 0x01000131, kWarning},
        {{{32, {0x04, 0, 0, 0, 5, 0}}}, {}, 0x01000541, kWarning},
        {{{32, {0x02, 0, 0, 0, 17, 0}}}, {}, 0x01001134, kCritical},
        {{{32, {0x02, 0, 0, 0, 17, 0}}, {250, {1}}}, {{121, {0x06}}}, 0x01201131, kCritical},
        {{{32, {0x09}}}, {}, 0x01010011, kWarning},
        {{{32, {0x11, 0, 0x02}}}, {}, 0x01060011, kWarning},
        {{{32, {0x29}}}, {}, 0x01110011, kCritical},
        {{{32, {0x01, 0, 0x08}}}, {{269, {0x01}}}, 0x01000015, kCritical},
        {{{32, {0x01, 0, 0x08}}}, {{289, {0x10}}}, 0x01000016, kCritical},
        {{}, {{269, {0x01}}}, 0x01000013, kCritical},
        {{}, {{271, {0x88}}}, 0x01080011, kWarning},
        {{}, {{235, {0x08}}}, 0x10000011, kCritical},
        {{}, {{235, {0x10}}}, 0x20000011, kCritical},
    };
    for (const Case& each : cases) {
        Cache(each.cache);
        Also(Bmic::kIdentifyController, each.identify);
        EXPECT_EQ(Status(), std::pair(each.word, each.health)) << std::hex << each.word;
    }
}

TEST_F(ControllerStatus, LogicalDrivesAreSummedUp)
{
    Reply(Bmic::kSenseLogicalDriveStatus, {{0, {6}}});
    EXPECT_THAT(Status(), FieldsAre(0x10000011, kCritical));
    Reply(Bmic::kSenseConfiguration, {{82, {21}}});
    EXPECT_THAT(Status(), FieldsAre(0x02000011, kCritical));

    Open(sim::LegacyController());
    // 0x18 holds both bits, 0x08 and 0x10, that make the modern controller critical in the table
    // above; on the legacy controller the same byte has no effect.
    Also(Bmic::kIdentifyController, {{235, {0x18}}});
    EXPECT_THAT(Status(), FieldsAre(0x01000011, kOk));
}

TEST_F(ControllerStatus, WhatCannotBeReadIsNotHealthy)
{
    // Without the cache reply the low byte falls from 0x11 to 0x01 and the health to a warning.
    // Once identification is refused too, the word is a bare 2 and the health critical.
    Refuse(Bmic::kSenseCache);
    EXPECT_THAT(Status(), FieldsAre(0x01000001, kWarning));
    EXPECT_EQ(SA_GetControllerBackupPowerSourceStatus(cda), SA_BACKUP_POWER_SOURCE_STATUS::kNotPresent);
    Refuse(Bmic::kIdentifyController);
    EXPECT_THAT(Status(), FieldsAre(2, kCritical));
}

TEST_F(ControllerStatus, TheRollupTakesInEveryDrive)
{
    EXPECT_EQ(SA_GetControllerHealthRollup(cda), 0);
    // Edit changes the simulated controller alone, so Rescan has to follow before the library sees
    // the failure. The controller's own health stays kOk throughout.
    controller.Edit([](sim::Controller& state) { state.devices[3].failure = sim::Failure::kTimeout; });
    Rescan();
    EXPECT_EQ(SA_GetControllerHealthRollup(cda), 2);
    controller.Edit([](sim::Controller& state) { state.devices[0].failure = sim::Failure::kTimeout; });
    Rescan();
    EXPECT_EQ(SA_GetControllerHealthRollup(cda), 3);
    EXPECT_EQ(SA_GetControllerHealth(cda), kOk);
}

TEST_F(ControllerStatus, BackupPowerIsChargedOnlyWhenEverySourceIs)
{
    using enum SA_BACKUP_POWER_SOURCE_STATUS;
    // A 3 at byte 40 with 0x05 at byte 42 leaves bit 1 clear, so one of three sources is lacking
    // and the answer is kCharging. The 0x03 at byte 228 means charging too, but not once bytes 24
    // and 25 hold 228, as if the reply ended just before it.
    const std::pair<Patches, SA_BACKUP_POWER_SOURCE_STATUS> cases[] = {
        {{}, kCharged},
        {{{40, {0}}}, kNotPresent},
        {{{42, {0}}, {208, {1}}}, kFailed},
        {{{40, {3, 0, 0x05}}}, kCharging},
        {{{228, {0x03}}}, kCharging},
        {{{228, {0x03}}, {24, {228, 0}}}, kCharged},
        {{{32, {0x02, 0, 0, 0, 12}}}, kCharging},
        {{{32, {0x04, 0, 0, 0, 2}}, {228, {0x03}}}, kCharged},
    };
    for (const auto& [patches, status] : cases) {
        Cache(patches);
        EXPECT_EQ(SA_GetControllerBackupPowerSourceStatus(cda), status);
    }
}

TEST_F(ControllerStatus, BackupPowerReadingsAreCopiedOrRefusedWithAReason)
{
    using enum SA_GET_BACKUP_POWER_RESULT;
    // The reply is a run of little-endian 16-bit words whose first one, 9, ends up last in the
    // record. 0xFD 0xFF is 0xFFFD, which read as signed gives -3.
    Also(Bmic::kSenseBackupPower, {{0, {9, 0, 1, 0, 2, 0, 0xFD, 0xFF, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}}});
    _SA_BACKUP_POWER_SOURCE_INFO info;
    EXPECT_EQ(SA_GetControllerBackupPowerSourceInfo(cda, &info), kFilled);
    EXPECT_EQ(SA_GetControllerBackupPowerSourceInfo(cda, nullptr), kNoRecord);
    Refuse(Bmic::kSenseBackupPower);
    EXPECT_EQ(SA_GetControllerBackupPowerSourceInfo(cda, &info), kReadFailed);
    OnlyFeatures({});
    EXPECT_EQ(SA_GetControllerBackupPowerSourceInfo(cda, &info), kUnsupported);
    Cache({{40, {0}}});
    EXPECT_EQ(SA_GetControllerBackupPowerSourceInfo(cda, &info), kNoSource);
    // The three failed calls that were given `info` left it alone: it still holds what the first
    // call filled in.
    EXPECT_THAT(info, FieldsAre(1, 2, -3, 4, 5, ElementsAre(6, 7, 8), 9));
}

TEST_F(ControllerStatus, GreenBackupInformationIsCopied)
{
    using enum SA_GET_GREEN_BACKUP_RESULT;
    // The fields are packed with widths of 1, 2, 4, 4, 1, 1, 2 and 1 bytes, so the second one
    // starts at the odd offset 233.
    Cache({{232, {1, 2, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 6, 7, 0, 8}}});
    _GREEN_BACKUP_INFO info;
    EXPECT_EQ(SA_GetControllerGreenBackupInfo(cda, &info), kFilled);
    EXPECT_THAT(info, FieldsAre(1, 2, 3, 4, 5, 6, 7, 8));
    Refuse(Bmic::kSenseCache);
    EXPECT_EQ(SA_GetControllerGreenBackupInfo(cda, &info), kUnreadable);
    OnlyFeatures({});
    EXPECT_EQ(SA_GetControllerGreenBackupInfo(cda, &info), kUnsupported);
}

TEST_F(ControllerStatus, EveryPendingSettingAsksForAReboot)
{
    struct Case {
        Bmic command;
        std::uint32_t index;
        Patch patch;
        SA_REBOOT_REASONS reasons;
    };
    // Identify bytes 527 to 530 form one little-endian number whose bits are remapped, not
    // shifted: 0x25 0x01 is 0x0125 with bits 0, 2, 5 and 8, and the result 0xA44 has bits 2, 6, 9
    // and 11. Bit 7 alone gives bit 63, so the reasons need a 64-bit type.
    const Case cases[] = {
        {Bmic::kPowerMode, 1, {8, {0x0E}}, 0},
        {Bmic::kPowerMode, 1, {8, {0x41}}, 0x5},
        {Bmic::kPowerMode, 1, {8, {0x20}}, 0x2},
        {Bmic::kSenseControllerParameters, 0, {209, {1}}, 0x8},
        {Bmic::kOutOfBand, 0x60000, {7, {1}}, 0x10},
        {Bmic::kConnectorDiscovery, 1, {8, {2}}, 0x20},
        {Bmic::kSenseControllerParameters, 0, {279, {0x10}}, 0x400},
        {Bmic::kIdentifyController, 0, {527, {0x25, 0x01, 0, 0}}, 0xA44},
        {Bmic::kIdentifyController, 0, {527, {0x0A, 0x02, 0, 0}}, 0x10A0},
        {Bmic::kIdentifyController, 0, {527, {0x50, 0, 0, 0x80}}, 0x111},
        {Bmic::kIdentifyController, 0, {527, {0x80, 0, 0, 0}}, 0x8000000000000000},
    };
    for (const Case& each : cases) {
        Reply(each.command, {each.patch}, {.index = each.index});
        EXPECT_EQ(SA_ControllerRebootRequired(cda), each.reasons);
    }
    // Zero is the answer for a controller without the features as well as for one with nothing
    // pending, as in the first row.
    OnlyFeatures({});
    EXPECT_EQ(SA_ControllerRebootRequired(cda), 0U);
}

TEST_F(ControllerStatus, FirmwareActivationRunsFromPendingUntilItEnds)
{
    struct Case {
        std::uint8_t code, state, progress;
        bool running, started;
    };
    // Codes 1 and 6 become states 4 and 9, three higher; the other codes follow no such step.
    // While nothing runs, the progress is 101 and the 42 in the reply is dropped. Code 253 is the
    // one row that is running but not yet started.
    const Case cases[] = {{255, 0, 101, false, false},  {254, 1, 101, false, false}, {252, 2, 101, false, false},
                          {253, 3, 42, true, false},    {1, 4, 42, true, true},      {6, 9, 42, true, true},
                          {251, 10, 101, false, false}, {0, 255, 42, true, true}};
    for (const Case& each : cases) {
        Reply(Bmic::kOnlineFirmwareActivation, {{0, {each.code, 42, 1, 0, 2, 0}}});
        SA_OFA_STATUS status;
        EXPECT_TRUE(SA_GetControllerOnlineFirmwareActivationStatus(cda, &status));
        EXPECT_THAT(status, FieldsAre(SA_OFA_STATE{each.state}, each.progress, 1, 2));
        EXPECT_EQ(_SA_IsControllerOnlineFirmwareActivationRunning(cda), each.running);
        EXPECT_EQ(_SA_HasControllerOnlineFirmwareActivationStarted(cda), each.started);
    }
}

TEST_F(ControllerStatus, FirmwareActivationIsCachedUntilARefresh)
{
    EXPECT_FALSE(_SA_IsControllerOnlineFirmwareActivationRunning(cda));
    // Only the simulated reply changes here, so the next query still answers from the cached code.
    // Passing true makes the library read again and find 2, which counts as running.
    controller.Overwrite(Bmic::kOnlineFirmwareActivation, 0, {2});
    EXPECT_FALSE(_SA_IsControllerOnlineFirmwareActivationRunning(cda));
    EXPECT_TRUE(_SA_IsControllerOnlineFirmwareActivationRunning(cda, true));

    SA_OFA_STATUS status;
    Refuse(Bmic::kOnlineFirmwareActivation);
    EXPECT_FALSE(SA_GetControllerOnlineFirmwareActivationStatus(cda, &status));
    // A failed read returns false, but a controller without the feature returns true, because
    // kNotSupported is itself an answer.
    OnlyFeatures({});
    EXPECT_TRUE(SA_GetControllerOnlineFirmwareActivationStatus(cda, &status));
    EXPECT_EQ(status.state, SA_OFA_STATE::kNotSupported);
}

TEST_F(ControllerStatus, AnEnclosureIsAsBadAsItsWorstPart)
{
    // Byte 109 at zero gives 0x7C even with both bytes before it at 0xFF. The 0x40 at byte 129
    // counts only together with the bytes at 423: {1, 0} gives 0x102, {0, 0} gives 0.
    const std::pair<Patches, std::uint32_t> cases[] = {
        {{{107, {0xFF, 0xFF, 0x00}}}, 0x7C},
        {{{107, {0x00, 0x00, 0x0B}}}, 0},
        {{{107, {0x1A, 0x00, 0x0B}}}, 0xA3},
        {{{107, {0x10, 0x01, 0x0B}}}, 0x16},
        {{{107, {0x00, 0x03, 0x0B}}}, 0x0B},
        {{{107, {0x00, 0x00, 0x0B}}, {129, {0x40}}, {423, {1, 0}}}, 0x102},
        {{{107, {0x00, 0x00, 0x0B}}, {129, {0x40}}, {423, {0, 0}}}, 0},
        {{{107, {0x00, 0x00, 0x0B}}, {129, {0x20}}, {423, {3, 2}}}, 0x202},
    };
    for (const auto& [patches, word] : cases) {
        Reply(Bmic::kSenseBusParameters, patches, {.index = 0});
        EXPECT_EQ(SA_GetStorageEnclosureStatusInfo(cda, 0), word);
    }
    EXPECT_EQ(SA_GetStorageEnclosureStatusInfo(cda, 1), 0U);
    EXPECT_EQ(SA_GetStorageEnclosureStatusInfo(cda, 16), 0U);
}

}  // namespace
