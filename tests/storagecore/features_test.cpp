/*
 * Checks how the controller capability getters turn raw reply bytes into answers, for a modern
 * controller judged by its feature pages and a legacy one judged by its identify reply. A table
 * pairs yes-or-no getters with the bits that should grant them, and two sweeps set those bits one
 * at a time and compare the full list of getters that say yes. The other tests cover answers with
 * rules of their own, such as RAID levels, strip sizes and encryption. A test opens a controller,
 * then patches replies or pages; the patching helpers rescan, so the getters called next see the
 * new bytes.
 */
#include "storagecore/features.h"

#include "literal_replies.h"

namespace {

using enum SA_RAID_LEVEL;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Names = std::vector<std::string>;

// This marker and the next stand where an identify offset would, so they must stay below every
// real one: the identify sweep skips a row whose identify_byte is at most kOwnRule.
constexpr std::size_t kPagesOnly = 0;
// For a getter whose identify answer does not follow the one-bit pattern. The three such rows are
// checked together after the sweep.
constexpr std::size_t kOwnRule = 1;

// One getter with the single page bit that grants it and, where there is one, the single identify
// bit that does the same on a legacy controller.
struct CapabilityBit {
    const char* name;
    bool (*supports)(PCDA);
    // Counted from the start of the whole feature-page area, as OnlyFeatures counts, not from the
    // start of one page.
    std::size_t page_byte;
    unsigned page_bit;
    std::size_t identify_byte = kPagesOnly;
    unsigned identify_bit = 0;
    // Set where the identify bit counts only while byte 186 holds the 0x10 that OnlyIdentify
    // leaves there.
    bool needs_extension = false;
};

// Name and pointer come from one token, so a failure cannot name the wrong getter. A row that
// stops after the page bit gets kPagesOnly and no extension from the member defaults.
#define ROW(function, ...) \
    CapabilityBit { #function, function, __VA_ARGS__ }
// Two rows must not share a page bit: the page sweep would then find two names where it expects
// one. Supported reports in this order, so ElementsAre lists have to follow it too.
const CapabilityBit kCapabilityBits[] = {
    ROW(SA_ControllerSupportsQueueDepth, 121, 0, 118, 2),
    ROW(SA_ControllerSupportsOPO, 39, 2, 286, 2, true),
    ROW(SA_ControllerSupportsParityRAID, 42, 3, kOwnRule),
    ROW(SA_ControllerSupportsRapidRebuild, 55, 5, 271, 5),
    ROW(SA_ControllerSupportsRapidInitialization, 55, 1, 270, 7),
    ROW(SA_ControllerSupportsPhysicalDriveErase, 57, 0, 118, 0),
    ROW(SA_ControllerSupportsPhysicalDriveSanitize, 55, 2, 287, 3, true),
    ROW(SA_ControllerSupportsLongConnectorNames, 70, 3, 287, 7, true),
    ROW(SA_ControllerSupportsLongBoxConnectorName, 71, 0, 289, 1, true),
    ROW(SA_ControllerSupports2TBDrives, 78, 3, 269, 1),
    ROW(SA_ControllerSupportsNBWC, 50, 0, 187, 3),
    ROW(SA_ControllerSupportsCarrierAuthentication, 80, 0, 269, 6),
    ROW(SA_ControllerSupportsIOBypass, 90, 1, 270, 1),
    ROW(SA_ControllerSupportsFLS, 90, 0, 271, 6),
    ROW(SA_ControllerSupportsEncryption, 85, 0, 126, 1),
    ROW(SA_ControllerSupportsSurvivalPowerMode, 104, 0, kOwnRule),
    ROW(SA_ControllerSupportsClearConfigurationBMIC, 38, 1, 286, 3, true),
    ROW(SA_ControllerSupportsAutoReplaceSpares, 40, 0, 270, 2, true),
    ROW(SA_ControllerSupportsPredictiveSpareRebuild, 40, 2, 269, 7, true),
    ROW(SA_ControllerSupportsResyncAndRollback, 55, 6, 270, 6, true),
    ROW(SA_ControllerIsSoftwareRAID, 110, 0, 187, 2),
    ROW(_SA_ControllerSupportsExtendedDriveMap, 39, 3, 145, 6),
    ROW(SA_ControllerSupportsSenseExpansionAbility, 55, 0, 186, 6),
    ROW(SA_ControllerSupportsAdvancedCapacityExpansion, 121, 1, kOwnRule),
    ROW(SA_ControllerSupportsPersistentKeyCache, 85, 5, 126, 6),
    ROW(SA_ControllerSupportsKeyManagerConversion, 85, 1, 126, 2),
    ROW(SA_ControllerSupportsBootConnectors, 71, 4),
    ROW(SA_ControllerSupportsBackupPowerSourceInfo, 50, 1),
    ROW(SA_ControllerSupportsGreenBackupInfo, 4, 4),
    ROW(SA_ControllerSupportsIOAccelAdvancedWrites, 90, 3),
    ROW(SA_ControllerSupportsExpanderMinimumScanDuration, 167, 3),
    ROW(SA_ControllerSupportsDefaultPowerMode, 105, 3),
    ROW(SA_ControllerSupportsWCBT, 4, 3),
    ROW(SA_ControllerSupportsDriveWriteCacheForAllDrives, 79, 3),
    ROW(SA_ControllerSupportsFamilyID, 123, 1),
    ROW(SA_ControllerSupportsMissingDrives, 123, 2),
    ROW(SA_ControllerSupportsNotifyOnAnyBroadcast, 167, 1),
    ROW(SA_ControllerSupportsPCIeRelaxedOrdering, 167, 2),
    ROW(SA_ControllerSupportsConfigurableLUCacheLineSize, 9, 7),
    ROW(SA_ControllerSupportsNVMe, 133, 0),
    ROW(SA_ControllerSupportsEncryptionFeatureBreakout, 85, 6),
    ROW(SA_ControllerSupportsPreviousCacheRatioSettings, 33, 0),
    ROW(SA_ControllerSupportsOFASoftReset, 176, 2),
    ROW(SA_ControllerSupportsSED, 79, 4),
    ROW(SA_ControllerSupportsSEDSecurityRefresh, 79, 5),
    ROW(SA_ControllerSupportsRebootReasons, 159, 1),
    ROW(SA_ControllerSupportsDebugToken, 123, 7),
    ROW(_SA_ControllerSupportsFullLengthDeviceModel, 79, 6),
    ROW(_SA_ControllerSupportsOEMExtendedDriveData, 79, 7),
    ROW(SA_ControllerFlashOnce, 123, 6),
    ROW(SA_ControllerSupportsPersistentEventLog, 127, 0),
    ROW(_SA_ControllerSupportsUBMProgrammingCapability, 128, 0),
    ROW(SA_ControllerSupportsReenablePhysicaldrive, 127, 5),
    ROW(SA_ControllerSupportsSettingPersistentEventLogPolicy, 127, 7),
    ROW(SA_ControllerSupportsConnectorActivePhyMap, 211, 0),
    ROW(SA_ControllerSupportsInconsistencyEventNotification, 120, 4),
    ROW(SA_ControllerSupportsHardwareMinorRevision, 159, 2),
    ROW(SA_ControllerSupportsUEFIKMS, 85, 7),
    ROW(SA_ControllerSupportsSurfaceAnalysisInfo, 58, 1),
};
#undef ROW

// The number must be 0 to 7: Bit(6) gives 0x40, but Bit(8) would be cut to 0 by the cast and set
// nothing.
sim::Bytes Bit(unsigned number) { return {static_cast<std::uint8_t>(1U << number)}; }

class Features : public LiteralRepliesTest {
protected:
    void OpenModern() { Open(Configured(sim::Kind::kModern)); }
    void OpenLegacy() { Open(Configured(sim::Kind::kLegacy)); }

    /// Clears every capability of the identify reply but for these. Byte 184 bit 0 stays: it denies one.
    void OnlyIdentify(const Patches& patches)
    {
        // These ranges (117 to 128, 145, 184 to 187, 268 to 271, 286 to 289) hold every identify
        // byte that the table names. A row with a byte elsewhere needs its range added here, or
        // the simulated controller's own value would leak into the cases.
        Patches all{
            {117, sim::Bytes(12)}, {145, {0}}, {184, {1, 0, 0x10, 0}}, {268, {0, 0, 0, 0}}, {286, {0, 0, 0, 0}}};
        // The caller's patches go last so that they overlay the cleared bytes, including the 1 at
        // byte 184 and the 0x10 at byte 186.
        all.insert(all.end(), patches.begin(), patches.end());
        Reply(Bmic::kIdentifyController, all);
    }

    // Asks every getter in the table, not just the one under test, so a getter that answers to
    // another's bit shows up as an extra name.
    Names Supported() const
    {
        Names names;
        for (const CapabilityBit& row : kCapabilityBits) {
            if (row.supports(cda)) names.emplace_back(row.name);
        }
        return names;
    }

    /// The codes of the supported levels, as digits.
    std::string Levels() const
    {
        std::string levels;
        // No test here expects 0 or 10. They are asked as well so that wrongly granting either one
        // adds digits to the string and fails the comparison.
        for (std::uint8_t code = 0; code <= 10; ++code) {
            if (SA_ControllerSupportsRAIDLevel(cda, SA_RAID_LEVEL{code})) levels += std::to_string(code);
        }
        return levels;
    }

    std::vector<std::uint64_t> StripKiB(std::initializer_list<std::uint8_t> selectors) const
    {
        std::vector<std::uint64_t> sizes;
        for (const std::uint8_t selector : selectors) {
            sizes.push_back(SA_GetControllerStripSizeSupport(cda, SA_STRIP_SIZE_LIMIT{selector}) / 1024);
        }
        return sizes;
    }
};

TEST_F(Features, EachPageBitGrantsItsOwnCapabilityAlone)
{
    OpenModern();
    for (const CapabilityBit& row : kCapabilityBits) {
        // The pages are emptied anew for each row, so no bit from the row before can help the next
        // one.
        OnlyFeatures({{row.page_byte, Bit(row.page_bit)}});
        EXPECT_EQ(Supported(), Names{row.name});
    }
}

TEST_F(Features, EachIdentifyBitGrantsItsOwnCapabilityAlone)
{
    OpenLegacy();
    for (const CapabilityBit& row : kCapabilityBits) {
        // Rows with kPagesOnly or kOwnRule have no single identify bit to set.
        if (row.identify_byte <= kOwnRule) continue;
        OnlyIdentify({{row.identify_byte, Bit(row.identify_bit)}});
        EXPECT_EQ(Supported(), Names{row.name});
        if (!row.needs_extension) continue;
        // The patch from OnlyIdentify stays in force, so the capability's own bit is still set.
        // Only the extension in byte 186 goes, and the capability must go with it.
        Also(Bmic::kIdentifyController, {{186, {0}}});
        EXPECT_THAT(Supported(), IsEmpty()) << row.name;
    }

    // The three kOwnRule rows. Clearing byte 184 lifts the denial that OnlyIdentify keeps, without
    // which parity RAID could not appear.
    OnlyIdentify({{184, {0}}, {128, {0x80}}, {118, {0x30}}});
    EXPECT_THAT(Supported(), ElementsAre("SA_ControllerSupportsParityRAID", "SA_ControllerSupportsSurvivalPowerMode",
                                         "SA_ControllerSupportsAdvancedCapacityExpansion"));
    // The length 0x011E, or 286, covers bytes 0 to 285. Bit 2 of byte 286 would grant
    // SA_ControllerSupportsOPO but lies just past the end, so it is ignored, while bit 2 of byte
    // 270 lies inside and counts.
    OnlyIdentify({{118, {0x10}}, {286, {0x04}}, {270, {0x04}}, {240, {0x1E, 0x01}}});  // a fixed part of 286 bytes
    EXPECT_THAT(Supported(), ElementsAre("SA_ControllerSupportsAutoReplaceSpares"));
}

TEST_F(Features, UnreadablePagesDoNotFallBackOnTheIdentifyBits)
{
    OpenModern();
    // On a legacy controller these bits would grant queue depth and drive erase, so a fallback to
    // the identify reply would show in the list.
    Also(Bmic::kIdentifyController, {{118, {0xFF}}});
    // Unlike the other helpers, Refuse does not assert that setting up again succeeds.
    Refuse(Bmic::kSenseFeaturePages);
    EXPECT_THAT(Supported(), IsEmpty());
    EXPECT_EQ(Levels(), "");
    EXPECT_EQ(SA_ControllerSupportsLUCache(cda), 0);
    EXPECT_EQ(SA_GetControllerSupportFlags(cda), 0U);
}

TEST_F(Features, RaidLevelsFollowThePages)
{
    OpenModern();
    // Bytes 41, 42 and 43. Codes 5, 7 and the pair 8 and 9 take two parts: the 0x80 and 0x05 in
    // the last two bytes, and a bit of their own in byte 41. There 0x04 completes 5, 0x08
    // completes 7 and 0x10 completes 8 and 9; either part alone grants nothing.
    const std::pair<sim::Bytes, const char*> cases[] = {
        {{0x00, 0x01, 0x00}, "1"}, {{0x00, 0x02, 0x00}, "23"}, {{0x00, 0x18, 0x00}, "46"}, {{0x00, 0x80, 0x05}, ""},
        {{0x04, 0x80, 0x05}, "5"}, {{0x08, 0x80, 0x05}, "7"},  {{0x10, 0x80, 0x05}, "89"}, {{0x1C, 0x00, 0x00}, ""},
    };
    for (const auto& [bytes, levels] : cases) {
        OnlyFeatures({{41, bytes}});
        EXPECT_EQ(Levels(), levels);
    }
}

TEST_F(Features, RaidLevelsFollowTheIdentifyReply)
{
    OpenLegacy();
    // Codes 1, 2 and 3 hold in every case, so the digits after them are what counts. At byte 117,
    // 0xC9 adds 6 but neither the lower 0xBF nor the higher 0xCA does, so a plain threshold would
    // fail. Byte 123 needs both low bits to add 8 and 9.
    const std::pair<Patch, const char*> cases[] = {
        {{117, {0xBF}}, "123"},  {{117, {0xC9}}, "1236"},  {{117, {0xCA}}, "123"}, {{119, {0x08}}, "1235"},
        {{119, {0x20}}, "1237"}, {{123, {0x03}}, "12389"}, {{123, {0x01}}, "123"},
    };
    for (const auto& [patch, levels] : cases) {
        OnlyIdentify({patch});
        EXPECT_EQ(Levels(), levels);
    }
}

TEST_F(Features, NoLevelIsSupportedOnTheWayToHbaMode)
{
    OpenModern();
    EXPECT_EQ(Levels(), "123456789");
    EXPECT_TRUE(SA_ControllerSupportsIRP(cda));
    // IRP goes together with the levels, while DPO stays: the getters must not treat this state as
    // the loss of every capability.
    Reply(Bmic::kSenseControllerParameters, {{207, {1, 1, 1}}});
    EXPECT_EQ(Levels(), "");
    EXPECT_FALSE(SA_ControllerSupportsIRP(cda));
    EXPECT_TRUE(SA_ControllerSupportsDPO(cda));
}

TEST_F(Features, DriveCountsAreCutToWhatALevelCanUse)
{
    OpenModern();
    // Little-endian words: 40 arrays at byte 152 and 125 drives at byte 158.
    Reply(Bmic::kIdentifyController, {{152, {40, 0}}, {158, {125, 0}}});
    std::vector<std::uint16_t> limits;
    for (std::uint8_t code = 0; code <= 10; ++code)
        limits.push_back(SA_GetMinMaxPDForRAIDLevel(cda, SA_RAID_LEVEL{code}));
    // The high byte is the least number of drives, the low byte the most. For code 1, 0x17D is 1
    // and 125; for code 2, 0x27C is 2 and 124, as 125 is cut to an even number; for code 8, 0x37B
    // is 3 and 123, cut to a multiple of 3.
    EXPECT_THAT(limits, ElementsAre(0, 0x17D, 0x27C, 0x47C, 0x37D, 0x67C, 0x47D, 0x87C, 0x37B, 0x67B, 0));
    EXPECT_EQ(SA_ControllerSupportsMaxSpareDriveCount(cda), 124);
    EXPECT_EQ(SA_ControllerSupportsMaxArrayCount(cda), 40);
    EXPECT_EQ(SA_ControllerSupportsMaxPhysicalDriveCount(cda), 384);

    // A limit of zero must give zero. Spares are one fewer than the drives, 124 for 125, so an
    // unguarded subtraction would wrap around here.
    Reply(Bmic::kIdentifyController, {{158, {0, 0}}});
    EXPECT_EQ(SA_GetMinMaxPDForRAIDLevel(cda, kRaid0), 0);
    EXPECT_EQ(SA_ControllerSupportsMaxSpareDriveCount(cda), 0);
}

TEST_F(Features, StripSizesComeFromTheControllerOrFromDefaults)
{
    OpenModern();
    Also(Bmic::kIdentifyController,
         {{192, {3, 0, 0, 0}}, {228, {0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00}}, {385, {33, 0, 64, 0}}});
    // The small values are chosen so that selectors 9 to 13 each answer with their own number: 9
    // stands at byte 135, 10 at 20, 11 at 12, 12 at 24 and 13 at 16. Two fields swapped by mistake
    // would show at once. Selectors 0 and 14, at either end, give 0.
    OnlyFeatures(
        {{9, {0x40}}, {12, {11, 0, 0, 0, 13, 0, 0, 0, 10, 0, 0, 0, 12}}, {39, {0x40}}, {133, {0x02, 0, 9, 0}}});
    EXPECT_THAT(StripKiB({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
                ElementsAre(0, 3072, 128, 1024, 128, 64, 16, 16, 32, 9, 10, 11, 12, 13, 0));

    // Adds to the earlier identify patches, while OnlyFeatures then empties the pages. With their
    // page fields gone, selectors 10 to 13 fall back to 64, 64, 64 and 8 KiB, but selector 9 has
    // no default and gives 0.
    Also(Bmic::kIdentifyController, {{228, sim::Bytes(6, 0xFF)}});
    OnlyFeatures({{110, {0x01}}});  // software RAID
    EXPECT_THAT(StripKiB({2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}),
                ElementsAre(1024, 256, 1024, 8, 8, 8, 0, 64, 64, 64, 8));
}

TEST_F(Features, TransformationsAddTheTwoInternalBits)
{
    OpenModern();
    support::DebugLog log;
    // The first four bytes are the mask 0x25, to which the getter adds bits 30 and 31. The next
    // four are 0x20000, a size in KiB: 131072 times 1024 is 0x8000000.
    Also(Bmic::kSenseExpansionAbility, {{0, {0x25, 0, 0, 0, 0, 0, 2, 0}}});
    EXPECT_EQ(SA_ControllerSupportsTransformations(cda), 0xC0000025U);
    EXPECT_EQ(SA_GetControllerTransformationMemorySize(cda), 0x8000000U);

    // Only the pages change, not the reply. Both added bits disappear, and the memory size becomes
    // 65535 KiB, which is 0x3FFFC00.
    OnlyFeatures({{55, {0x01}}, {121, {0x08}}});
    EXPECT_EQ(SA_ControllerSupportsTransformations(cda), 0x25U);
    EXPECT_EQ(SA_GetControllerTransformationMemorySize(cda), 0x3FFFC00U);
    EXPECT_THAT(log.Take(), IsEmpty());

    // Bit 6 of byte 3 is bit 30 of the mask, one of the two that the getter adds itself. The
    // reported bit is still passed on, but the clash is logged. The log was found empty just
    // before, so the message must come from this call.
    Also(Bmic::kSenseExpansionAbility, {{3, {0x40}}});
    EXPECT_EQ(SA_ControllerSupportsTransformations(cda), 0x40000025U);
    EXPECT_THAT(log.Take(), ElementsAre(HasSubstr("conflicts with an internal bit")));
}

TEST_F(Features, TheLuCacheIsDescribedByEitherSource)
{
    using enum SA_LU_CACHE_WRITE_POLICY;
    OpenModern();
    OnlyFeatures({{9, {0x26, 0x01, 2}}, {28, {0x04}}});
    EXPECT_EQ(SA_ControllerSupportsLUCache(cda), 0x50F);
    EXPECT_TRUE(SA_ControllerSupportsLUCacheRAIDPolicy(cda, kRaid10, kWriteBack));
    EXPECT_TRUE(SA_ControllerSupportsLUCacheRAIDPolicy(cda, kRaid50, kWriteThrough));
    EXPECT_FALSE(SA_ControllerSupportsLUCacheRAIDPolicy(cda, kRaid5, kWriteBack));
    EXPECT_FALSE(SA_ControllerSupportsLUCacheRAIDPolicy(cda, kRaid0, kWriteThrough));
    EXPECT_FALSE(SA_ControllerSupportsLUCacheRAIDPolicy(cda, kRaid1, kReadOnly));

    // Opening the other kind sets cda up anew, so nothing learned from the pages above can answer
    // for the legacy controller.
    OpenLegacy();
    EXPECT_EQ(SA_ControllerSupportsLUCache(cda), 0);
    OnlyIdentify({{124, {0x89, 1}}});
    EXPECT_EQ(SA_ControllerSupportsLUCache(cda), 0x107);
    EXPECT_TRUE(SA_ControllerSupportsLUCacheRAIDPolicy(cda, kRaid60, kWriteThrough));
    EXPECT_FALSE(SA_ControllerSupportsLUCacheRAIDPolicy(cda, kRaid0, kWriteBack));
}

TEST_F(Features, PackedCapabilitiesTakeTheirOwnPageBytes)
{
    OpenModern();
    // Some bytes carry bits beyond the field that is read: 0xF5 and 0xFD yield 5 only when their
    // upper bits are masked off. Byte 151, in contrast, comes back unchanged as 0x12.
    OnlyFeatures({{38, {0xC0, 0x20, 0, 0x03}},
                  {63, {0x02, 0x04, 0x01}},
                  {70, {0x01, 0x02, 7, 12}},
                  {103, {0x03, 0x03}},
                  {142, {0x01}},
                  {151, {0x12}},
                  {176, {0x06}},
                  {199, {0xF5}},
                  {206, {7}},
                  {229, {0xFD}}});
    EXPECT_TRUE(SA_ControllerSupportsSplitMirrorBackup(cda));
    EXPECT_TRUE(SA_ControllerSupportsRequeryCommand(cda));
    EXPECT_EQ(SA_ControllerSupportsAdditionalRAIDInfo(cda), 1);
    EXPECT_EQ(SA_GetControllerSupportFlags(cda), 0x1A2U);
    EXPECT_EQ(SA_ControllerSupportsSanitizeLock(cda), 3);
    EXPECT_EQ(SA_ControllerSupportsPhyRates(cda), 0xC00);
    EXPECT_EQ(SA_ControllerSupportsPowerModes(cda), 5);
    EXPECT_EQ(SA_ControllerSupportsOOBCommands(cda), 0x12);
    EXPECT_EQ(SA_ControllerSupportsOnlineFirmwareActivation(cda), 2);
    EXPECT_EQ(SA_GetControllerConnectorDiscoveryConfigurationSupport(cda), 5);
    EXPECT_EQ(_SA_GetControllerOEMID(cda), 7);
    EXPECT_EQ(SA_ControllerSupportsSEDEncryption(cda), 5);
}

TEST_F(Features, AnOldControllerIsJudgedByWhatItHas)
{
    OpenLegacy();
    EXPECT_EQ(SA_GetControllerSupportFlags(cda), 0x200U);
    EXPECT_TRUE(SA_ControllerSupportsPDInterface(cda, 5));
    EXPECT_FALSE(SA_ControllerSupportsPDInterface(cda, 20));
    EXPECT_TRUE(SA_ControllerSupportsDriveWriteCache(cda));

    OnlyIdentify({{145, {0x20}}, {185, {0x40}}, {240, {0x22, 0x01}}});  // generation 2
    EXPECT_FALSE(SA_ControllerSupportsPDInterface(cda, 5));
    EXPECT_FALSE(SA_ControllerSupportsDriveWriteCache(cda));
    EXPECT_FALSE(SA_ControllerSupportsCacheOperations(cda));
    // While the extension byte is present, the controller could state the capability and does not,
    // so the answer is no. Without it there is no statement to go by and support is presumed; the
    // _SA_ getter still reports only what is stated.
    Also(Bmic::kIdentifyController, {{186, {0}}});
    EXPECT_TRUE(SA_ControllerSupportsCacheOperations(cda));
    EXPECT_FALSE(_SA_ControllerStatesCacheOperations(cda));
}

TEST_F(Features, RequeryFollowsTheFirmwareVersionOfGenerationFour)
{
    OpenLegacy();
    EXPECT_FALSE(SA_ControllerSupportsRequeryCommand(cda));
    // The limit lies above 4.42 and no higher than 4.52. 3.90 and 5.00 catch a comparison of the
    // minor part alone, which would accept the first and reject the second. A version without a
    // minor part, or a blank one, is not supported.
    const std::pair<const char*, bool> cases[] = {{"4.52", true}, {"4.42", false}, {"3.90", false},
                                                  {"5.00", true}, {"4   ", false}, {"    ", false}};
    for (const auto& [version, supported] : cases) {
        // Ascii adds no terminator, so each text fills exactly the four bytes from offset 5.
        Reply(Bmic::kIdentifyController, {{5, Ascii(version)}, {240, {0x25, 0x01}}});
        EXPECT_EQ(SA_ControllerSupportsRequeryCommand(cda), supported) << version;
    }
}

TEST_F(Features, EncryptionFeaturesAreListedOrImplied)
{
    OpenModern();
    // Bits 0 and 6: encryption, and the list of its features. The edit is to the controller's
    // state, so it outlasts the Reply that follows, which drops only patches and faults.
    OnlyFeatures({{85, {0x41}}});
    // The length 12 is more than a 64-bit result can hold, so the first eight bytes are taken,
    // lowest first, and the 9 is left out.
    Reply(Bmic::kEncryption, {{0, {12}}, {4, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}, {.index = 13});
    EXPECT_EQ(SA_GetControllerEncryptionEnabledFeatures(cda), 0x0807060504030201U);
    Also(Bmic::kEncryption, {{0, {2}}}, {.index = 13});
    EXPECT_EQ(SA_GetControllerEncryptionEnabledFeatures(cda), 0x0201U);

    // Without bit 6 there is no list to ask for, and the features are implied: all bits set but 15
    // and 21.
    OnlyFeatures({{85, {0x01}}});
    Reply(Bmic::kEncryption, {{0, {0x06, 0, 0, 0, 1, 2, 3, 4, 0, 0, 5, 6, 7, 8}}}, {.index = 1});
    EXPECT_EQ(SA_GetControllerEncryptionEnabledFeatures(cda), 0xFFFFFFFFFFDF7FFFU);
    EXPECT_EQ(SA_ControllerEncryptionKeyCacheSupport(cda), 0U);
    // Bit 0 of byte 0 brings feature bit 15 back and makes the key cache count valid. That count
    // is joined from two places: bytes 4 to 7 are its low half, 0x04030201, and bytes 10 to 13 its
    // high half, 0x08070605.
    Also(Bmic::kEncryption, {{0, {0x07}}}, {.index = 1});
    EXPECT_EQ(SA_GetControllerEncryptionEnabledFeatures(cda), 0xFFFFFFFFFFDFFFFFU);
    EXPECT_EQ(SA_ControllerEncryptionKeyCacheSupport(cda), 0x0807060504030201U);
}

TEST_F(Features, ErasePatternsDependOnDriveAndConnectorMode)
{
    OpenModern();
    const std::pair<std::uint8_t, std::uint16_t> cases[] = {{0x05, 0x8F}, {0x52, 0x8067}, {0x17, 0x1FF}, {0x87, 0x7}};
    for (const auto& [flags, patterns] : cases) {
        Reply(Bmic::kIdentifyPhysicalDrive, {{1866, {flags}}});
        EXPECT_EQ(SA_PhysicalDriveSupportsErasePattern(cda, 2), patterns);
    }
    // The controller's maximum is 384 drives, so this number is one past the last.
    EXPECT_EQ(SA_PhysicalDriveSupportsErasePattern(cda, 384), 0);

    // Edit does not rescan by itself; the Reply below does, and only then is the new connector
    // mode seen.
    controller.Edit([](sim::Controller& state) { state.connectors[0].mode = sim::Mode::kHba; });
    Reply(Bmic::kIdentifyPhysicalDrive, {{1866, {0x01}}});
    EXPECT_EQ(SA_PhysicalDriveSupportsErasePattern(cda, 2), 0x8);
}

TEST_F(Features, DriveCapabilitiesNeedControllerAndDrive)
{
    sim::Controller built = Configured(sim::Kind::kModern);
    sim::AddDevice(built, 4, sim::Ssd());
    Open(built);
    // No match is given, so the same bytes reach both drives. Where drives 3 and 4 differ, the
    // difference comes from the kind of drive.
    Also(Bmic::kIdentifyPhysicalDrive, {{2552, {0x3E}}, {2608, {1}}});
    EXPECT_EQ(SA_PhysicalDriveSupportsSanitizeLock(cda, 4), 2);
    EXPECT_EQ(SA_PhysicalDriveSupportsSanitizeLock(cda, 3), 0);  // not SATA
    EXPECT_TRUE(_SA_PhysicalDriveSupportsWearGauge(cda, 4));
    EXPECT_FALSE(_SA_PhysicalDriveSupportsWearGauge(cda, 3));
    EXPECT_FALSE(SA_PhysicalDriveSupportsOEMExtendedDriveData(cda, 4));

    // The drive's reply is unchanged; only the controller's side moves. Clearing the pages takes
    // the wear gauge away, and bit 7 of byte 79 brings in the extended data.
    OnlyFeatures({{79, {0x80}}, {206, {1}}});
    EXPECT_FALSE(_SA_PhysicalDriveSupportsWearGauge(cda, 4));
    EXPECT_TRUE(SA_PhysicalDriveSupportsOEMExtendedDriveData(cda, 4));
}

TEST_F(Features, TheDescriptorIsCopiedWholeOrByRecord)
{
    OpenModern();
    const std::uint16_t size = SA_GetControllerSystemPropertySize(cda, kWholeDescriptor);
    sim::Bytes copy(size);
    // The size has to match: one byte too few is refused, not cut short.
    EXPECT_EQ(SA_GetControllerSystemProperty(cda, kWholeDescriptor, copy.data(), size - 1),
              SC_PROPERTY_RESULT::kWrongSize);
    ASSERT_EQ(SA_GetControllerSystemProperty(cda, kWholeDescriptor, copy.data(), size), SC_PROPERTY_RESULT::kSuccess);
    // The descriptor begins with its own total length, low byte first.
    EXPECT_EQ(copy[0] | copy[1] << 8, size);

    std::uint16_t protocol = 0;
    EXPECT_EQ(SA_GetControllerSystemProperty(cda, kDevicePropertyProtocol, &protocol, 2), SC_PROPERTY_RESULT::kSuccess);
    EXPECT_EQ(protocol, 6);
    // A record that the descriptor does not hold has size 0.
    EXPECT_EQ(SA_GetControllerSystemPropertySize(cda, kDevicePropertySlotKind), 0);
}

}  // namespace
