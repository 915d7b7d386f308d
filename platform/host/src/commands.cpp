#include "commands.h"

#include <limits>
#include <sstream>
#include <utility>

#include "listings.h"
#include "results.h"
#include "values.h"

namespace host {
namespace {

using namespace PI;
using Arguments = std::span<const std::string>;

std::vector<CProperty> PropertiesOf(Plugin& plugin, const CObject& object)
{
    // The plug-in lists a port's properties only with the topology.
    if (object.m_ObjectType == OBJ_SAS_PORT) return object.m_Properties;
    std::vector<CProperty> properties;
    plugin.Send(GET_PROPERTIES, object.m_ID, properties, "cannot read the properties of " + Describe(object));
    return properties;
}

std::vector<COperation> OperationsOf(Plugin& plugin, const CObject& object)
{
    std::vector<COperation> operations;
    plugin.Send(GET_OPERATIONS, object.m_ID, operations, "cannot read the operations of " + Describe(object));
    // An adapter accepts this one without offering it.
    if (object.m_ObjectType == OBJ_SAS_ADAPTER) {
        operations.emplace_back(_OPERATION_DESCRIPTION{.m_OperationID = OP_CLEAR_CONFIGURATION});
    }
    return operations;
}

CProperty NamedProperty(Plugin& plugin, const CObject& object, const std::string& name)
{
    for (const CProperty& property : PropertiesOf(plugin, object)) {
        if (SameName(name, PropertyIDToString(property.m_ID))) return property;
    }
    throw Error(Describe(object) + " has no property " + Quoted(name) + "; see: properties " + ShortID(object));
}

COperation NamedOperation(Plugin& plugin, const CObject& object, const std::string& name)
{
    for (const COperation& operation : OperationsOf(plugin, object)) {
        if (SameName(name, OperationIDToString(operation.m_OperationID))) return operation;
    }
    throw Error(Describe(object) + " has no operation " + Quoted(name) + "; see: operations " + ShortID(object));
}

std::string Title(const Request& request)
{
    return OperationIDToString(request.operation.m_OperationID) + " on " + Describe(request.object);
}

/// Sends OBJECT OPERATION [NAME=VALUE ...] to be checked or executed.
Request Submit(Plugin& plugin, const Topology& topology, Arguments arguments, _COMMAND command, const char* refusal)
{
    const CObject& object = topology.Find(arguments[0]);
    Request request{topology, object, NamedOperation(plugin, object, arguments[1])};
    FillParameters(request, arguments.subspan(2), command);
    plugin.Send(command, object.m_ID, request.operation, Title(request) + refusal);
    return request;
}

void ShowTopology(Plugin& plugin, Arguments, std::ostream& out) { out << TopologyTable(Topology(plugin)); }

void ShowJson(Plugin& plugin, Arguments, std::ostream& out) { out << plugin.Json() << '\n'; }

void ShowProperties(Plugin& plugin, Arguments arguments, std::ostream& out)
{
    out << PropertyTable(PropertiesOf(plugin, Topology(plugin).Find(arguments[0])));
}

void ShowOperations(Plugin& plugin, Arguments arguments, std::ostream& out)
{
    const Topology topology(plugin);
    const CObject& object = topology.Find(arguments[0]);
    const std::vector<COperation> operations = OperationsOf(plugin, object);
    if (operations.empty()) {
        out << Describe(object) << " has no operations.\n";
    } else {
        out << OperationTable(operations);
    }
}

void Set(Plugin& plugin, Arguments arguments, std::ostream& out)
{
    const Topology topology(plugin);
    const CObject& object = topology.Find(arguments[0]);
    CProperty property = NamedProperty(plugin, object, arguments[1]);
    ParseValue(arguments[2], property);

    const std::string change =
        PropertyIDToString(property.m_ID) + " of " + Describe(object) + " to " + ValueText(property);
    plugin.Send(SET_PROPERTY, object.m_ID, property, "cannot set " + change);
    plugin.Refresh();
    out << "Set " << change << ".\n";
}

void Check(Plugin& plugin, Arguments arguments, std::ostream& out)
{
    const Topology topology(plugin);
    out << Title(Submit(plugin, topology, arguments, CHECK_OPERATION, " is not possible")) << " is possible.\n";
}

void Execute(Plugin& plugin, Arguments arguments, std::ostream& out)
{
    const Topology topology(plugin);
    const Request request = Submit(plugin, topology, arguments, EXECUTE_OPERATION, " failed");
    if (ResultPrinter* print = ResultPrinterOf(request.operation.m_OperationID)) return print(out, request);
    plugin.Refresh();
    out << Title(request) << " is done.\n";
}

void ShowEvents(Plugin& plugin, Arguments, std::ostream& out)
{
    plugin.Refresh();
    COperation collection({.m_OperationID = OP_GET_EVENTS});
    plugin.Send(EXECUTE_PLUGIN_OPERATION, 0, collection, "cannot collect the events");
    PrintEvents(out, collection.m_Events);
}

struct Command {
    const char* name;
    const char* arguments;
    std::size_t fewest;
    std::size_t most;
    void (*run)(Plugin&, Arguments, std::ostream&);
    const char* purpose;

    std::string Usage() const { return most == 0 ? name : std::string(name) + " " + arguments; }
};

constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

constexpr Command kCommands[] = {
    {"topology", "", 0, 0, ShowTopology, "every object with its ID (the default)"},
    {"json", "", 0, 0, ShowJson, "the topology as one JSON document"},
    {"properties", "OBJECT", 1, 1, ShowProperties, "an object's properties, and which can be set"},
    {"operations", "OBJECT", 1, 1, ShowOperations, "an object's operations and their parameters"},
    {"set", "OBJECT PROPERTY VALUE", 3, 3, Set, "change a property"},
    {"check", "OBJECT OPERATION [NAME=VALUE ...]", 2, kAny, Check, "ask whether an operation is possible now"},
    {"execute", "OBJECT OPERATION [NAME=VALUE ...]", 2, kAny, Execute, "run an operation, without asking again"},
    {"events", "", 0, 0, ShowEvents, "collect the events that are waiting"},
};

}  // namespace

void RunCommand(Plugin& plugin, const Words& words, std::ostream& out)
{
    const Arguments arguments = Arguments(words).subspan(1);
    for (const Command& command : kCommands) {
        if (words.front() != command.name) continue;
        if (arguments.size() < command.fewest || arguments.size() > command.most)
            throw Error("usage: " + command.Usage());
        return command.run(plugin, arguments, out);
    }
    throw Error("there is no command " + Quoted(words.front()) + "; the commands are " +
                Join(kCommands, ", ", [](const Command& command) { return command.name; }));
}

void RunScript(Plugin& plugin, std::istream& script, std::ostream& out)
{
    const char* separator = "";
    std::string line;
    for (std::size_t number = 1; std::getline(script, line); ++number) {
        try {
            const Words words = SplitLine(line);
            if (words.empty()) continue;
            std::ostringstream answer;
            RunCommand(plugin, words, answer);
            out << std::exchange(separator, "\n") << answer.str() << std::flush;
        } catch (const Error& error) {
            throw Error("line " + std::to_string(number) + ": " + error.what());
        }
    }
}

std::string CommandHelp()
{
    Table table({{"Commands:"}, {""}});
    for (const Command& command : kCommands) table.Add({"  " + command.Usage(), command.purpose});
    table.Add({"  -", "read commands from standard input, one a line"});
    std::ostringstream help;
    help << table;
    return help.str();
}

}  // namespace host
