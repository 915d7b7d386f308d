/*
 * Checks how the settings getters turn raw reply bytes into answers: modes, priorities, cache
 * shares, switches, the clock and out-of-band data. Parameters and Cache patch the two replies
 * used most, and Values collects several getters as plain numbers so that one line can compare
 * them. Patches made with Also add up within a test, so later steps build on earlier ones. Many
 * tests end by refusing a command or opening an old controller, because unreadable and unsupported
 * settings have answers of their own.
 */
#include "storagecore/controller_settings.h"

#include "literal_replies.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;

class ControllerSettings : public LiteralRepliesTest {
protected:
    void SetUp() override { Open(Configured(sim::Kind::kModern)); }
    void OpenLegacy() { Open(Configured(sim::Kind::kLegacy)); }

    void Parameters(const Patches& patches) { Also(Bmic::kSenseControllerParameters, patches); }
    void Cache(const Patches& patches) { Also(Bmic::kSenseCache, patches, {.index = 0}); }

    /// What each of the getters answers, as a number.
    template <class... Getters>
    std::vector<std::uint32_t> Values(Getters... getters) const
    {
        // Enumerations, booleans and signed numbers all become 32-bit values, so an answer of -1
        // appears as 0xFFFFFFFF in the expectations.
        return {static_cast<std::uint32_t>(getters(cda))...};
    }

    // Plain numbers let a test pass a usage such as 3, which has no policy and answers 0xFF.
    int Policy(std::uint8_t type, std::uint8_t usage) const
    {
        return ToUnderlying(SA_GetControllerDriveWriteCachePolicy(cda, type, SA_DRIVE_WRITE_CACHE_USAGE{usage}));
    }

    // These settings share one rule: without a logical drive to keep them, the answer is 0xFF.
    std::vector<std::uint32_t> SettingsKeptOnDrives() const
    {
        return Values(SA_GetControllerExpandPriority, SA_GetControllerTransformationRatePercent,
                      SA_GetControllerRebuildPriority, SA_GetControllerRebuildRatePercent, SA_GetControllerDPO,
                      SA_GetControllerIRP, SA_GetControllerElevatorSort, SA_GetControllerQueueDepth,
                      SA_GetControllerFLS, SA_GetControllerSAM);
    }
};

// Bits 0 to 2 of the answer are the current mode and bits 3 to 5 the pending one: 1 is unknown, 2
// RAID, 3 HBA and 4 mixed. 0x11A thus has RAID now and HBA pending.
TEST_F(ControllerSettings, ThePendingModeIsWhatTheConnectorsHaveInCommon)
{
    // Connectors store 0 for RAID, 1 for HBA and 2 for mixed. RAID and HBA side by side count as
    // mixed, and a value like 7 makes the whole answer unknown.
    const std::pair<sim::Bytes, std::uint32_t> cases[] = {{{0, 0, 0}, 0x112}, {{1, 1, 1}, 0x11A}, {{0, 0, 1}, 0x122},
                                                          {{2, 2, 2}, 0x122}, {{1, 0, 1}, 0x122}, {{0, 1, 7}, 0x10A}};
    for (const auto& [pending, info] : cases) {
        Parameters({{207, pending}});
        EXPECT_EQ(SA_GetControllerModeInfo(cda), info);
    }

    Reply(Bmic::kIdentifyController, {{292, {2}}});
    EXPECT_THAT(Values(SA_ControllerCurrentModeIsRAID, SA_ControllerCurrentModeIsHBA, SA_ControllerCurrentModeIsMixed,
                       SA_ControllerPendingModeIsRAID, SA_ControllerPendingModeIsMixed),
                ElementsAre(false, false, true, true, false));
}

// Without the subsystem parameters the connectors cannot be judged. An empty set would satisfy
// "all are HBA", so this case has to be tested for separately.
TEST_F(ControllerSettings, UnreadableConnectorsDoNotPassForPendingHbaMode)
{
    Refuse(Bmic::kSenseSubsystemParameters);
    EXPECT_TRUE(SA_ControllerPendingModeIsUnknown(cda));
}

// The 0x04 in byte 123 stays the same while the capabilities change its meaning. It is first
// ignored (0x12, RAID twice), then read as HBA (0x5B), then as pending mixed (0xE3). Without the
// parameters the pending bits are 0, but the current mode from the identify reply remains.
TEST_F(ControllerSettings, AnOldControllerKeepsItsModeInItsParameters)
{
    OpenLegacy();
    Parameters({{123, {0x04}}});
    EXPECT_EQ(SA_GetControllerModeInfo(cda), 0x12U);
    Also(Bmic::kIdentifyController, {{187, {0x02}}});
    EXPECT_EQ(SA_GetControllerModeInfo(cda), 0x5BU);
    Also(Bmic::kIdentifyController, {{286, {0x20}}, {292, {1}}});
    EXPECT_EQ(SA_GetControllerModeInfo(cda), 0xE3U);
    Refuse(Bmic::kSenseControllerParameters);
    EXPECT_EQ(SA_GetControllerModeInfo(cda), 0xC3U);
    Refuse(Bmic::kIdentifyController);
    EXPECT_EQ(SA_GetControllerModeInfo(cda), 0U);
}

// The feature bits supply the upper part of the value and the power mode reply the lower part. In
// that reply the current mode 1 is maximum and the pending mode 4 minimum.
TEST_F(ControllerSettings, PowerModesArePackedWithTheirWarningsAndDefault)
{
    OnlyFeatures({{103, {0x03, 0x01, 0x08}}});
    Also(Bmic::kPowerMode, {{0, {1, 0, 0, 0, 4, 0, 0, 0}}, {16, {0}}}, {.index = 1});
    EXPECT_EQ(SA_GetPowerModeInformation(cda), 0xE807U);
    EXPECT_TRUE(SA_CurrentPowerModeIsMax(cda) && SA_PendingPowerModeIsMin(cda));
    EXPECT_EQ(SA_GetControllerSurvivalPowerMode(cda), SA_SWITCH::kOff);

    Also(Bmic::kPowerMode, {{0, {0x03}}}, {.index = 3});  // balanced is not supported
    Also(Bmic::kPowerMode, {{8, {0x02}}, {16, {2}}}, {.index = 1});
    // Against 0xE807, bit 0x8000 has gone together with balanced mode, and 0x20 is the new
    // temperature warning.
    EXPECT_EQ(SA_GetPowerModeInformation(cda), 0x6827U);
    EXPECT_TRUE(SA_PowerModeWarningTemp(cda));
    EXPECT_EQ(SA_GetControllerSurvivalPowerMode(cda), SA_SWITCH::kUnavailable);

    // The value 3 gives neither warning, so the byte is compared as a whole and not tested bit by
    // bit.
    Also(Bmic::kPowerMode, {{8, {0x03}}}, {.index = 1});
    EXPECT_FALSE(SA_PowerModeWarningTemp(cda) || SA_PowerModeWarningRebootRequired(cda));
    Refuse(Bmic::kPowerMode);
    // With the command refused, the list of unsupported modes is missing too, which brings 0x8000
    // back. The mode and warning bits are 0.
    EXPECT_EQ(SA_GetPowerModeInformation(cda), 0xE800U);
    OpenLegacy();
    EXPECT_EQ(SA_GetPowerModeInformation(cda), 0U);
}

// The percentage is value * 100 / 118, rounded down and limited to 100: 64 gives 54, 65 gives 55,
// and 255 gives 100. The cases sit on both sides of the band limits 64/65, 75/76 and 117/118.
TEST_F(ControllerSettings, PrioritiesAreBandsOfTheStoredValue)
{
    struct Case {
        std::uint8_t value;
        std::uint32_t rapid_rebuild, plain_rebuild, expand, percent;
    };
    const Case cases[] = {{0, 0, 0, 0, 0},    {59, 0, 1, 1, 50},   {64, 0, 1, 1, 54},
                          {65, 1, 1, 1, 55},  {75, 1, 1, 1, 63},   {76, 2, 1, 1, 64},
                          {117, 2, 1, 1, 99}, {118, 3, 3, 2, 100}, {255, 3, 3, 2, 100}};
    for (const bool rapid : {true, false}) {
        // The modern controller divides rebuild priorities at 64 and 75 as well. The old one knows
        // only zero, the middle band and the top, so 65 and 76 are both 1 there.
        if (!rapid) OpenLegacy();
        for (const Case& each : cases) {
            Parameters({{14, {each.value, 0}}});
            EXPECT_THAT(Values(SA_GetControllerRebuildPriority, SA_GetControllerRebuildRatePercent),
                        ElementsAre(rapid ? each.rapid_rebuild : each.plain_rebuild, each.percent));
            Parameters({{14, {0, each.value}}});
            EXPECT_THAT(Values(SA_GetControllerExpandPriority, SA_GetControllerTransformationRatePercent),
                        ElementsAre(each.expand, each.percent));
        }
    }
}

// The expansion ability reply decides here: without bit 0x20 no priority is given, although a
// stored value exists.
TEST_F(ControllerSettings, SoftwareRaidHasAnExpandPriorityOnlyIfItCanTransform)
{
    OnlyFeatures({{55, {0x01}}, {110, {0x01}}});
    Also(Bmic::kSenseExpansionAbility, {{0, sim::Bytes(8)}});
    EXPECT_EQ(SA_GetControllerExpandPriority(cda), SA_EXPAND_PRIORITY::kUnavailable);
    Also(Bmic::kSenseExpansionAbility, {{0, {0x20}}});
    EXPECT_EQ(SA_GetControllerExpandPriority(cda), SA_EXPAND_PRIORITY::kMedium);
}

// The stored number is a delay, so a larger one means a lower rate, about one percent less for
// three steps: 150 gives 50. The rate never falls below 1, which keeps 0 for a scan that is
// switched off.
TEST_F(ControllerSettings, TheSurfaceScanRateFallsWithItsDelay)
{
    const std::pair<std::uint16_t, int> cases[] = {{0, 0},   {1, 100}, {2, 99},    {150, 50},
                                                   {300, 1}, {301, 1}, {0xFFFF, 1}};
    for (const auto& [priority, rate] : cases)
        EXPECT_EQ(_SA_GetControllerSSARatePercentFromPriority(priority, 1), rate);

    const auto background = [this] {
        return Values(SA_GetControllerSSAPriority, SA_GetControllerSSARatePercent, SA_GetControllerPSSCount,
                      SA_GetControllerMNPDelay);
    };
    // The scan count is stored twice, at 1446 and 1447, and both bytes have to agree. The delay
    // uses just two bytes, 0x05A0 or 1440; the 0xFF bytes after it must not be included.
    Also(Bmic::kSenseSurfaceStatus, {{100, {150, 0, 0, 0}}, {1446, {4, 4}}});
    Also(Bmic::kSenseMnpStatus, {{4, {0xA0, 0x05, 0xFF, 0xFF}}});
    EXPECT_THAT(background(), ElementsAre(150, 50, 4, 1440));
    // One step beyond the limits: 0x012D is 301, above 300, and 0x05A1 is 1441, above 1440, so
    // both read as 0xFFFF. The counts 4 and 5 now differ and give 0, while the rate stays at its
    // minimum of 1.
    Also(Bmic::kSenseSurfaceStatus, {{100, {0x2D, 0x01}}, {1447, {5}}});
    Also(Bmic::kSenseMnpStatus, {{4, {0xA1}}});
    EXPECT_THAT(background(), ElementsAre(0xFFFF, 1, 0, 0xFFFF));
    Open(sim::ModernController());
    EXPECT_THAT(background(), ElementsAre(0xFFFF, 0xFF, 0, 0xFFFF));
}

// Four rounds with the same getters: two opposite sets of bits, then no parameters, then an old
// controller. A getter that read a neighbouring bit would fail in one of the first two rounds.
TEST_F(ControllerSettings, SwitchesComeFromTheirOwnBits)
{
    const auto switches = [this] {
        return Values(SA_GetControllerIRP, SA_GetControllerDPO, SA_GetControllerInconsistencyEventNotification,
                      SA_GetControllerQueueDepth, SA_GetControllerElevatorSort, SA_GetControllerSAM,
                      SA_GetControllerNotifyOnAnyBroadcast, SA_GetControllerPersistentEventLogPolicy,
                      SA_GetControllerFLS, SA_GetControllerOSBootableDriveCount, SA_GetControllerWCBT,
                      SA_GetControllerSanitizeLock, SA_GetControllerExpanderMinimumScanDuration,
                      SA_GetControllerExpanderMaximumAllowableScanDuration, SA_GetControllerPCIeOrdering);
    };
    // Bytes 224 and 225 form 0x0100, the 256 expected from SA_GetControllerWCBT. The 0 at 290 and
    // 1 at 291 become the digits 2 and 3 of 0x32, low digit first; the event log policy 0 is
    // reported as 1, so that 0 can mean unavailable.
    Parameters({{5, {0x14, 16, 0}},
                {10, {2}},
                {125, {0x80}},
                {201, {0x40, 0, 0, 5, 0}},
                {223, {3, 0, 1, 0, 0}},
                {279, {0x21}},
                {286, {10, 0, 20, 0, 0, 1}}});
    EXPECT_THAT(switches(), ElementsAre(0, 1, 1, 4, 1, 1, 3, 1, 5, 3, 256, 0x21, 10, 20, 0x32));

    // Offsets 223 and 286 are not patched again, so 3, 10 and 20 remain from the first round. A
    // stored 0 at 224 gives the default 65, and the 2 at 291 is no known ordering and becomes
    // digit 1.
    Parameters({{5, {0x08, 64, 0}},
                {10, {0}},
                {125, {0x7F}},
                {201, {0, 1, 0, 6, 0}},
                {224, {0, 0}},
                {279, {0x0F}},
                {290, {1, 2}}});
    EXPECT_THAT(switches(), ElementsAre(1, 0, 0, 0, 0, 0, 2, 2, 0, 3, 65, 0x03, 10, 20, 0x13));

    Refuse(Bmic::kSenseControllerParameters);
    EXPECT_THAT(switches(),
                ElementsAre(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0x33, 0xFFFFFFFF, 0xFFFFFFFF, 0x11));

    // The scan durations distinguish two failures: -1 when the parameters cannot be read, as
    // above, and -2 here, where the controller does not have the setting.
    OpenLegacy();
    EXPECT_THAT(switches(), ElementsAre(1, 1, 0xFF, 0, 1, 0, 1, 0, 0xFF, 0, 65, 0, 0xFFFFFFFE, 0xFFFFFFFE, 0));
}

// The second controller has drives but no logical drive. Returning the stored bytes would claim
// settings that are not in effect.
TEST_F(ControllerSettings, SettingsKeptOnDrivesNeedALogicalDrive)
{
    EXPECT_THAT(SettingsKeptOnDrives(), Each(::testing::Ne(0xFFU)));
    Open(support::ControllerWithDrives(sim::Kind::kModern, 2));
    EXPECT_THAT(SettingsKeptOnDrives(), Each(0xFF));
    EXPECT_THAT(Values(SA_GetControllerNBWC, SA_GetControllerReadCachePercent, SA_GetControllerWaitForCacheRoom),
                ElementsAre(0xFF, 0xFF, 0));
}

// Seven 32-bit numbers hold century, year, month, day, hour, minute and second. Converting back
// with localtime_r makes the comparison independent of the time zone.
TEST_F(ControllerSettings, TheClockIsLocalTime)
{
    Parameters({{228, {20, 0, 0, 0, 26, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0}}});
    const std::time_t time = SA_GetControllerTime(cda);
    std::tm local{};
    char text[32]{};
    std::strftime(text, sizeof text, "%F %T", localtime_r(&time, &local));
    EXPECT_STREQ(text, "2026-03-05 07:08:09");

    // The clock starts at 228 and its 28 bytes end at 256. The 255 at offset 188 is one byte short
    // of that, so the clock counts as missing and the answer is -1.
    Parameters({{188, {255, 0, 0, 0}}});
    EXPECT_EQ(SA_GetControllerTime(cda), -1);
}

// Shares are rounded up to steps of five. The limits are packed as the highest share above the
// lowest: 0x6446 is 100 and 70.
TEST_F(ControllerSettings, TheReadShareIsRoundedUpAndLeavesNoWriteUnprotected)
{
    const auto shares = [this] {
        return Values(SA_GetControllerReadCachePercent, SA_GetControllerPreviousReadCachePercent,
                      SA_GetControllerNonBatteryBackedReadCachePercentLimits, SA_GetControllerNBWC);
    };
    // The total is 0x012C, or 300. Reads have 111 of it, 37 percent, reported as 40. The 201 at
    // offset 218 is 67 percent and gives the lower limit of 70.
    Cache({{4, {111, 0, 189, 0}}, {15, {0x02}}, {38, {0x2C, 0x01}}, {217, {0xFF, 201, 0}}, {269, {3, 0, 0x29, 0x01}}});
    EXPECT_THAT(shares(), ElementsAre(40, 40, 0x6446, 0));
    // Only with this bit are the previous sizes at 269 used: 3 of 300 is 1 percent, rounded up to
    // 5. Before, the previous share just repeated the current one.
    Cache({{35, {0x80}}});
    EXPECT_THAT(shares(), ElementsAre(40, 5, 0x6446, 0));
    Cache({{15, {0x04}}});
    // Both shares now rise to the lower limit of 70, so that the part of the cache without backup
    // holds reads only.
    EXPECT_THAT(shares(), ElementsAre(70, 70, 0x6446, 1));
    EXPECT_EQ(SA_GetControllerWaitForCacheRoom(cda), SA_SWITCH::kOn);
    // 112 and 189 make 301, more than the total of 300, so the sizes contradict each other and no
    // share is given.
    Cache({{4, {112}}});
    EXPECT_EQ(SA_GetControllerReadCachePercent(cda), 0xFF);
    // A total of 0 must not be used as a divisor. The shares are 0xFF, and both limits are 0x65,
    // or 101, which cannot be a percentage.
    Cache({{4, {0, 0, 0, 0}}, {38, {0, 0}}, {269, {0, 0, 0, 0}}});
    EXPECT_THAT(shares(), ElementsAre(0xFF, 0xFF, 0x6565, 1));
}

// Four counts are packed one to a byte: 1, 1, 2 and 3. Clearing byte 24 makes the type unknown
// although the other bytes still describe a source.
TEST_F(ControllerSettings, BackupPowerSourcesAreCounted)
{
    Cache({{24, {0x01, 0x01}}, {40, {3, 0}}, {208, {0x04, 0}}, {228, {0x01, 0x80}}, {256, {2}}});
    EXPECT_THAT(Values(SA_GetControllerBackupPowerSourceCounts, SA_GetControllerBackupPowerSourceType),
                ElementsAre(0x1010203, 2));
    Cache({{24, {0x00}}});
    EXPECT_EQ(SA_GetControllerBackupPowerSourceType(cda), SA_BACKUP_POWER_SOURCE_TYPE::kUnknown);
}

// Each drive type has its own byte from 280 on, with two bits per usage. 0x39 is 11 10 01 in
// binary, so usages 0, 1 and 2 of type 0 give 1, 2 and 3. Type 6 is past the last byte. The common
// policy is invalid because the types differ.
TEST_F(ControllerSettings, EachDriveTypeAndUsageHasAWriteCachePolicy)
{
    Parameters({{280, {0x39, 0x01, 0x01, 0x01, 0x01, 0x02}}});
    EXPECT_THAT((std::array{Policy(0, 0), Policy(0, 1), Policy(0, 2), Policy(0, 3), Policy(5, 0), Policy(6, 0)}),
                ElementsAre(1, 2, 3, 0xFF, 2, 0xFF));
    EXPECT_EQ(SA_GetControllerDriveWriteCache(cda), SA_DRIVE_WRITE_CACHE_POLICY::kInvalid);

    OnlyFeatures({{79, {0x08}}});  // four drive types, and no "unchanged"
    Also(Bmic::kSenseSubsystemParameters, {{718, {3}}, {750, {3}}, {974, {3}}});  // no connector allows mixed mode
    // The stored bytes are unchanged. Usage 1 is gone with mixed mode, the value 3 in usage 2 is
    // no longer valid, and type 4 is past the fourth type.
    EXPECT_THAT((std::array{Policy(0, 0), Policy(0, 1), Policy(0, 2), Policy(1, 2), Policy(4, 0)}),
                ElementsAre(1, 0xFF, 0xFF, 0, 0xFF));
    EXPECT_EQ(SA_GetControllerDriveWriteCache(cda), SA_DRIVE_WRITE_CACHE_POLICY::kEnabled);
}

// One bit in byte 125 serves all the drive types, but types and usages outside the range are still
// refused.
TEST_F(ControllerSettings, AnOldControllerHasOneWriteCachePolicy)
{
    OpenLegacy();
    EXPECT_THAT((std::array{Policy(5, 0), Policy(5, 2), Policy(6, 0), Policy(0, 3)}), ElementsAre(2, 0, 0xFF, 0xFF));
    Parameters({{125, {0x01}}});
    EXPECT_EQ(Policy(0, 0), 1);
}

// The four results need different handling by a caller: filled, no structure passed, unreadable
// and unsupported.
TEST_F(ControllerSettings, OutOfBandSettingsNeedTheirCapability)
{
    using enum SA_GET_OOB_RESULT;
    // Active and pending settings follow each other, four bytes each, with the last two as a
    // little-endian number: 3 and 4 become 0x403.
    Also(Bmic::kOutOfBand, {{0, {1, 2, 3, 4, 5, 6, 7, 8}}}, {.index = 0x60000});
    SA_OOB_CONFIGURATION configuration;
    EXPECT_EQ(SA_GetControllerActiveOOBConfiguration(cda, &configuration), kFilled);
    EXPECT_EQ(configuration, (SA_OOB_CONFIGURATION{1, 2, 0x403}));
    EXPECT_EQ(SA_GetControllerPendingOOBConfiguration(cda, &configuration), kFilled);
    EXPECT_EQ(configuration, (SA_OOB_CONFIGURATION{5, 6, 0x807}));
    EXPECT_EQ(SA_GetControllerI2CAddress(cda), 0xDE);
    EXPECT_EQ(SA_GetControllerActiveOOBConfiguration(cda, nullptr), kNoRecord);

    Refuse(Bmic::kOutOfBand);
    EXPECT_EQ(SA_GetControllerActiveOOBConfiguration(cda, &configuration), kUnreadable);
    // The structure still held the pending values from the previous call, so a failed read has to
    // clear it.
    EXPECT_EQ(configuration, SA_OOB_CONFIGURATION{});
    EXPECT_EQ(SA_GetControllerI2CAddress(cda), 0xFFFF);

    // The refusal is lifted first; otherwise the next answer could not be told from an unreadable
    // one.
    controller.Heal();
    OnlyFeatures({{151, {0x01, 0x02}}});
    EXPECT_EQ(SA_GetControllerActiveOOBConfiguration(cda, &configuration), kUnsupported);
    EXPECT_THAT(Values(SA_GetControllerOOBInterfaces, SA_GetControllerI2CAddress), ElementsAre(2, 0xFFFF));
}

// Both answers must follow a change in the simulator, which the library sees only after the
// rescan.
TEST_F(ControllerSettings, LuCachesAndSelfEncryptingDrivesAreNoticed)
{
    EXPECT_THAT(Values(SA_IsControllerLUCacheEnabled, _SA_ControllerHasSelfEncryptingDrives), Each(false));
    controller.Edit([](sim::Controller& state) {
        sim::AddLogicalDrive(state, sim::Raid::k0, {2}).is_lu_cache = true;
        state.devices[3].sed_flags = 1;
    });
    Rescan();
    EXPECT_THAT(Values(SA_IsControllerLUCacheEnabled, _SA_ControllerHasSelfEncryptingDrives), Each(true));
}

}  // namespace
