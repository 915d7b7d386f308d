/*
 * Supplies the encryption tests with ready-made controller states, shortcuts for staging and
 * committing, and readers for what was sent. States such as Local, Remote and Express are edits
 * that Begin applies to the simulated controller, and Both chains them. After a commit, Written
 * lists the sub-commands and Payload returns their bytes, to be compared with a Record. Both
 * readers see the log since it was last cleared, which Again does along with starting a new
 * editable configuration.
 */
#pragma once

#include "staging.h"
#include "storagecore/editable_encryption.h"
#include "storagecore/encryption_operations.h"
#include "storagecore/encryption_status.h"

/// The controller of StagingTest, with its own encryption.
class EncryptionTest : public StagingTest {
protected:
    using Key = SA_ENCRYPTION_MODE;
    using Id = wire::IDENTIFY_CONTROLLER;
    using SubCommands = std::vector<std::uint32_t>;

    static constexpr auto kOfficer = SA_ENCRYPTION_ROLE::kCryptoOfficer;
    static constexpr auto kUser = SA_ENCRYPTION_ROLE::kUser;
    static constexpr auto kEncrypted = SA_VOLUME_ENCRYPTION::kEncrypted;
    static constexpr auto kPlaintext = SA_VOLUME_ENCRYPTION::kPlaintext;

    static constexpr char kPassword[] = "Officer-pass-1";
    // Has exactly 16 characters, the longest password allowed, so it leaves no room for a
    // terminator in its field.
    static constexpr char kUserPassword[] = "Sixteen-chars-16";
    static constexpr char kNewPassword[] = "Another-pass-2";
    static constexpr char kMasterKey[] = "the master key of this one";
    static constexpr char kQuestion[] = "Where did the first disk spin?";
    static constexpr char kAnswer[] = "In the cellar, of course";
    static constexpr char kBootPassword[] = "boot me up";

    /// On, with both passwords and the recovery question. Logical drives 0 and 1 are encrypted, and all hold data.
    static void Local(sim::Controller& built)
    {
        built.encryption = {.passwords = {kPassword, kUserPassword},
                            .master_key = kMasterKey,
                            .question = kQuestion,
                            .answer = kAnswer};
        built.settings.identify.set(Id::encryption_flags, 0x11805);
        built.logical_drives[0].encryption_flags = built.logical_drives[1].encryption_flags = 1;
        // Sector 7 is the mark that HasData looks for; it is gone once a drive has been wiped.
        for (auto& entry : built.logical_drives) entry.second.sectors[7] = sim::Bytes(512, 0x5A);
    }

    /// The same with a key server, and a key cache whose sizes go from 1 to 10 and from 2 to 20.
    static void Remote(sim::Controller& built)
    {
        Local(built);
        built.settings.identify.set(Id::encryption_flags, 0x8011801);
        built.settings.key_cache.bytes = {7, 0, 0, 0, 1, 0, 10, 0, 0, 0, 2, 0, 20, 0, 0, 0, 0x40, 0, 0, 0};
    }

    static void NothingEncrypted(sim::Controller& built)
    {
        for (auto& entry : built.logical_drives) entry.second.encryption_flags = 0;
    }

    // Express mode is told from local mode by the marker in place of the recovery question, so the
    // rest can come from Local. The drives start in plaintext.
    static void Express(sim::Controller& built)
    {
        Local(built);
        NothingEncrypted(built);
        built.encryption.question = unconfirmed::kExpressModeMarker;
    }

    // The second edit sees what the first has done and can override it, as in Both(Local,
    // NothingEncrypted). The edits are captured by copy because the result outlives the arguments.
    static Edit Both(const Edit& first, const Edit& second)
    {
        return [=](sim::Controller& built) {
            first(built);
            second(built);
        };
    }

    /// Sets or clears one of the controller's encryption flags.
    static Edit Flag(unsigned bit, bool on = true)
    {
        // The bit is counted from byte 282 of the identify data.
        return [=](sim::Controller& built) { built.settings.identify.view().sub(282).set_bit(bit, on); };
    }

    // Goes on top of another state: it sets the boot password and the lock but no login passwords.
    static void Locked(sim::Controller& built)
    {
        built.encryption.boot_password = kBootPassword;
        built.encryption.locked = true;
    }

    /// Makes the controller offer every feature but these, and starts the editable configuration over.
    void Without(std::uint32_t features)
    {
        controller.Edit([](sim::Controller& state) {
            state.settings.features.set(wire::SENSE_FEATURE::encryption_feature_breakout, true);
        });
        // Inverts the mask and cuts out one byte, low byte first. Without(0x100) sends 0xFF, 0xFE,
        // 0xFF; bits from 24 up are not sent.
        const auto byte = [&](unsigned shift) { return static_cast<std::uint8_t>(~features >> shift); };
        controller.Overwrite(sim::Bmic::kEncryption, 0, {3, 0, 0, 0, byte(0), byte(8), byte(16)},
                             {.index = 13, .is_write = false});
        Again();
    }

    // Drops whatever is staged and reads the controller's present state into a new editable
    // configuration. The log is cleared last, so that Written and Payload show just what comes
    // after.
    void Again()
    {
        SA_DestroyEditableConfiguration(cda);
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
        controller.ClearLog();
    }

    // Stages what local and remote mode need at least. Express mode needs none of it but the mode,
    // as the commit draws its own credentials there.
    void StageSetUp(Key mode)
    {
        ASSERT_TRUE(SA_ChangeEditableControllerEncryption(cda, mode));
        ASSERT_TRUE(SA_SetEditableControllerEncryptionPassword(cda, kOfficer, kPassword));
        ASSERT_TRUE(SA_SetEditableControllerEncryptionKey(cda, kMasterKey));
    }

    int Commit() { return Code(SA_CommitEditableConfiguration(cda)); }
    int CommitAs(SA_ENCRYPTION_ROLE role, const char* password)
    {
        return Code(SA_CommitEncryptedEditableConfiguration(cda, role, password));
    }
    SA_COMMIT_ERRORS Errors() { return SA_GetEditableConfigurationCommitErrors(cda); }

    // Fails the writes of this sub-command; reads with the same index go on working.
    void FailWrite(std::uint32_t sub_command, sim::Fault fault = sim::CheckCondition())
    {
        controller.Fail(sim::Bmic::kEncryption, {.index = sub_command, .is_write = true}, std::move(fault));
    }

    /// The encryption commands that were written, but for the verifications of passwords.
    SubCommands Written()
    {
        SubCommands written;
        for (const auto& command : controller.Commands(sim::Bmic::kEncryption, {.is_write = true})) {
            if (command.index != 20) written.push_back(command.index);
        }
        return written;
    }

    // Counts from 0 among the writes of the same sub-command. If there are too few, the result is
    // empty, so a comparison with a Record fails instead of reading past the end.
    sim::Bytes Payload(std::uint32_t sub_command, std::size_t nth = 0)
    {
        const auto commands = controller.Commands(sim::Bmic::kEncryption, {.index = sub_command, .is_write = true});
        return nth < commands.size() ? commands[nth].payload : sim::Bytes();
    }

    /// Zeros, with texts at the offsets given.
    static sim::Bytes Record(std::size_t size, std::initializer_list<std::pair<std::size_t, std::string_view>> texts)
    {
        sim::Bytes record(size);
        for (const auto& text : texts) std::ranges::copy(text.second, &record.at(text.first));
        return record;
    }

    // Looks into the simulator's drives and throws when there is no drive of this number.
    bool HasData(std::uint16_t ld) { return controller.LogicalDrives().at(ld).sectors.contains(7); }
    // Asks the library and not the simulator, so it also checks that the state was read back.
    bool IsEncrypted(std::uint16_t ld) { return (SA_GetLogicalDriveEncryptionInfo(cda, ld) & 1) != 0; }
    /// The bits that tell the mode and the settings.
    std::uint64_t Status() { return SA_GetControllerEncryptionStatus(cda) & 0xFFFF; }
};
