// How a test drives and watches the simulated machine. Every call is safe beside commands from other threads.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "sim/command.h"
#include "sim/machine.h"

#pragma GCC visibility push(default)
namespace sim {

/// Whether the commands are kept for Traffic::Commands. They are always counted.
enum class Log : bool { kOff, kOn };

/// Replaces the machine and forgets all commands, faults, holds and objections.
void Install(Machine machine, Log log = Log::kOn);
/// The same with the machine that a process starts with: the file named by VMKMGMT_MACHINE, or DefaultMachine().
void InstallFromEnvironment(Log log = Log::kOn);

/// Management handles that were opened and not closed.
std::size_t OpenHandles();
/// Hands over, and forgets, what the machine has objected to: writes that would destroy data, misuse of the library.
std::vector<std::string> TakeObjections();

inline constexpr unsigned kAlways = std::numeric_limits<unsigned>::max();

/// Narrows a choice of commands. Of those that fit, `skip` pass untouched and the next `times` are chosen.
struct Match {
    std::optional<std::uint16_t> drive;
    std::optional<std::uint32_t> index;
    std::optional<bool> is_write;
    unsigned skip = 0;
    unsigned times = kAlways;
};

/// How a command fails. It is not carried out. The first of the three results that is not 0 counts.
struct Fault {
    int invoke_result = 0;
    std::int32_t driver_status = 0;
    std::uint8_t scsi_status = kScsiGood;
    std::uint16_t command_status = 0;
    Bytes sense;
};

inline Fault InvokeFailure(int result = 5) { return {.invoke_result = result}; }
inline Fault DriverFailure(std::int32_t status = 5) { return {.driver_status = status}; }
/// By default: hardware error, internal target failure.
inline Fault CheckCondition(Bytes sense = FixedSense(0x04, 0x44))
{
    return {.scsi_status = kScsiCheckCondition, .command_status = 1, .sense = std::move(sense)};
}
/// Reports success and transfers nothing.
inline Fault NoData() { return {}; }

/// Makes vmk_MgmtUserInit give `result`. Only the `skip` and `times` of the match count.
void FailInit(Match match = {}, int result = 5);
/// Makes a driver refuse its discovery callback.
void FailDiscovery(Driver driver, int result = 5);

/// Keeps one command waiting, before it is carried out, until Release or the end of the scope. Others pass meanwhile.
class Hold {
public:
    struct Gate;
    explicit Hold(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { Release(); }

    /// Waits until the command has arrived. False when none has within a minute.
    [[nodiscard]] bool WaitUntilReached() const;
    void Release();

private:
    std::shared_ptr<Gate> gate_;
};

/// The commands of every controller: their log, and ways to disturb them.
class Traffic {
public:
    Traffic() = default;

    std::vector<Command> Commands(Code code = kAnyCommand, const Match& match = {}) const;
    std::vector<Command> Writes() const { return Commands(kAnyCommand, {.is_write = true}); }
    std::size_t Count(Code code = kAnyCommand, const Match& match = {}) const;
    /// Empties the log, and starts CommandsSent again at 0.
    void ClearLog() const;

    void Fail(Code code, const Match& match = {}, Fault fault = CheckCondition()) const;
    /// Fails the n-th command from now, counted from 1.
    void FailNth(unsigned n, Fault fault = CheckCondition()) const;
    /// Replaces bytes of replies. A reply that is too short grows.
    void Overwrite(Code code, std::size_t offset, Bytes bytes, const Match& match = {}) const;
    /// Lets a function edit the data of replies. It runs under the machine's lock and must not call into this header.
    void Rewrite(Code code, std::function<void(Bytes&)> edit, const Match& match = {}) const;
    /// Lets a function change the controller once a command has been answered, carried out or failed: another program
    /// at work between two commands. It runs under the machine's lock and must not call into this header. No event is
    /// logged.
    void After(Code code, std::function<void(Controller&)> edit, const Match& match = {}) const;
    [[nodiscard]] Hold HoldNext(Code code, const Match& match = {}) const;
    /// Ends what Fail, Overwrite, Rewrite and After began.
    void Heal() const;

protected:
    explicit Traffic(std::size_t controller) : controller_(controller) {}

    std::optional<std::size_t> controller_;
};

/// Commands that reached any controller, logged or not.
std::uint64_t CommandsSent();

/// One controller, by its position in Machine::controllers: its traffic and its state.
class Remote : public Traffic {
public:
    explicit Remote(std::size_t position) : Traffic(position) {}

    /// Changes the state under the machine's lock; `edit` must not call into this header. No event is logged.
    void Edit(const std::function<void(Controller&)>& edit) const;
    /// Calls a function of sim/incidents.h or sim/builders.h on the controller: `Do(sim::FailDrive, 3)`.
    template <class Result, class... Parameters>
    void Do(Result (*change)(Controller&, Parameters...), std::type_identity_t<Parameters>... arguments) const
    {
        Edit([&](Controller& controller) { change(controller, arguments...); });
    }

    Controller State() const;
    std::map<std::uint16_t, LogicalDrive> LogicalDrives() const { return State().logical_drives; }
};

}  // namespace sim
#pragma GCC visibility pop
