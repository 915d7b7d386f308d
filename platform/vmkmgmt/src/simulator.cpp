#include "simulator.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>

#include "sim/builders.h"
#include "sim/machine_file.h"

namespace sim {
namespace {

constexpr std::chrono::minutes kPatience{1};

std::mutex g_mutex;
std::condition_variable g_gate_moved;
std::optional<Scene> g_scene;
std::map<std::uintptr_t, Driver> g_handles;
std::uintptr_t g_last_handle = 0;

void Complain(const std::string& text) { std::fprintf(stderr, "vmkmgmt: %s\n", text.c_str()); }

template <class T>
bool Fits(const std::optional<T>& wanted, const T& actual)
{
    return !wanted || *wanted == actual;
}

}  // namespace

Machine MachineFromEnvironment()
{
    const char* path = std::getenv("VMKMGMT_MACHINE");
    if (!path || !*path) return DefaultMachine();
    try {
        return ReadMachineFile(path);
    } catch (const MachineFileError& error) {
        Complain(error.what());
        return {};
    }
}

bool Selector::Takes(const Command& command)
{
    if (code != kAnyCommand && code != command.code) return false;
    if (!Fits(controller, command.controller) || !Fits(match.drive, command.drive)) return false;
    if (!Fits(match.index, command.index) || !Fits(match.is_write, command.is_write)) return false;
    if (match.skip > 0) {
        --match.skip;
        return false;
    }
    if (match.times == 0) return false;
    if (match.times != kAlways) --match.times;
    return true;
}

Simulator::Simulator() : lock_(g_mutex) {}

Scene* Simulator::operator->()
{
    if (!g_scene) Install(MachineFromEnvironment(), Log::kOff);
    return &*g_scene;
}

void Simulator::Install(Machine machine, Log log) { g_scene = Scene{.machine = std::move(machine), .log = log}; }

std::uintptr_t Simulator::Open(Driver driver)
{
    g_handles.emplace(++g_last_handle, driver);
    return g_last_handle;
}

std::optional<Driver> Simulator::DriverOf(std::uintptr_t handle) const
{
    const auto found = g_handles.find(handle);
    if (found == g_handles.end()) return std::nullopt;
    return found->second;
}

bool Simulator::Close(std::uintptr_t handle) { return g_handles.erase(handle) != 0; }

std::size_t Simulator::OpenHandles() const { return g_handles.size(); }

Reply Simulator::Run(const Command& command)
{
    auto& self = *this;
    ++self->commands_sent;
    if (self->log == Log::kOn) self->commands.push_back(command);

    PassHolds(command);
    // Another machine may have been installed while the command was held.
    if (command.controller >= self->machine.controllers.size()) return DriverFailure();
    Reply reply = Answer(command);
    for (auto& rule : self->edits) {
        if (rule.selector.Takes(command)) rule.effect(self->machine.controllers[command.controller]);
    }
    return reply;
}

Reply Simulator::Answer(const Command& command)
{
    auto& self = *this;
    if (auto fault = FirstEffect(self->faults, command)) return *fault;

    Reply reply = Dispatch(self->machine.controllers[command.controller], command);
    if (!reply.objection.empty()) Object(reply.objection);
    for (auto& rule : self->rewrites) {
        if (rule.selector.Takes(command)) rule.effect(reply.data);
    }
    return reply;
}

void Simulator::Object(const std::string& objection)
{
    Complain(objection);
    (*this)->objections.push_back(objection);
}

void Simulator::PassHolds(const Command& command)
{
    for (auto& rule : (*this)->holds) {
        if (rule.effect->reached || rule.effect->released || !rule.selector.Takes(command)) continue;
        const auto gate = rule.effect;
        gate->reached = true;
        g_gate_moved.notify_all();
        g_gate_moved.wait(lock_, [&] { return gate->released; });
        return;
    }
}

bool Simulator::WaitUntilReached(const Hold::Gate& gate)
{
    return g_gate_moved.wait_for(lock_, kPatience, [&] { return gate.reached; });
}

void Simulator::Release(Hold::Gate& gate)
{
    gate.released = true;
    g_gate_moved.notify_all();
}

}  // namespace sim
