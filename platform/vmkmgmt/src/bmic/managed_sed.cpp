// Self-encrypting drives under a local master key. A wrong key, password or PSID is refused and changes no drive.
#include "wire/managed_sed.h"

#include "handlers.h"
#include "sim/incidents.h"
#include "wire/encryption.h"

namespace sim {
namespace {

using Identify = wire::IDENTIFY_CONTROLLER;

// SenseManagedSed and SetManagedSed check this before they act; the single commands do not check
// it again.
bool IsSupported(const Controller& controller)
{
    return controller.settings.features.get(wire::SENSE_FEATURE::sed_encryption) != 0;
}

bool IsOn(const Controller& controller) { return controller.settings.identify.get(Identify::managed_sed_on); }
// Commands that act under the master key need this rather than IsOn. A controller that is on but
// locked has its key, yet may not use it.
bool IsOpen(const Controller& controller) { return IsOn(controller) && !controller.managed_sed.locked; }

bool Has(const Device& drive, std::uint32_t flag) { return (drive.sed_flags & flag) != 0; }
// A drive that carries both flags counts as foreign, so the loops that look for own drives leave
// it alone.
bool IsOwn(const Device& drive) { return Has(drive, sed::kOwned) && !Has(drive, sed::kForeign); }

// The four state bits are cleared together before the new one is set, so no old state lingers:
// setting kOwned also drops kLocked, which is how Unlock frees a drive. Other bits of sed_flags
// survive. The foreign key goes too, as it has meaning only while the drive is foreign.
void SetState(Device& drive, std::uint32_t state)
{
    drive.sed_flags &= ~(sed::kFactoryState | sed::kOwned | sed::kForeign | sed::kLocked);
    drive.sed_flags |= state;
    drive.foreign_key = {};
}

// The data goes along with the ownership. Callers must first make sure that no configuration uses
// the drive, as this does not look.
void Erase(Device& drive)
{
    SetState(drive, sed::kFactoryState);
    drive.sectors.clear();
}

// The test for an empty secret comes first, because a key that was never set is empty as well and
// would otherwise match a blank field.
bool Opens(const MasterKey& key, std::string_view secret) { return !secret.empty() && key.secret == secret; }

/// Whether all of the numbers name drives that `fit`.
template <class Fits>
bool AllDrives(const Controller& controller, const Numbers& numbers, const Fits& fit)
{
    // Works is asked before at(), which throws for a number that is not in the map. An empty list
    // gives true, so a command with an empty drive map succeeds and changes nothing.
    return std::ranges::all_of(
        numbers, [&](std::uint16_t number) { return Works(controller, number) && fit(controller.devices.at(number)); });
}

Numbers NumbersIn(wire::View bitmap) { return NumbersOf(wire::ToDeviceMap(bitmap)); }

// The identify bit must follow the stored password, so both are set only here. An empty password
// means none and clears the bit.
void SetAdapterPassword(Controller& controller, std::string_view password)
{
    controller.managed_sed.adapter_password = password;
    controller.settings.identify.set(Identify::adapter_password_in_use, !password.empty());
}

// Each command gives false to refuse.

bool TurnOn(Controller& controller, wire::View data)
{
    using R = wire::SED_TURN_ON;
    // Turning on twice is refused, or a caller could replace the master key without knowing the
    // current one. The adapter password may be empty.
    if (IsOn(controller) || data.get(R::master_key).empty() || data.get(R::identifier).empty()) return false;
    ManageSeds(controller, {std::string(data.get(R::master_key)), std::string(data.get(R::identifier))},
               std::string(data.get(R::adapter_password)));
    return true;
}

// Refused while a logical drive is still encrypted. Own drives return to the factory state with
// their sectors kept; foreign drives stay foreign and keep their key for a later import.
bool TurnOff(Controller& controller, wire::View)
{
    const auto is_encrypted = [](const auto& entry) { return (entry.second.sed_flags & sed::kEncryptedVolume) != 0; };
    if (!IsOn(controller) || std::ranges::any_of(controller.logical_drives, is_encrypted)) return false;
    for (auto& [number, drive] : controller.devices) {
        if (IsOwn(drive)) SetState(drive, sed::kFactoryState);
    }
    controller.managed_sed = {};
    controller.settings.identify.set(Identify::managed_sed_flags, 0);
    return true;
}

// This asks for the master key but not for an open controller, so a forgotten password can be
// replaced while locked. The lock and the attempts stay as they are, and Unlock must still follow.
bool ChangeAdapterPassword(Controller& controller, wire::View data)
{
    using R = wire::SED_CHANGE_ADAPTER_PASSWORD;
    if (!Opens(controller.managed_sed.key, data.get(R::current_key))) return false;
    SetAdapterPassword(controller, data.get(R::adapter_password));
    return true;
}

bool ChangeMasterKey(Controller& controller, wire::View data)
{
    using R = wire::SED_CHANGE_MASTER_KEY;
    MasterKey& key = controller.managed_sed.key;
    if (!IsOpen(controller) || !Opens(key, data.get(R::current_key))) return false;
    // An empty field keeps the old value, so the key, its identifier or both can be changed in one
    // request. The current key has been compared by now, as this overwrites it in place.
    if (!data.get(R::new_key).empty()) key.secret = data.get(R::new_key);
    if (!data.get(R::new_identifier).empty()) key.identifier = data.get(R::new_identifier);
    return true;
}

bool Unlock(Controller& controller, wire::View data)
{
    ManagedSed& state = controller.managed_sed;
    // With no attempts left even the right password is refused. Testing for zero here also keeps
    // the decrement below from wrapping around.
    if (!state.locked || state.attempts == 0) return false;
    if (data.get(wire::SED_UNLOCK::adapter_password) != state.adapter_password) {
        --state.attempts;
        return false;
    }
    state.locked = false;
    // A default-constructed state supplies the full count, so the limit is written down in one
    // place.
    state.attempts = ManagedSed{}.attempts;
    for (auto& [number, drive] : controller.devices) {
        if (IsOwn(drive)) SetState(drive, sed::kOwned);
    }
    return true;
}

// All drives are checked before the first is changed. If drives 1, 2 and 3 are named and 2 is
// owned already, the command is refused and 1 and 3 keep their factory state.
bool TakeOwnership(Controller& controller, wire::View data)
{
    const Numbers drives = NumbersIn(data);
    const auto is_new = [](const Device& drive) { return Has(drive, sed::kFactoryState); };
    if (!IsOpen(controller) || !AllDrives(controller, drives, is_new)) return false;
    for (const std::uint16_t number : drives) SetState(controller.devices.at(number), sed::kOwned);
    return true;
}

bool Revert(Controller& controller, wire::View data)
{
    const Numbers drives = NumbersIn(data);
    if (!IsOpen(controller) || !AllDrives(controller, drives, IsOwn)) return false;
    // Reverting erases, so one configured drive among those named refuses the whole request before
    // any drive is touched.
    if (std::ranges::any_of(drives, [&](std::uint16_t drive) { return IsConfigured(controller, drive); })) return false;
    for (const std::uint16_t number : drives) Erase(controller.devices.at(number));
    return true;
}

// The PSID alone is the proof here: the controller may be off or locked, and the drive may be
// foreign or locked. It is the way back for a drive whose key is lost.
bool RevertWithPsid(Controller& controller, wire::View data)
{
    using R = wire::SED_REVERT_WITH_PSID;
    Device* drive = Find(controller.devices, data.get(R::drive));
    // A drive without a PSID is refused outright, or a blank field would match it.
    if (!drive || drive->psid.empty() || drive->psid != data.get(R::psid)) return false;
    if (IsConfigured(controller, static_cast<std::uint16_t>(data.get(R::drive)))) return false;
    Erase(*drive);
    return true;
}

/// Drives that are not foreign are passed over.
bool Import(Controller& controller, wire::View data)
{
    using R = wire::SED_IMPORT;
    const Numbers drives = NumbersIn(data.get(R::drives).view());
    // Two keys let one request bring in drives from two former owners: with keys A and B, each
    // foreign drive has to open with either. A blank second key opens nothing, thanks to Opens.
    const auto opens = [&](const Device& drive) {
        return !Has(drive, sed::kForeign) || Opens(drive.foreign_key, data.get(R::master_key)) ||
               Opens(drive.foreign_key, data.get(R::second_key));
    };
    if (!IsOpen(controller) || !AllDrives(controller, drives, opens)) return false;
    for (const std::uint16_t number : drives) {
        // Only foreign drives change hands, and their sectors are kept. A factory drive in the
        // list stays in its factory state.
        if (Device& drive = controller.devices.at(number); Has(drive, sed::kForeign)) SetState(drive, sed::kOwned);
    }
    return true;
}

// The bits of this map number logical drives, not physical ones. EncryptWithSeds checks and takes
// over the drives of each volume.
bool EncryptLogicalDrives(Controller& controller, wire::View data)
{
    return std::ranges::all_of(NumbersIn(data), [&](std::uint16_t number) {
        LogicalDrive* volume = Find(controller.logical_drives, number);
        return volume && EncryptWithSeds(controller, *volume);
    });
}

// The payload must have exactly this length, so carry_out can read its record without checking the
// size again.
struct Write {
    std::uint32_t sub_command;
    std::size_t length;
    bool (*carry_out)(Controller&, wire::View);
};

// A new sub-command needs a function and a row here; SetManagedSed finds it by its number. Turning
// off carries no payload, hence the length of 0.
constexpr Write kWrites[] = {
    {wire::managed_sed_write::kTurnOn, wire::SED_TURN_ON::kSize, TurnOn},
    {wire::managed_sed_write::kChangeAdapterPassword, wire::SED_CHANGE_ADAPTER_PASSWORD::kSize, ChangeAdapterPassword},
    {wire::managed_sed_write::kChangeMasterKey, wire::SED_CHANGE_MASTER_KEY::kSize, ChangeMasterKey},
    {wire::managed_sed_write::kTurnOff, 0, TurnOff},
    {wire::managed_sed_write::kUnlock, wire::SED_UNLOCK::kSize, Unlock},
    {wire::managed_sed_write::kRevert, wire::SED_DRIVE_MAP::kSize, Revert},
    {wire::managed_sed_write::kRevertWithPsid, wire::SED_REVERT_WITH_PSID::kSize, RevertWithPsid},
    {wire::managed_sed_write::kTakeOwnership, wire::SED_DRIVE_MAP::kSize, TakeOwnership},
    {wire::managed_sed_write::kEncryptLogicalDrives, wire::SED_LOGICAL_DRIVE_MAP::kSize, EncryptLogicalDrives},
    {wire::managed_sed_write::kImport, wire::SED_IMPORT::kSize, Import},
};

/// A record that is zero but for one field.
template <class R, class F>
Reply ReplyWith(F field, const typename F::Value& value)
{
    R record;
    record.set(field, value);
    return record;
}

Reply ForeignKeyIdentifiers(const Device* drive)
{
    using R = wire::SED_FOREIGN_KEY_IDENTIFIERS;
    if (!drive || !Has(*drive, sed::kForeign)) return Refuse();
    return ReplyWith<R>(R::first, drive->foreign_key.identifier);
}

}  // namespace

// The assignment replaces the whole state, which also resets the lock and the attempts. The
// password must therefore be set after it, or it would be wiped.
void ManageSeds(Controller& controller, MasterKey key, std::string adapter_password)
{
    controller.managed_sed = {.key = std::move(key)};
    controller.settings.identify.set(Identify::managed_sed_on, true);
    controller.settings.identify.set(Identify::managed_sed_local_key, true);
    SetAdapterPassword(controller, adapter_password);
}

bool EncryptWithSeds(Controller& controller, LogicalDrive& volume)
{
    Numbers drives = volume.drives;
    // Spares count as members, because one of them may take over the data of a failed drive and
    // must then be encrypted too.
    drives.insert(drives.end(), volume.spares.begin(), volume.spares.end());
    // Factory drives are taken into ownership along the way, without a separate TakeOwnership. A
    // foreign drive refuses the volume until it is imported.
    const auto can_encrypt = [](const Device& drive) { return Has(drive, sed::kFactoryState) || IsOwn(drive); };
    if (!IsOpen(controller) || !AllDrives(controller, drives, can_encrypt)) return false;
    for (const std::uint16_t number : drives) SetState(controller.devices.at(number), sed::kOwned);
    volume.sed_flags |= sed::kEncryptedVolume;
    return true;
}

Reply SenseManagedSed(Controller& controller, const Command& command)
{
    using namespace wire::managed_sed_read;
    using Password = wire::SED_ADAPTER_PASSWORD_STATUS;
    using State = wire::MANAGED_SED_STATUS;
    using Identifier = wire::MANAGED_SED_MASTER_KEY_IDENTIFIER;
    if (!IsSupported(controller)) return Refuse();

    const ManagedSed& state = controller.managed_sed;
    switch (command.index) {
        case kAdapterPasswordStatus: return ReplyWith<Password>(Password::attempts, state.attempts);
        case kStatus: return ReplyWith<State>(State::locked, state.locked);
        // The only reading that concerns one drive; it is refused if that drive is missing or not
        // foreign.
        case kForeignKeyIdentifiers: return ForeignKeyIdentifiers(Find(controller.devices, command.drive));
        case kMasterKeyIdentifier: return ReplyWith<Identifier>(Identifier::identifier, state.key.identifier);
        case kKeyServerStatus: return wire::KEY_SERVER_STATUS{};
        default: return Refuse();
    }
}

// An unknown sub-command or a missing feature is refused before the length is looked at. Only a
// wrong length gets an objection with a text; a command that fails its own checks is plainly
// refused.
Reply SetManagedSed(Controller& controller, const Command& command)
{
    const auto* write = std::ranges::find(kWrites, command.index, &Write::sub_command);
    if (!IsSupported(controller) || write == std::end(kWrites)) return Refuse();
    if (command.payload.size() != write->length) return Object("a command for self-encrypting drives of wrong length");
    if (!write->carry_out(controller, ViewOf(command.payload))) return Refuse();
    return {};
}

}  // namespace sim
