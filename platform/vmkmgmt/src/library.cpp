// The library's three functions, and the callbacks of the two drivers behind them.
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "simulator.h"
#include "unconfirmed_values.h"
#include "vmkmgmt.h"

namespace sim {
namespace {

struct Api {
    Driver driver;
    std::string_view name;
    std::string_view driver_name;
};

// Searched by name when a handle is opened and by driver in Discover, which uses the result
// without testing for the end, so each Driver needs a row.
constexpr Api kApis[] = {{Driver::kNhpsa, "nhpsa.api", "nhpsa"}, {Driver::kSmartPqi, "smartpqi.api", "smartpqi"}};

// The fields lie back to back: the name ends at 36, the vendor at 68, and the eight bytes of
// callbacks end at 80.
struct Signature : wire::Record<80> {
    static constexpr wire::U32<0> version{};
    static constexpr wire::Text<4, 32> name{};
    static constexpr wire::Text<36, 32> vendor{};
    static constexpr wire::U32<68> callback_count{};
    static constexpr wire::U64<72> callbacks{};

    static constexpr std::uint32_t kVersion = 0x01000000;
    // The count that a signature must declare, not the size of the table sim::kCallbacks, which
    // has three rows; other ids get ENOSYS.
    static constexpr std::uint32_t kCallbacks = 5;
};

// Device and function share byte 109, the function in the low three bits: device 2, function 1 is
// 2 * 8 + 1 = 17.
struct DiscoveryEntry : wire::Record<168> {
    static constexpr wire::U32<0> number{};
    static constexpr wire::U8<108> bus{};
    static constexpr wire::Bits<109, 0, 3> function{};
    static constexpr wire::Bits<109, 3, 5> device{};
    static constexpr wire::U16<110> segment{};

    static constexpr std::uint32_t kUnused = 0xFFFFFFFF;
};

// After the 96 bytes of the name, 1680 remain, which is room for ten entries of 168.
struct DiscoveryBuffer : wire::Record<1776> {
    static constexpr wire::Text<0, 96> driver_name{};
    static constexpr wire::Array<DiscoveryEntry, 96, kControllersPerDriver> entries{};
};

// The address starts at offset 78, where a plain struct would have padding, so the fields are
// reached by offset instead.
struct PassThroughRecord : wire::Record<86> {
    static constexpr wire::Bytes<0, 8> lun{};
    static constexpr wire::U8<8> cdb_length{};
    static constexpr wire::Bit<9, 6> to_device{};
    static constexpr wire::Bit<9, 7> from_device{};
    static constexpr wire::Bytes<12, 16> cdb{};
    static constexpr wire::U8<28> scsi_status{};
    static constexpr wire::U8<29> sense_length{};
    static constexpr wire::U16<30> command_status{};
    static constexpr wire::Bytes<44, 32> sense{};
    static constexpr wire::U16<76> data_length{};
    static constexpr wire::U64<78> data_address{};
};

using Parameters = std::array<void*, 3>;

// Copies byte by byte because a parameter may have any alignment, as the address at offset 78 of a
// pass-through record shows. T must be trivially copyable, and `parameter` must point to at least
// that many bytes.
template <class T>
T Load(const void* parameter)
{
    T value;
    std::memcpy(&value, parameter, sizeof value);
    return value;
}

template <class T>
void Store(void* parameter, const T& value)
{
    std::memcpy(parameter, &value, sizeof value);
}

// Returns null both for an unknown name and for a known one whose other fields differ, so the
// caller sees one kind of failure.
const Api* ApiOf(const Signature& signature)
{
    const bool as_registered = signature.get(Signature::version) == Signature::kVersion &&
                               signature.get(Signature::vendor) == unconfirmed::kDriverVendor &&
                               signature.get(Signature::callback_count) == Signature::kCallbacks &&
                               signature.get(Signature::callbacks) != 0;
    const auto* api = std::ranges::find(kApis, signature.get(Signature::name), &Api::name);
    return as_registered && api != std::end(kApis) ? api : nullptr;
}

/// Runs a command on the controller with the number that `number` points to.
Reply Send(Simulator& simulator, Driver driver, const void* number, Command command)
{
    const auto& controllers = simulator->machine.controllers;
    const auto found = std::ranges::find_if(controllers, [&](const Controller& controller) {
        return controller.driver == driver && controller.number == Load<std::uint32_t>(number);
    });
    if (found == controllers.end()) return DriverFailure(ENODEV);
    // Commands carry the position in the machine's list, not the number, because numbers repeat
    // between drivers. With an nhpsa 0 followed by a smartpqi 0, the latter is at position 1.
    command.controller = found - controllers.begin();
    return simulator.Run(command);
}

// Fills parameter 0 with the buffer and parameter 1 with a status of zero. A configured fault
// returns before either is written.
int Discover(Simulator& simulator, Driver driver, const Parameters& parameters)
{
    if (const int result = simulator->discovery_faults[driver]) return result;

    std::vector<DiscoveryEntry> entries;
    for (const Controller& controller : simulator->machine.controllers) {
        if (controller.driver != driver) continue;
        DiscoveryEntry& entry = entries.emplace_back();
        entry.set(DiscoveryEntry::number, controller.number);
        entry.set(DiscoveryEntry::segment, controller.pci.segment);
        entry.set(DiscoveryEntry::bus, controller.pci.bus);
        entry.set(DiscoveryEntry::device, controller.pci.device);
        entry.set(DiscoveryEntry::function, controller.pci.function);
    }
    DiscoveryEntry unused;
    unused.set(DiscoveryEntry::number, DiscoveryEntry::kUnused);
    // Brings the list to exactly the size of the buffer's array: missing entries are marked as
    // unused, and surplus ones would be cut off.
    entries.resize(kControllersPerDriver, unused);

    DiscoveryBuffer buffer;
    buffer.set(DiscoveryBuffer::driver_name, std::ranges::find(kApis, driver, &Api::driver)->driver_name);
    for (std::size_t i = 0; i < entries.size(); ++i) buffer.set(DiscoveryBuffer::entries, i, entries[i]);
    Store(parameters[0], buffer);
    Store(parameters[1], std::int32_t{0});
    return 0;
}

Command CommandOf(const PassThroughRecord& record, wire::View buffer)
{
    using R = PassThroughRecord;
    const auto cdb = record.view(R::cdb).sub(0, record.get(R::cdb_length)).bytes();
    // The length is that of the caller's buffer in either direction, but its contents become the
    // payload only if the record says that data goes to the device.
    Command command{.cdb = Bytes(cdb.begin(), cdb.end()), .length = buffer.size(), .passthrough = record.bytes};
    if (record.get(R::to_device)) command.payload.assign(buffer.bytes().begin(), buffer.bytes().end());
    Decode(record.view(R::lun), command);
    return command;
}

// Parameter 0 points to the controller's number, parameter 1 to the record and parameter 2 to the
// driver status. The record is worked on as a copy and goes back to the caller only at the end.
int PassThrough(Simulator& simulator, Driver driver, const Parameters& parameters)
{
    using R = PassThroughRecord;
    auto record = Load<R>(parameters[1]);
    // A view of the caller's own memory, so assigning to it below delivers the data without a
    // further copy. Reading the address as a pointer relies on pointers of eight bytes.
    const wire::MutableView buffer(Load<void*>(record.view(R::data_address).data()), record.get(R::data_length));

    const Reply reply = Send(simulator, driver, parameters[0], CommandOf(record, buffer));
    const Fault& outcome = reply.outcome;
    Store(parameters[2], outcome.driver_status);
    // The driver status is stored by now, but data and record stay untouched when the command did
    // not get through.
    if (outcome.invoke_result != 0 || outcome.driver_status != 0) return outcome.invoke_result;

    if (record.get(R::from_device)) buffer.assign(reply.data);
    record.set(R::scsi_status, outcome.scsi_status);
    record.set(R::command_status, outcome.command_status);
    record.set(R::sense_length, static_cast<std::uint8_t>(outcome.sense.size()));
    record.set(R::sense, outcome.sense);
    Store(parameters[1], record);
    return 0;
}

int RegisterNewDisks(Simulator& simulator, Driver driver, const Parameters& parameters)
{
    const Fault outcome = Send(simulator, driver, parameters[0], {.code = kRegisterNewDisks}).outcome;
    // This callback has no SCSI status to fail with.
    Store(parameters[1], outcome.scsi_status != kScsiGood ? std::int32_t{EIO} : outcome.driver_status);
    return outcome.invoke_result;
}

// `run` may read only as many parameters as its row declares, and no row may declare more than the
// three that Parameters holds.
struct Callback {
    std::uint64_t id;
    std::uint32_t parameter_count;
    int (*run)(Simulator&, Driver, const Parameters&);
};

constexpr Callback kCallbacks[] = {{0x10, 2, Discover}, {0x12, 3, PassThrough}, {0x13, 2, RegisterNewDisks}};

// Returns the error code so that callers can complain and fail in one statement.
int Misuse(Simulator& simulator, const std::string& what)
{
    simulator.Object(what);
    return EINVAL;
}

}  // namespace
}  // namespace sim

int vmk_MgmtUserInit(const void* signature, std::uint64_t, vmk_MgmtUserHandle* handle)
{
    sim::Simulator simulator;
    if (!signature || !handle) return sim::Misuse(simulator, "vmk_MgmtUserInit got a null pointer");
    // A configured fault takes effect before the signature is looked at, so it also hits callers
    // whose signature would not match.
    if (const auto result = sim::FirstEffect(simulator->init_faults, {})) return *result;

    const sim::Api* api = sim::ApiOf(sim::Load<sim::Signature>(signature));
    if (!api) return ENOENT;
    *handle = reinterpret_cast<vmk_MgmtUserHandle>(simulator.Open(api->driver));  // NOLINT(performance-no-int-to-ptr)
    return 0;
}

// The handle is checked first, then the callback's id, then the number of parameters. An unknown
// id returns ENOSYS without a complaint to the simulator, unlike the two misuses.
int vmk_MgmtUserCallbackInvokeInt(vmk_MgmtUserHandle handle, std::uint64_t, std::uint64_t callback_id,
                                  std::uint32_t parameter_count, ...)
{
    sim::Simulator simulator;
    const auto driver = simulator.DriverOf(reinterpret_cast<std::uintptr_t>(handle));
    if (!driver) return sim::Misuse(simulator, "a callback was invoked on a handle that is not open");
    const auto* callback = std::ranges::find(sim::kCallbacks, callback_id, &sim::Callback::id);
    if (callback == std::end(sim::kCallbacks)) return ENOSYS;
    // Must come before the arguments are read: va_arg on an argument that was not passed is
    // undefined behaviour.
    if (parameter_count != callback->parameter_count) {
        return sim::Misuse(simulator, "a callback was invoked with the wrong number of parameters");
    }

    sim::Parameters parameters{};
    std::va_list arguments;
    va_start(arguments, parameter_count);
    for (std::uint32_t i = 0; i < parameter_count; ++i) parameters.at(i) = va_arg(arguments, void*);
    va_end(arguments);
    return callback->run(simulator, *driver, parameters);
}

int vmk_MgmtUserDestroy(vmk_MgmtUserHandle handle)
{
    sim::Simulator simulator;
    // The handle is a number in the guise of a pointer, so it is converted back and never
    // dereferenced.
    if (simulator.Close(reinterpret_cast<std::uintptr_t>(handle))) return 0;
    return sim::Misuse(simulator, "a handle that is not open was closed");
}
