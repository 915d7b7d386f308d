/*
 * Gives a program control over the simulated machine: it installs one, injects faults, inspects
 * the traffic and edits controllers. The functions reach the common state through short-lived
 * Simulator objects. Most Traffic methods pair a selector with a fault, an edit or a gate and
 * append it to a list there, so a rule takes effect on later commands; Heal takes rules out again.
 * Commands and ClearLog instead work on the log of commands already sent.
 */
#include "sim/control.h"

#include <algorithm>
#include <utility>

#include "simulator.h"

namespace sim {

void Install(Machine machine, Log log) { Simulator().Install(std::move(machine), log); }

void InstallFromEnvironment(Log log) { Install(MachineFromEnvironment(), log); }

std::size_t OpenHandles() { return Simulator().OpenHandles(); }

// Reads and empties the list in one step, so each objection is returned once.
std::vector<std::string> TakeObjections() { return std::exchange(Simulator()->objections, {}); }

std::uint64_t CommandsSent() { return Simulator()->commands_sent; }

void FailInit(Match match, int result)
{
    // Only the skip and times counts of the match are carried over.
    Simulator()->init_faults.push_back({{.match = {.skip = match.skip, .times = match.times}}, result});
}

void FailDiscovery(Driver driver, int result) { Simulator()->discovery_faults[driver] = result; }

bool Hold::WaitUntilReached() const { return Simulator().WaitUntilReached(*gate_); }

void Hold::Release() { Simulator().Release(*gate_); }

std::vector<Command> Traffic::Commands(Code code, const Match& match) const
{
    // A new selector for each call makes skip and times count from the start of the log, whatever
    // earlier queries did.
    Selector selector{controller_, code, match};
    std::vector<Command> chosen;
    Simulator simulator;
    for (const Command& command : simulator->commands) {
        if (selector.Takes(command)) chosen.push_back(command);
    }
    return chosen;
}

std::size_t Traffic::Count(Code code, const Match& match) const { return Commands(code, match).size(); }

void Traffic::ClearLog() const
{
    Selector mine{controller_};
    Simulator simulator;
    std::erase_if(simulator->commands, [&](const Command& command) { return mine.Takes(command); });
    // The counter goes back to zero for all controllers, even though only this object's commands
    // leave the log.
    simulator->commands_sent = 0;
}

void Traffic::Fail(Code code, const Match& match, Fault fault) const
{
    Simulator()->faults.push_back({{controller_, code, match}, std::move(fault)});
}

void Traffic::FailNth(unsigned n, Fault fault) const
{
    // n counts from 1: for the third command, two are skipped and one fails.
    Fail(kAnyCommand, {.skip = n - 1, .times = 1}, std::move(fault));
}

void Traffic::Overwrite(Code code, std::size_t offset, Bytes bytes, const Match& match) const
{
    const auto overwrite = [offset, bytes = std::move(bytes)](Bytes& data) {
        // Grows a short buffer but does not shrink a long one: four bytes at offset 10 need at
        // least 14.
        data.resize(std::max(data.size(), offset + bytes.size()));
        std::ranges::copy(bytes, data.data() + offset);
    };
    Rewrite(code, overwrite, match);
}

void Traffic::Rewrite(Code code, std::function<void(Bytes&)> edit, const Match& match) const
{
    Simulator()->rewrites.push_back({{controller_, code, match}, std::move(edit)});
}

void Traffic::After(Code code, std::function<void(Controller&)> edit, const Match& match) const
{
    Simulator()->edits.push_back({{controller_, code, match}, std::move(edit)});
}

Hold Traffic::HoldNext(Code code, const Match& match) const
{
    // The rule and the returned Hold share the gate, so it lives until both have let go of it.
    auto gate = std::make_shared<Hold::Gate>();
    Simulator()->holds.push_back({{controller_, code, match}, gate});
    return Hold(std::move(gate));
}

void Traffic::Heal() const
{
    // Without a controller, all rules match. With one, rules made for any controller stay in
    // place. Holds are not touched either way.
    const auto is_mine = [&](const auto& rule) { return !controller_ || rule.selector.controller == controller_; };
    Simulator simulator;
    std::erase_if(simulator->faults, is_mine);
    std::erase_if(simulator->rewrites, is_mine);
    std::erase_if(simulator->edits, is_mine);
    // Init and discovery faults belong to no controller, so they are cleared only when healing
    // everything.
    if (controller_) return;
    simulator->init_faults.clear();
    simulator->discovery_faults.clear();
}

void Remote::Edit(const std::function<void(Controller&)>& edit) const
{
    edit(Simulator()->machine.controllers.at(*controller_));
}

// Returns a copy, so later changes to the machine do not show in it; use Edit to change the
// machine.
Controller Remote::State() const { return Simulator()->machine.controllers.at(*controller_); }

}  // namespace sim
