// Feeds the plug-in with a controller that talks nonsense: through start-up, events, rescans, topology and JSON.
//
// Pure noise would fail at the first reply, so an input damages the replies of a simulated controller. Its first byte
// chooses the controller, and the rest is a list of `Damage` records. The inputs in found/ rely on the order of the
// tables and enumerations here: add to them at the end.

#include <rapidjson/document.h>

#include <algorithm>
#include <random>
#include <set>

#include "events/pass.h"
#include "plugin.h"
#include "scan/merge.h"
#include "sim/builders.h"
#include "sim/control.h"
#include "sim/incidents.h"
#include "target.h"

namespace fuzz {
namespace {

using Plugin = ESXI_Vaduderez::IPLUGINAPI_IMPL;
using sim::Bmic;
using sim::Scsi;

// The controllers

constexpr std::uint64_t kVolumeBlocks = 209'712'000;
constexpr std::uint16_t kDataDrive = 1;
constexpr std::uint16_t kFreeNumber = 9;

/// Small, for speed. Both have two logical drives on one array, and a spare.
sim::Controller Legacy()
{
    sim::Controller controller = sim::LegacyController();
    sim::AddDrives(controller, 3);
    sim::AddLogicalDrive(controller, sim::Raid::k1, {0, 1}, kVolumeBlocks).spares = {2};
    sim::AddLogicalDrive(controller, sim::Raid::k1, {0, 1}, kVolumeBlocks).spares = {2};
    return controller;
}

sim::Controller Modern()
{
    sim::Controller controller = sim::ModernController();
    sim::AddDrives(controller, 4);
    for (const auto& device : {sim::Ssd(), sim::NvmeSsd(), sim::Expander(), sim::EnclosureProcessor()}) {
        sim::AddDrives(controller, 1, device);
    }
    sim::AddLogicalDrive(controller, sim::Raid::k5, {0, 1, 2}, kVolumeBlocks).spares = {3};
    sim::AddLogicalDrive(controller, sim::Raid::k5, {0, 1, 2}, kVolumeBlocks).spares = {3};
    return controller;
}

sim::Controller Transforming()
{
    sim::Controller controller = sim::ModernController();
    sim::AddDrives(controller, 6);
    sim::LogicalDrive& volume = sim::AddLogicalDrive(controller, sim::Raid::k5, {0, 1, 2, 3, 4, 5}, kVolumeBlocks, 2);
    volume.original = sim::Layout{.drives = {0, 1}, .blocks = kVolumeBlocks};
    volume.blocks_left = kVolumeBlocks / 2;
    sim::ManageSeds(controller, {"secret", "key"}, "");
    return controller;
}

constexpr sim::Controller (*kControllers[])() = {Legacy, Modern, Transforming};

/// Gives the rescan changes to find, and events to convert.
void HaveIncidents(sim::Controller& controller)
{
    sim::TripSmart(controller, kDataDrive);
    sim::FailDrive(controller, kDataDrive);
    sim::StepRebuild(controller, 0, 0);
    sim::InsertDrive(controller, kFreeNumber, sim::Hdd512e());
}

// The damage

constexpr sim::Code kCommands[] = {
    sim::kAnyCommand,
    Scsi::kInquiry,
    Scsi::kReportLogicalLuns,
    Scsi::kReportPhysicalLuns,
    Bmic::kIdentifyController,
    Bmic::kIdentifyLogicalDrive,
    Bmic::kIdentifyPhysicalDrive,
    Bmic::kNextEvent,
    Bmic::kSenseLogicalDriveStatus,
    Bmic::kSenseConfiguration,
    Bmic::kSenseOriginalConfiguration,
    Bmic::kSenseFeaturePages,
    Bmic::kSenseControllerParameters,
    Bmic::kSenseBusParameters,
    Bmic::kSenseSubsystemParameters,
    Bmic::kSenseExpansionAbility,
    Bmic::kSenseMirrorPairs,
    Bmic::kSenseSurfaceStatus,
    Bmic::kSenseMnpStatus,
    Bmic::kSenseSensors,
    Bmic::kSenseManufacturingData,
    Bmic::kSenseDriveOemData,
    Bmic::kSenseBackupPower,
    Bmic::kSenseCache,
    Bmic::kSenseEraseStatus,
    Bmic::kSenseIdentificationLeds,
    Bmic::kEncryption,
    Bmic::kManagedSed,
    Bmic::kPowerMode,
    Bmic::kOutOfBand,
    Bmic::kConnectorDiscovery,
    Bmic::kOnlineFirmwareActivation,
};

struct Damage {
    enum class Kind : std::uint8_t {
        kReplace,   ///< The `length` bytes that follow in the input go to `offset`.
        kFill,      ///< `length` times `value` go there.
        kFlip,      ///< The bits of `value` are inverted there.
        kScatter,   ///< `length` bytes anywhere become noise, which `offset` seeds.
        kTruncate,  ///< The reply ends at `offset`.
        kFail,      ///< CHECK CONDITION, with the bytes that follow as sense data.
        kEvent,  ///< An event is logged. `command`, `skip` and `value` are its codes, the bytes that follow its text.
        kCount,
    };

    Kind kind;
    bool after_start;
    std::uint8_t command;  ///< In kCommands.
    std::uint8_t skip;     ///< So many of these commands pass first.
    std::uint8_t times;    ///< 0 for ever.
    std::uint16_t offset;  ///< Wraps around at the end of the reply.
    std::uint8_t length;
    std::uint8_t value;
    std::string_view bytes;
};

Damage TakeDamage(std::string_view& input)
{
    using enum Damage::Kind;
    constexpr unsigned kKinds = static_cast<unsigned>(kCount);
    constexpr unsigned kFew = 16;  // Most commands are sent only a few times.

    const std::uint8_t head = TakeByte(input);
    Damage damage{.kind = static_cast<Damage::Kind>((head >> 1) % kKinds), .after_start = (head & 1) != 0};
    damage.command = TakeByte(input);
    const std::uint8_t repeats = TakeByte(input);
    damage.skip = repeats % kFew;
    damage.times = repeats / kFew;
    damage.offset = TakeByte(input);
    damage.offset = static_cast<std::uint16_t>(damage.offset | TakeByte(input) << 8);
    damage.length = TakeByte(input);
    damage.value = TakeByte(input);
    if (damage.kind == kReplace || damage.kind == kFail || damage.kind == kEvent) {
        damage.bytes = input.substr(0, damage.length);
        input.remove_prefix(damage.bytes.size());
    }
    return damage;
}

void Edit(const Damage& damage, sim::Bytes& reply)
{
    using enum Damage::Kind;
    if (reply.empty()) return;
    const std::size_t at = damage.offset % reply.size();
    const auto room_for = [&](std::size_t length) {
        reply.resize(std::max(reply.size(), at + length));
        return reply.data() + at;
    };
    switch (damage.kind) {
        case kReplace: std::ranges::copy(damage.bytes, room_for(damage.bytes.size())); break;
        case kFill: std::fill_n(room_for(damage.length), damage.length, damage.value); break;
        case kFlip: reply[at] ^= damage.value; break;
        case kTruncate: reply.resize(at); break;
        default:
            std::minstd_rand noise(damage.offset);
            for (unsigned i = 0; i < damage.length; ++i) {
                std::uint8_t& byte = reply[noise() % reply.size()];
                byte = static_cast<std::uint8_t>(noise());
            }
    }
}

void Inflict(const Damage& damage)
{
    const sim::Remote controller(0);
    const sim::Code code = kCommands[damage.command % std::size(kCommands)];
    const sim::Match match{.skip = damage.skip, .times = damage.times ? damage.times : sim::kAlways};
    if (damage.kind == Damage::Kind::kEvent) {
        controller.Do(sim::LogEvent, {damage.command, damage.skip, damage.value, std::string(damage.bytes)});
    } else if (damage.kind == Damage::Kind::kFail) {
        controller.Fail(code, match, sim::CheckCondition({damage.bytes.begin(), damage.bytes.end()}));
    } else {
        const auto edit = [damage](sim::Bytes& reply) { Edit(damage, reply); };
        controller.Rewrite(code, edit, match);
    }
}

void InflictAll(std::string_view input, bool after_start)
{
    while (!input.empty()) {
        const Damage damage = TakeDamage(input);
        if (damage.after_start == after_start) Inflict(damage);
    }
}

// The host

PI::_ERROR_CODE Send(Plugin& plugin, PI::_COMMAND command, void* data)
{
    std::string unused;
    return plugin.Execute(command, 0, data, unused);
}

void CheckTopology(Plugin& plugin)
{
    std::vector<PI::CObject> objects;
    Require(Send(plugin, PI::GET_TOPOLOGY, &objects) == PI::ERR_SUCCESS, "there is a topology");

    std::set<std::uint64_t> ids;
    for (const PI::CObject& object : objects) Require(ids.insert(object.m_ID).second, "an id names one object");
    for (const PI::CObject& object : objects) {
        for (const std::uint64_t child : object.m_ChildIDs) Require(ids.contains(child), "every child exists");
    }
}

void CheckJson(Plugin& plugin)
{
    std::string text;
    Require(plugin.Execute(PI::GET_JSON, 0, nullptr, text) == PI::ERR_SUCCESS, "there is a JSON document");
    Require(!rapidjson::Document().Parse(text).HasParseError(), "the document is JSON");
}

/// Does the worker's part too. On this thread a run can be repeated, and an exception is not swallowed.
void Exercise(std::string_view damages)
{
    InflictAll(damages, false);
    Plugin plugin;
    std::vector<PI::CAdapterID> adapters;
    const PI::_ERROR_CODE started = Send(plugin, PI::INITIALIZE, &adapters);
    if (started == PI::ERR_NO_SUPPORTED_HARDWARE) return;
    Require(started == PI::ERR_SUCCESS, "start-up takes a controller or leaves it");
    CheckJson(plugin);

    InflictAll(damages, true);
    sim::Remote(0).Do(HaveIncidents);
    ESXI_Vaduderez::Backlog backlog;
    RunPass(plugin.m_State, false, backlog);
    CheckTopology(plugin);
    CheckJson(plugin);
}

}  // namespace

void Run(std::string_view input)
{
    sim::Install({{kControllers[TakeByte(input) % std::size(kControllers)]()}}, sim::Log::kOff);
    Exercise(input);
    Require(sim::TakeObjections().empty(), "the machine objects to nothing");
    Require(sim::OpenHandles() == 0, "every management handle is closed");
    // An input that frees all that it allocates needs no leak check from libFuzzer, which would run it again first.
    sim::Install({}, sim::Log::kOff);
}

std::vector<std::string> Seeds()
{
    constexpr char kScatter = static_cast<char>(Damage::Kind::kScatter) << 1;
    constexpr char kNoisyBytes = 8;
    std::vector<std::string> seeds;
    for (char controller = 0; controller < std::ssize(kControllers); ++controller) seeds.push_back({controller});
    for (char command = 1; command < std::ssize(kCommands); ++command) {
        const char controller = static_cast<char>(command % std::ssize(kControllers));
        seeds.push_back({controller, kScatter, command, 0, command, 0, kNoisyBytes, 0});
    }
    return seeds;
}

}  // namespace fuzz
