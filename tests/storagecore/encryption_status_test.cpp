/*
 * Checks how raw bits in the replies of a simulated controller become the status words that
 * callers see. Most tests overwrite a few bytes of a single reply, rescan so that it is read anew,
 * and compare the getter's whole result, so a bit that shows where it should not is caught as
 * well. The rest edit the simulated drives themselves, or open a controller without encryption to
 * see that it is not asked at all.
 */
#include "storagecore/encryption_status.h"

#include "fixture.h"
#include "storagecore/array.h"
#include "storagecore/logical_drive_status.h"
#include "unconfirmed_values.h"

namespace {

using sim::Bmic;
using sim::Bytes;

// Builds a little-endian word: bit 10, for example, becomes the value 4 in byte 1.
Bytes WordWithBit(unsigned bit)
{
    Bytes word(4);
    word[bit / 8] = static_cast<std::uint8_t>(1U << bit % 8);
    return word;
}

class EncryptionStatus : public StorageCoreTest {
protected:
    /// What a controller reports whose every encryption reply is zero.
    static constexpr std::uint64_t kBlank = 0x40200000;

    // Drives 0 and 1 form the mirror, drive 2 is its spare and drive 3 stays unassigned. Later
    // tests rely on these roles.
    EncryptionStatus()
    {
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 4);
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}).spares = {2};
        Open(built);
    }

    // Heal comes first because overwrites otherwise pile up: without it the bytes of the previous
    // call would still be in the replies. Overwrites made after this call are added to it.
    void ReportOnly(Bmic command, std::size_t offset, Bytes bytes, const sim::Match& match = {})
    {
        controller.Heal();
        controller.Overwrite(command, offset, std::move(bytes), match);
        Rescan();
    }

    /// Sets each bit of a word of the reply in turn. Only the bits in `expected` may show in the result.
    template <class Getter>
    void ExpectEachBit(Bmic command, std::size_t offset, const Getter& get, std::map<unsigned, std::uint64_t> expected)
    {
        for (unsigned bit = 0; bit < 32; ++bit) {
            ReportOnly(command, offset, WordWithBit(bit));
            // The map is taken by value because operator[] adds a zero for a bit that is not
            // listed. Such a bit must leave the result at zero.
            EXPECT_EQ(get(), expected[bit]) << "bit " << bit;
        }
    }
};

TEST_F(EncryptionStatus, IdentifyFlagsAreTranslated)
{
    // The exclusive or removes the constant part and also reveals a constant bit that goes
    // missing. Bit 3, for example, must turn 0x40200000 into 0x40220000.
    ExpectEachBit(Bmic::kIdentifyController, 282, [this] { return SA_GetControllerEncryptionStatus(cda) ^ kBlank; },
                  {{0, 0x1},
                   {2, 0x2},
                   {3, 0x20000},
                   {4, 0x40000},
                   {5, 0x80000},
                   {8, 0x10000},
                   {10, 0x40},
                   {11, 0x8},
                   {12, 0x80},
                   {14, 0x100},
                   {16, 0x4},
                   {17, 0x200},
                   {18, 0x400},
                   {19, 0x800},
                   {20, 0x100000},
                   {27, 0x4000},
                   {28, 0x8000}});
}

TEST_F(EncryptionStatus, EachSubCommandAddsItsPart)
{
    const struct {
        std::uint32_t sub_command;
        Bytes reply;
        // The whole status word, constant part included, since some replies replace bits of it.
        // For sub-command 8 a first byte of 1 swaps bit 30 for bit 31, and 2 clears both; of 0xF5
        // only the low five bits, 0x15, arrive above bit 32. For sub-command 7 the low 24 bits of
        // the reply, 0x563412, move to bit 36, and the fourth byte is dropped.
        std::uint64_t status;
    } kReplies[] = {
        {6, {0x3}, 0x40201020},
        {6, {0x4}, 0x40202000},
        {8, {1, 0, 0, 0, 0xF5}, 0x15'80200000},
        {8, {2, 0, 0, 0, 0xF5}, 0x00200000},
        {10, {2, 3}, 0x40800000},
        {10, {3, 3}, 0x65000000},
        {10, {3, 6}, 0x41000000},
        {10, {4, 0}, 0x40000000},
        {7, {0x12, 0x34, 0x56, 0x78}, 0x05634120'40200000},
    };
    for (const auto& row : kReplies) {
        ReportOnly(Bmic::kEncryption, 0, row.reply, {.index = row.sub_command});
        EXPECT_EQ(SA_GetControllerEncryptionStatus(cda), row.status) << row.sub_command;
    }
    controller.Fail(Bmic::kEncryption);
    Rescan();
    // With no sub-command answered, even the constant bits are gone, and the 24-bit field from bit
    // 36 is filled with ones.
    EXPECT_EQ(SA_GetControllerEncryptionStatus(cda), 0x0FFFFFF0'00000000U);
}

TEST_F(EncryptionStatus, ExpressModeNeedsTheWholeMarker)
{
    // This bit alone yields 0x4, and the full marker adds 0x10 to it.
    ReportOnly(Bmic::kIdentifyController, 282, WordWithBit(16));
    const Bytes marker(std::begin(unconfirmed::kExpressModeMarker), std::end(unconfirmed::kExpressModeMarker));
    controller.Overwrite(Bmic::kEncryption, 0, marker, {.index = 3});
    EXPECT_EQ(SA_GetControllerEncryptionStatus(cda) ^ kBlank, 0x14U);

    // One differing byte is enough to lose the 0x10. The rescan makes the getter look at the
    // changed reply.
    controller.Overwrite(Bmic::kEncryption, 255, {'?'}, {.index = 3});
    Rescan();
    EXPECT_EQ(SA_GetControllerEncryptionStatus(cda) ^ kBlank, 0x4U);
}

TEST_F(EncryptionStatus, ManagedSedStatusCountsOnlyWhileItIsOn)
{
    ReportOnly(Bmic::kManagedSed, 0, {0xFF, 0xFF});
    // All 16 bits of the managed SED reply are set, yet none shows, because byte 540 of the
    // identify reply does not report the feature as on.
    EXPECT_EQ(SA_GetControllerSEDEncryptionStatus(cda), 1U);
    ReportOnly(Bmic::kIdentifyController, 540, {0x0F});
    EXPECT_EQ(SA_GetControllerSEDEncryptionStatus(cda), 0x32U);

    // Byte 540 is changed in the simulator's own state and not with an overwrite, because
    // ReportOnly heals overwrites before it tries the next bit.
    controller.Edit([](sim::Controller& state) { state.settings.identify.bytes[540] = 0x05; });
    ExpectEachBit(Bmic::kManagedSed, 0, [this] { return SA_GetControllerSEDEncryptionStatus(cda) ^ 0x23; },
                  {{0, 0x40},
                   {1, 0x200000},
                   {2, 0x400000},
                   {3, 0x80},
                   {4, 0x800000},
                   {5, 0x1000000},
                   {6, 0x100},
                   {9, 0x2000000}});
}

TEST_F(EncryptionStatus, DriveFlagsAreTranslated)
{
    ExpectEachBit(Bmic::kIdentifyPhysicalDrive, 2554, [this] { return SA_GetPhysicalDriveEncryptionInfo(cda, 3); },
                  {{0, 0x1},
                   {6, 0x8},
                   {7, 0x10},
                   {8, 0x4},
                   {9, 0x20},
                   {10, 0x40},
                   {12, 0x80},
                   {13, 0x100},
                   {14, 0x200},
                   {15, 0x400},
                   {16, 0x800},
                   {17, 0x1000},
                   {19, 0x2000}});
    ReportOnly(Bmic::kIdentifyPhysicalDrive, 2554, {0x21, 0x08});
    // The word 0x0821 has bits 0, 5 and 11. Bits 5 and 11 show nothing by themselves in the table
    // above, but together with bit 0 they add 0xC00000.
    EXPECT_EQ(SA_GetPhysicalDriveEncryptionInfo(cda, 3), 0xC00001U);
    EXPECT_EQ(SA_GetPhysicalDriveEncryptionInfo(cda, 384), 0U);
}

TEST_F(EncryptionStatus, LogicalDriveTellsOfItsKeys)
{
    const struct {
        // Each row sets a single byte of the logical drive's status reply. At 1026 bit 0 governs
        // the rest: 0xFF gives 0x103F, but 0xFE leaves only 0x1000. At 1051 the value 0x11 raises
        // an array status, and adding bit 2, 0x15, takes it away again.
        std::size_t offset;
        std::uint8_t value;
        std::uint32_t info;
        SA_ARRAY_STATUS array;
    } kBytes[] = {
        {1026, 0xFF, 0x103F, 0x1},       {1026, 0xFE, 0x1000, 0x1}, {1051, 0x03, 0x1500, 0x1},
        {1051, 0x11, 0x5100, 0x20000},   {1051, 0x15, 0x1100, 0x1}, {1056, 0x01, 0x11000, 0x1},
        {1056, 0x02, 0x21000, 0x200000}, {1044, 0x1B, 0x0, 0x1},
    };
    for (const auto& row : kBytes) {
        SCOPED_TRACE(row.info);
        ReportOnly(Bmic::kSenseLogicalDriveStatus, row.offset, {row.value});
        EXPECT_EQ(SA_GetLogicalDriveEncryptionInfo(cda, 0), row.info);
        EXPECT_EQ(SA_GetArrayStatusInfo(cda, 0), row.array);
        // Only the row with 1 at offset 1056 has this info, so the other rows must not count as
        // SED-enabled.
        EXPECT_EQ(_SA_ControllerHasSEDEnabledLD(cda), row.info == 0x11000);
    }
    EXPECT_FALSE(_SA_ControllerHasEncryptedLogicalDriveWithMissingKey(cda));
    // Offset 0 is the drive's status, and the value 20 is enough to report a missing key.
    ReportOnly(Bmic::kSenseLogicalDriveStatus, 0, {20});
    EXPECT_TRUE(_SA_ControllerHasEncryptedLogicalDriveWithMissingKey(cda));
}

TEST_F(EncryptionStatus, ForeignSpareShowsOnItsArrayAndLogicalDrive)
{
    EXPECT_FALSE(_SA_ControllerHasOwnedSED(cda));
    controller.Edit([](sim::Controller& state) {
        // The spare differs from drive 3 only by bit 12, which makes it foreign. Both count as
        // owned, but only drive 2 may be listed, and it must mark the array and logical drive it
        // serves although it is just a spare.
        state.devices[2].sed_flags = 0x1801;
        state.devices[3].sed_flags = 0x0801;
    });
    Rescan();
    EXPECT_TRUE(_SA_ControllerHasOwnedSED(cda));
    EXPECT_THAT(All(SA_EnumerateControllerForeignSED), ::testing::ElementsAre(2));
    EXPECT_EQ(SA_GetArrayStatusInfo(cda, 0), 0x400000U);
    EXPECT_EQ(SA_GetLogicalDriveEncryptionInfo(cda, 0), 0x41000U);
    EXPECT_EQ(SA_GetLogicalDriveHealth(cda, 0), SA_HEALTH::kWarning);
}

TEST_F(EncryptionStatus, ControllerWithoutEncryptionIsNotAsked)
{
    sim::Controller built = support::ControllerWithDrives(sim::Kind::kLegacy, 1);
    // Flags are set on the drive and the logical drive, so the zeros below come from the
    // controller's lack of encryption and not from blank data.
    built.devices[0].sed_flags = 1;
    sim::AddLogicalDrive(built, sim::Raid::k0, {0}).encryption_flags = 1;
    Open(built);
    EXPECT_EQ(SA_GetControllerEncryptionStatus(cda), 0U);
    EXPECT_EQ(SA_GetControllerSEDEncryptionStatus(cda), 0U);
    EXPECT_EQ(SA_GetLogicalDriveEncryptionInfo(cda, 0), 0U);
    EXPECT_EQ(SA_GetPhysicalDriveEncryptionInfo(cda, 0), 0U);
    EXPECT_EQ(controller.Count(Bmic::kEncryption) + controller.Count(Bmic::kManagedSed), 0U);
}

}  // namespace
