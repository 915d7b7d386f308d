#pragma once

#include <mutex>

#include "handlers.h"
#include "sim/control.h"

namespace sim {

struct Hold::Gate {
    bool reached = false;
    bool released = false;
};

/// Picks commands out of the traffic.
struct Selector {
    std::optional<std::size_t> controller;
    Code code = kAnyCommand;
    Match match;

    /// Whether this command is chosen. Uses up the match's `skip` and `times`.
    bool Takes(const Command& command);
};

template <class Effect>
struct Rule {
    Selector selector;
    Effect effect;
};

/// What a test has installed: replaced as a whole by the next Install.
struct Scene {
    Machine machine;
    Log log = Log::kOff;
    std::vector<Command> commands;
    std::uint64_t commands_sent = 0;
    std::vector<std::string> objections;

    std::vector<Rule<int>> init_faults;
    std::map<Driver, int> discovery_faults;
    std::vector<Rule<Fault>> faults;
    std::vector<Rule<std::function<void(Bytes&)>>> rewrites;
    std::vector<Rule<std::function<void(Controller&)>>> edits;  ///< Run once a command is answered.
    std::vector<Rule<std::shared_ptr<Hold::Gate>>> holds;
};

/// The process's one machine, locked for the life of this object.
class Simulator {
public:
    Simulator();

    /// The scene; at the first use in a process, the machine that the environment names.
    Scene* operator->();
    void Install(Machine machine, Log log);

    std::uintptr_t Open(Driver driver);
    std::optional<Driver> DriverOf(std::uintptr_t handle) const;
    bool Close(std::uintptr_t handle);
    std::size_t OpenHandles() const;

    /// Logs a command and carries it out, unless a rule says otherwise. Gives up the lock while the command is held.
    Reply Run(const Command& command);
    void Object(const std::string& objection);

    bool WaitUntilReached(const Hold::Gate& gate);
    void Release(Hold::Gate& gate);

private:
    void PassHolds(const Command& command);
    /// The reply of the controller, or of a fault in its place.
    Reply Answer(const Command& command);

    std::unique_lock<std::mutex> lock_;
};

/// The effect of the first rule that takes the command. Every rule counts the command.
template <class Effect>
std::optional<Effect> FirstEffect(std::vector<Rule<Effect>>& rules, const Command& command)
{
    std::optional<Effect> first;
    for (auto& rule : rules) {
        if (rule.selector.Takes(command) && !first) first = rule.effect;
    }
    return first;
}

/// The machine of VMKMGMT_MACHINE or the default one. A bad file is reported and gives a machine without controllers.
Machine MachineFromEnvironment();

}  // namespace sim
