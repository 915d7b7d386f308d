#pragma once

#include <functional>

#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/sed_drives.h"

/// A controller that manages self-encrypting drives under kKey. Drives 0 to 3 are in their factory state, 4 and 5 are
/// its own, 6 and 300 are another controller's, and 7 is an ordinary one.
///
/// Every test runs with the debug log at its highest level, and fails when a credential appears in it.
class SedTest : public StorageCoreTest {
protected:
    using Edit = std::function<void(sim::Controller&)>;

    // Each has "s3cr" in it.
    static constexpr char kKey[] = "Key-s3cr";
    static constexpr char kNewKey[] = "New-key-s3cr-that-fills-a-field!";
    static constexpr char kForeignKey[] = "Foreign-s3cr-that-fills-a-field!";
    static constexpr char kPassword[] = "Pass-s3cr";
    static constexpr char kWrong[] = "Wrong-s3cr";
    static constexpr char kPsid[] = "s3cr0123456789ABCDEFGHIJKLMNOPQR";

    // As a drive's identify data has them
    static constexpr std::uint32_t kFactory = 0x2201;
    static constexpr std::uint32_t kOwn = 0x2801;
    static constexpr std::uint32_t kForeign = 0x3821;

    ~SedTest() override
    {
        for (const std::string& line : log.Take()) EXPECT_THAT(line, testing::Not(testing::HasSubstr("s3cr")));
    }

    void Begin(const Edit& edit = {})
    {
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 8);
        sim::AddDevice(built, 300, sim::Hdd());
        for (const std::uint16_t drive : sim::Numbers{0, 1, 2, 3}) built.devices[drive].sed_flags = kFactory;
        for (const std::uint16_t drive : sim::Numbers{4, 5}) built.devices[drive].sed_flags = kOwn;
        for (const std::uint16_t drive : sim::Numbers{6, 300}) MakeForeign(built.devices[drive]);
        sim::ManageSeds(built, {kKey, "rack 1"}, "");
        if (edit) edit(built);
        Open(std::move(built));
    }

    static void MakeForeign(sim::Device& drive)
    {
        drive.sed_flags = kForeign;
        drive.foreign_key = {kForeignKey, "rack 2"};
        drive.psid = kPsid;
    }

    static void Unsupported(sim::Controller& built)
    {
        built.settings.features.set(wire::SENSE_FEATURE::sed_encryption, 0);
    }
    static void Off(sim::Controller& built)
    {
        built.settings.identify.set(wire::IDENTIFY_CONTROLLER::managed_sed_flags, 0);
        built.managed_sed = {};
    }
    static void Locked(sim::Controller& built)
    {
        sim::ManageSeds(built, {kKey, "rack 1"}, kPassword);
        built.managed_sed.locked = true;
    }

    /// Makes the first byte of the controller's status word read so.
    void ReportStatus(std::uint8_t flags)
    {
        controller.Overwrite(sim::Bmic::kManagedSed, 0, {flags}, {.index = 2, .is_write = false});
        Rescan();
    }

    /// Callers know the answers by their numbers, so the tests do too.
    static int Code(auto answer) { return ToUnderlying(answer); }

    std::uint32_t FlagsOf(std::uint16_t drive) const { return controller.State().devices.at(drive).sed_flags; }

    /// A sub-command and its data.
    using Write = std::pair<std::uint32_t, sim::Bytes>;
    using Writes = std::vector<Write>;

    /// Zeros, but for the given bytes at the given offsets.
    static Write Command(std::uint32_t sub_command, std::size_t size,
                         const std::map<std::size_t, std::string>& fields = {})
    {
        sim::Bytes data(size);
        for (const auto& [offset, bytes] : fields) std::ranges::copy(bytes, &data.at(offset));
        return {sub_command, data};
    }

    /// The writes of this command family since the last call.
    Writes TakeWrites() const
    {
        Writes writes;
        for (const sim::Command& sent : controller.Commands(sim::Bmic::kManagedSed, {.is_write = true})) {
            EXPECT_EQ(sent.cdb.at(6), 0xE8);
            EXPECT_EQ(sent.drive, 0);
            writes.emplace_back(sent.index, sent.payload);
        }
        controller.ClearLog();
        return writes;
    }

    support::DebugLog log{0xFF};
};

/// A credential and the size of its buffer, as two arguments.
#define SIZED(text) text, sizeof(text)
