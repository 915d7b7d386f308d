// What the buffers for update send, and what they make the data area forget.
#include "storagecore/update_buffers.h"

#include "fixture.h"
#include "storc_cda_main/cached.h"
#include "storc_common/defaults.h"

namespace {

using sim::Bmic;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// The controller accepts every write and carries none out: these tests look at what was sent.
class UpdateBuffers : public StorageCoreTest {
protected:
    UpdateBuffers()
    {
        Open(support::ControllerWithDrives(sim::Kind::kModern, 2));
        // Reads are not matched, so they are still answered and the buffers for update can be
        // filled.
        controller.Fail(sim::kAnyCommand, {.is_write = true}, sim::NoData());
    }

    /// A cache of 1000 units, of which `write_size` hold writes and `unprotected` have no battery behind them.
    void SetCache(std::uint16_t write_size, std::uint16_t unprotected)
    {
        controller.Edit([&](sim::Controller& state) {
            using Cache = wire::CACHE_CONFIG_STATUS;
            state.settings.cache.set(Cache::total_size, 1000);
            state.settings.cache.set(Cache::write_size, write_size);
            state.settings.cache.set(Cache::non_battery_backed_size, unprotected);
            // Bits in this byte can make a clearing call write the cache settings although the
            // sizes already fit, as 0x07 does further down, so it starts at zero.
            state.settings.cache.bytes[15] = 0;
        });
        // The log is emptied last, so that `.at(0)` and the counts in the tests see only what
        // their own calls sent.
        Rescan();
        controller.ClearLog();
    }
};

TEST_F(UpdateBuffers, EachWriteSendsItsCommandAndDropsWhatItMakesStale)
{
    using enum CachedItem;
    struct Case {
        bool (*write)(PCDA);
        // The first byte of the CDB is left out. Index 5 here holds the command, and 6 and 7 the
        // length with the high byte first: 0x02, 0x8C is 652.
        sim::Bytes cdb;  // from the drive field to the length
        // Must follow the order of the full list built in the loop, since the vectors are compared
        // element by element. A case without any expects all eight items to stay valid.
        std::vector<CachedItem> stale;
    };
    // The three LU cache calls put drive 3 at index 4 and differ only at index 2: 1 creates, 2
    // destroys and 5 modifies.
    const Case cases[] = {
        {[](PCDA c) { return SA_UpdateControllerParameters(c, SA_GetControllerParametersBufferForUpdate(c)); },
         {0, 0, 0, 0, 0, 0x63, 0x01, 0x54},
         {kIdentifyController, kControllerParameters}},
        {[](PCDA c) { return SA_UpdateCacheConfigStatus(c, SA_GetCacheConfigStatusBufferForUpdate(c)); },
         {0, 0, 0, 0, 0, 0xC0, 2, 0},
         {kIdentifyController, kControllerParameters, kCacheConfigStatus}},
        {[](PCDA c) {
             return SA_UpdateControllerSurvivalPowerMode(c, SA_GetControllerSurvivalPowerModeBufferForUpdate(c));
         },
         {0, 0, 0, 0, 2, 0xEE, 0, 1},
         {kPowerMode}},
        {[](PCDA c) { return SA_UpdateSurfaceStatus(c, SA_GetSurfaceStatusBufferForUpdate(c)); },
         {0, 0, 0, 0, 0, 0x60, 2, 0},
         {kSurfaceStatus}},
        {[](PCDA c) { return SA_UpdateMNPDelay(c, SA_GetMNPDelayBufferForUpdate(c)); },
         {0, 0, 0, 0, 0, 0x62, 2, 0},
         {kMnpStatus}},
        {[](PCDA c) { return SA_SetOOBMessageInterface(c, SA_RequestOOBMessageInterfaceForUpdate(c)); },
         {0, 0, 5, 0, 0, 0x80, 0, 8},
         {kOobMessageInterface}},
        {[](PCDA c) { return SA_SetConnectorDiscoveryConfigurationBuffer(c, &c->pending_discovery_configuration); },
         {0, 0, 0, 0, 2, 0x83, 0, 98},
         {kPendingDiscovery}},
        {[](PCDA c) { return SA_SetI2Configuration(c, SA_RequestI2ConfigurationForUpdate(c)); },
         {0x07, 0xDA, 0, 0, 0, 0x80, 0, 0}},
        {[](PCDA c) { return SA_SetConfiguration(c, 3, SA_GetLogicalDriveConfigurationBufferForUpdate(c, 3)); },
         {3, 0, 0, 0, 0, 0x51, 0x02, 0x8C}},
        {[](PCDA c) { return SA_ChangeConfiguration(c, 3, SA_GetLogicalDriveConfigurationBufferForUpdate(c, 3)); },
         {3, 0, 0, 0, 0, 0x54, 0x02, 0x8C}},
        {[](PCDA c) { return SA_JoinSplitMirror(c, 3, SA_GetLogicalDriveConfigurationBufferForUpdate(c, 3)); },
         {3, 0, 0, 0, 0, 0x5E, 0x02, 0x8C}},
        {[](PCDA c) { return SA_LabelLogicalDrive(c, 3, SA_GetLabelLogicalDriveBufferForUpdate(c)); },
         {3, 0, 0, 0, 0, 0x57, 2, 0}},
        {[](PCDA c) { return SA_CreateLUCache(c, 3, SA_RequestLUCacheConfigurationForUpdate(c, 3)); },
         {1, 0, 1, 0, 3, 0xC0, 2, 0}},
        {[](PCDA c) { return SA_ForceDestoryLUCache(c, 3, SA_RequestLUCacheConfigurationForUpdate(c, 3)); },
         {1, 0, 2, 0, 3, 0xC0, 2, 0}},
        {[](PCDA c) { return SA_ModifyLUCache(c, 3, SA_RequestLUCacheConfigurationForUpdate(c, 3)); },
         {1, 0, 5, 0, 3, 0xC0, 2, 0}},
    };
    // The reply holds 0x07DA low byte first. The I2 case sends it high byte first, at the start of
    // its command.
    controller.Overwrite(Bmic::kOutOfBand, 0, {0xDA, 0x07}, {.index = 0x10000});
    controller.Overwrite(Bmic::kSenseCache, 16, {0, 2}, {.index = 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cdb));
        // All eight items must be valid before the write, or one that was never loaded would count
        // as dropped. The discovery case also sends straight from the copy in the CDA.
        SA_ReenumerateCDA(cda);
        SA_RequestOOBMessageInterfaceBuffer(cda);
        SA_RequestConnectorPendingDiscoveryConfigurationBuffer(cda);
        ASSERT_TRUE(c.write(cda));
        // The log is not cleared between cases, so the write of this case is the last one.
        EXPECT_THAT(wire::View(controller.Writes().back().cdb).sub(1, 8).bytes(), ElementsAreArray(c.cdb));

        std::vector<CachedItem> stale{kIdentifyController,  kControllerParameters, kCacheConfigStatus,
                                      kPowerMode,           kSurfaceStatus,        kMnpStatus,
                                      kOobMessageInterface, kPendingDiscovery};
        // Items that are still valid are removed, which leaves those the write has dropped.
        std::erase_if(stale, [&](CachedItem item) { return cda->valid_bits.Has(item); });
        EXPECT_EQ(stale, c.stale);
    }
}

// A write is as long as the reply states, up to the size of the buffer. 0x012C is sent as 300
// bytes, while 0x4000, or 16384, is cut to the 652 of a logical drive configuration.
TEST_F(UpdateBuffers, StatedLengthIsSentOnlyAsFarAsTheBufferReaches)
{
    controller.Overwrite(Bmic::kSenseCache, 16, {0x2C, 0x01});
    controller.Overwrite(Bmic::kSenseConfiguration, 256, {0x00, 0x40});
    EXPECT_TRUE(SA_UpdateCacheConfigStatus(cda, SA_GetCacheConfigStatusBufferForUpdate(cda)));
    EXPECT_TRUE(SA_SetConfiguration(cda, 0, SA_GetLogicalDriveConfigurationBufferForUpdate(cda, 0)));
    EXPECT_EQ(controller.Writes().at(0).length, 300U);
    EXPECT_EQ(controller.Writes().at(1).length, 652U);
}

// A write takes over its buffer and frees it even when it fails, so nothing here releases the
// temporaries. Only the refused number 64 leaves the buffer with the caller, hence `kept`.
TEST_F(UpdateBuffers, FailuresFreeTheBufferUnlessTheNumberWasRefused)
{
    const syscore::Owned<wire::LABEL_LOGICAL_DRIVE> kept(SA_GetLabelLogicalDriveBufferForUpdate(cda));
    EXPECT_FALSE(SA_LabelLogicalDrive(cda, 64, kept.get()));
    controller.Fail(Bmic::kSenseConfiguration);
    EXPECT_FALSE(SA_SetConfiguration(cda, 0, SA_GetLogicalDriveConfigurationBufferForUpdate(cda, 0)));
    EXPECT_TRUE(controller.Writes().empty());

    controller.Heal();
    controller.Fail(Bmic::kSetControllerParameters);
    EXPECT_FALSE(SA_UpdateControllerParameters(cda, SA_GetControllerParametersBufferForUpdate(cda)));
    // The controller still has its old parameters after a failed write, so the cached copy stays
    // valid.
    EXPECT_TRUE(cda->valid_bits.Has(CachedItem::kControllerParameters));
}

// With 300 of 1000 units unprotected, writes may use 700, so 900 shrink to 700 and reads get the
// other 300.
TEST_F(UpdateBuffers, ClearingShrinksTheWriteCacheToWhatTheBatteryProtects)
{
    for (const std::uint16_t unprotected : sim::Numbers{300, 280}) {  // 28 % for reads round up to 30 %
        SetCache(900, unprotected);
        EXPECT_TRUE(SA_ClearConfiguration(cda, wire::ClearKind::kDriveMetadata, 0x0102, true));
        const sim::Bytes request = controller.Commands(Bmic::kClearConfiguration).at(0).payload;
        // The argument 0x0102 is sent low byte first from offset 4.
        EXPECT_THAT(std::span(request).first(8), ElementsAre(2, 0, 0, 0, 2, 1, 0, 0));
        const sim::Bytes cache = controller.Commands(Bmic::kSetCache).at(0).payload;
        EXPECT_THAT(std::span(cache).subspan(4, 4), ElementsAre(0x2C, 0x01, 0xBC, 0x02));  // 300 and 700
        EXPECT_EQ(controller.Count(sim::kRegisterNewDisks), 1U);
    }

    // 700 is exactly the protected part, so no settings are written.
    SetCache(700, 300);
    EXPECT_TRUE(SA_ClearConfiguration(cda, wire::ClearKind::kNvram, 0, false));
    EXPECT_EQ(controller.Count(Bmic::kSetCache) + controller.Count(sim::kRegisterNewDisks), 0U);

    // The sizes still fit, but the bits set here are enough to have the settings written. Bits 1
    // and 2 are cleared and bit 0 is kept, so 0x07 becomes 0x01.
    controller.Overwrite(Bmic::kSenseCache, 15, {0x07});
    EXPECT_TRUE(SA_ClearConfiguration(cda, wire::ClearKind::kNvram, 0, false));
    EXPECT_EQ(controller.Commands(Bmic::kSetCache).at(0).payload.at(15), 0x01);

    controller.Heal();
    controller.Fail(Bmic::kClearConfiguration);
    EXPECT_FALSE(SA_ClearConfiguration(cda, wire::ClearKind::kNvram, 0, false));
}

// 255 means that no limit is known, which no percentage can be mistaken for. 250 unprotected units
// of 1000 leave 75 % for writes, but 2048 exceed the total and leave no share to compute.
TEST_F(UpdateBuffers, WriteCacheLimitIsUnknownWhenTheSizesMakeNoSense)
{
    SetCache(0, 250);
    EXPECT_EQ(_SA_GetControllerMaxWriteCachePercent(cda, WriteCacheBasis::kController), 75);
    EXPECT_EQ(_SA_GetControllerMaxWriteCachePercent(cda, WriteCacheBasis::kEditableConfiguration), 255);
    SetCache(0, 2048);
    EXPECT_EQ(_SA_GetControllerMaxWriteCachePercent(cda, WriteCacheBasis::kController), 255);
}

// This text needs 17 bytes with its terminator, yet 19 are refused: the call asks for 20 rather
// than for what the text takes.
TEST(DefaultLabel, CountsFromOne)
{
    std::array<char, 20> label{};
    EXPECT_FALSE(_SA_GetLogicalDriveDefaultLabel(63, label.data(), 19));
    EXPECT_TRUE(_SA_GetLogicalDriveDefaultLabel(63, label.data(), 20));
    EXPECT_STREQ(label.data(), "Logical Drive 64");
}

}  // namespace
