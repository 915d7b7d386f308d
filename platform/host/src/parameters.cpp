#include "parameters.h"

#include <algorithm>
#include <map>

#include "values.h"

namespace host {
namespace {

using namespace PI;
using Value = const std::string&;

constexpr std::int32_t kLevels[] = {VAL_RAID0,  VAL_RAID1,  VAL_RAID5,        VAL_RAID6,        VAL_RAID10,
                                    VAL_RAID50, VAL_RAID60, VAL_RAID1_TRIPLE, VAL_RAID10_TRIPLE};
constexpr std::int32_t kStripSizes[] = {VAL_16K, VAL_32K, VAL_64K, VAL_128K, VAL_256K, VAL_512K, VAL_1M};
constexpr std::int32_t kParityInitializations[] = {VAL_DEFAULT, VAL_RAPID};
constexpr std::int32_t kSwitch[] = {VAL_ENABLED, VAL_DISABLED};
constexpr std::int32_t kSpareTypes[] = {VAL_DEDICATED, VAL_AUTOREPLACE};
constexpr _UNITS kSizeUnits[] = {UNITS_KILOBYTE, UNITS_MEGABYTE, UNITS_GIGABYTE, UNITS_BLOCK};

constexpr std::int64_t kNoArray = -1;

/// Takes the place of a property with the same id.
template <class... Arguments>
void Put(std::vector<CProperty>& properties, _PROPERTY_ID id, const Arguments&... value)
{
    const auto found = std::ranges::find(properties, id, &CProperty::m_ID);
    (found == properties.end() ? properties.emplace_back(id, true) : *found).SetValue(value...);
}

void PutChoice(std::vector<CProperty>& properties, _PROPERTY_ID id, Value value, std::span<const std::int32_t> choices)
{
    Put(properties, id, ParseChoice(value, choices), std::vector(choices.begin(), choices.end()));
}

/// Drives and arrays travel by their numbers, which on another adapter would mean something else.
const CObject& Neighbour(const Request& request, Value word, _OBJECT_TYPE type)
{
    const CObject& found = request.topology.Find(word);
    const CObject& adapter = request.topology.RootOf(request.object);
    if (found.m_ObjectType != type) throw Error(Describe(found) + " is not of the kind " + Quoted(CatalogText(type)));
    if (&request.topology.RootOf(found) != &adapter) throw Error(Describe(found) + " is not on " + Describe(adapter));
    return found;
}

Objects Drives(const Request& request, Value list)
{
    Objects drives;
    for (const std::string& word : SplitList(list)) {
        const CObject* drive = &Neighbour(request, word, OBJ_PHYSICAL_DRIVE);
        if (std::ranges::count(drives, drive) != 0) throw Error(Describe(*drive) + " is named twice");
        drives.push_back(drive);
    }
    return drives;
}

// A logical drive to create, or to migrate to

CLogicalDrive& Wanted(Request& request) { return request.operation.m_LogicalDrives.front(); }

void SetMembers(Request& request, Value value)
{
    CContainer& container = Wanted(request).m_Containers.emplace_back();
    for (const CObject* drive : Drives(request, value)) container.m_Drives.emplace_back().m_ObjectID = drive->m_ID;
}

void SetLevel(Request& request, Value value) { Wanted(request).m_RaidLevel = ParseChoice(value, kLevels); }
void SetStripSize(Request& request, Value value) { Wanted(request).m_StripeSize = ParseChoice(value, kStripSizes); }
void SetSpan(Request& request, Value value) { Wanted(request).m_SpanSize = ParseNumber(value); }
void SetName(Request& request, Value value) { Put(Wanted(request).m_Properties, PROP_NAME, value); }

void SetParityInitialization(Request& request, Value value)
{
    PutChoice(Wanted(request).m_Properties, PROP_PARITY_INITIALIZATION_TYPE, value, kParityInitializations);
}

void SetOverProvisioning(Request& request, Value value)
{
    PutChoice(Wanted(request).m_Properties, PROP_SSD_OPO, value, kSwitch);
}

void SetSize(Request& request, Value value)
{
    const std::size_t digits = std::min(value.find_first_not_of("0123456789"), value.size());
    const auto size = ToNumber(value.substr(0, digits));
    const auto unit = std::ranges::find_if(
        kSizeUnits, [&](_UNITS each) { return SameName(value.substr(digits), CatalogText(each)); });
    // The plug-in would take 0 for all the room there is.
    if (size.value_or(0) == 0 || unit == std::end(kSizeUnits)) {
        throw Error(Quoted(value) + " is not a whole number above 0 followed by one of " +
                    Join(kSizeUnits, "|", CatalogText));
    }
    Wanted(request).m_Size = *size;
    Wanted(request).m_Units = *unit;
}

// Parameters that travel as properties

void SetDriveNumbers(Request& request, Value value)
{
    std::vector<std::uint64_t> numbers;
    for (const CObject* drive : Drives(request, value)) numbers.push_back(NumberOf(*drive, PROP_DEVICE_NUMBER).value());
    Put(request.operation.m_Properties, PROP_MULTI_LONG_PARAM, numbers);
}

void SetArrayNumber(Request& request, Value value)
{
    const std::uint64_t number = NumberOf(Neighbour(request, value, OBJ_ARRAY), PROP_ARRAY_NUMBER).value();
    Put(request.operation.m_Properties, PROP_SIGNED_LONG_PARAM, static_cast<std::int64_t>(number));
}

template <void (*SetTarget)(Request&, Value)>
void MeasureOn(Request& request, Value value)
{
    SetTarget(request, value);
    Put(request.operation.m_Properties, PROP_BOOLEAN_PARAM, true);
}

void SetSpareType(Request& request, Value value)
{
    PutChoice(request.operation.m_Properties, PROP_CHOICE_PARAM, value, kSpareTypes);
}

/// Also proposes the array's own type of spare.
void SetGuardedArray(Request& request, Value value)
{
    const CObject& array = Neighbour(request, value, OBJ_ARRAY);
    Put(request.operation.m_Properties, PROP_LONG_PARAM, NumberOf(array, PROP_ARRAY_NUMBER).value());
    Put(request.operation.m_Properties, PROP_CHOICE_PARAM, ChoiceOf(array, PROP_ARRAY_SPARE_TYPE),
        std::vector(std::begin(kSpareTypes), std::end(kSpareTypes)));
}

enum Need { kOptional, kRequired };

struct Parameter {
    _OPERATION_ID operation;
    const char* name;
    const char* form;
    void (*set)(Request&, Value);
    Need need = kOptional;
};

/// An operation's parameters are applied in this order.
constexpr Parameter kParameters[] = {
    {OP_CREATE_LOGICAL_DRIVE, "drives", "DISK,...", SetMembers, kRequired},
    {OP_CREATE_LOGICAL_DRIVE, "level", "RAID0|RAID1|RAID5|...", SetLevel, kRequired},
    {OP_CREATE_LOGICAL_DRIVE, "name", "TEXT", SetName},
    {OP_CREATE_LOGICAL_DRIVE, "size", "NUMBER{KB|MB|GB|blocks}", SetSize},
    {OP_CREATE_LOGICAL_DRIVE, "strip", "16K|32K|...|1M", SetStripSize},
    {OP_CREATE_LOGICAL_DRIVE, "span", "DISKS-PER-PARITY-GROUP", SetSpan},
    {OP_CREATE_LOGICAL_DRIVE, "parity-init", "DEFAULT|RAPID", SetParityInitialization},
    {OP_CREATE_LOGICAL_DRIVE, "ssd-opo", "ENABLED|DISABLED", SetOverProvisioning},
    {OP_GET_RAID_LEVEL_INFORMATION, "drives", "DISK,...", MeasureOn<SetDriveNumbers>},
    {OP_GET_RAID_LEVEL_INFORMATION, "array", "ARRAY", MeasureOn<SetArrayNumber>},
    {OP_MIGRATE_LOGICAL_DRIVE, "level", "RAID0|RAID1|RAID5|...", SetLevel},
    {OP_MIGRATE_LOGICAL_DRIVE, "strip", "16K|32K|...|1M", SetStripSize},
    {OP_HEAL_ARRAY, "drives", "DISK,...", SetDriveNumbers, kRequired},
    {OP_ADD_DISK, "drives", "DISK,...", SetDriveNumbers, kRequired},
    {OP_REMOVE_DISK, "drives", "DISK,...", SetDriveNumbers, kRequired},
    {OP_CREATE_ARRAY_HOTSPARE, "array", "ARRAY", SetGuardedArray, kRequired},
    {OP_CREATE_ARRAY_HOTSPARE, "type", "DEDICATED|AUTOREPLACE", SetSpareType},
    {OP_DELETE_ARRAY_HOTSPARE, "array", "ARRAY", SetArrayNumber},
};

void SetDefaults(Request& request)
{
    COperation& operation = request.operation;
    switch (operation.m_OperationID) {
        case OP_CREATE_LOGICAL_DRIVE: operation.m_LogicalDrives.emplace_back().m_StripeSize = VAL_256K; break;
        case OP_MIGRATE_LOGICAL_DRIVE:
            operation.m_LogicalDrives.emplace_back().m_RaidLevel = ChoiceOf(request.object, PROP_RAID_LEVEL);
            Wanted(request).m_StripeSize = ChoiceOf(request.object, PROP_STRIPESIZE);
            break;
        // As they are offered, these two name the first array.
        case OP_GET_RAID_LEVEL_INFORMATION:
        case OP_DELETE_ARRAY_HOTSPARE: Put(operation.m_Properties, PROP_SIGNED_LONG_PARAM, kNoArray); break;
        default: break;
    }
}

std::string FormOf(const Parameter& parameter) { return std::string(parameter.name) + "=" + parameter.form; }

const Parameter& FindParameter(_OPERATION_ID operation, const std::string& name)
{
    for (const Parameter& parameter : kParameters) {
        if (parameter.operation == operation && SameName(name, parameter.name)) return parameter;
    }
    const Words forms = ParameterForms(operation);
    throw Error(OperationIDToString(operation) + " has no parameter " + Quoted(name) + "; it takes " +
                (forms.empty() ? "none" : Join(forms, " ")));
}

std::map<const Parameter*, std::string> ParseArguments(_OPERATION_ID operation, std::span<const std::string> arguments)
{
    std::map<const Parameter*, std::string> values;
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) throw Error(Quoted(argument) + " is not of the form NAME=VALUE");
        const Parameter& parameter = FindParameter(operation, argument.substr(0, equals));
        const bool first = values.emplace(&parameter, argument.substr(equals + 1)).second;
        if (!first) throw Error(Quoted(parameter.name) + " is given twice");
    }
    return values;
}

}  // namespace

Words ParameterForms(_OPERATION_ID operation)
{
    Words forms;
    for (const Parameter& parameter : kParameters) {
        if (parameter.operation != operation) continue;
        forms.push_back(parameter.need == kRequired ? FormOf(parameter) : "[" + FormOf(parameter) + "]");
    }
    return forms;
}

void FillParameters(Request& request, std::span<const std::string> arguments, _COMMAND command)
{
    const _OPERATION_ID operation = request.operation.m_OperationID;
    const auto values = ParseArguments(operation, arguments);
    SetDefaults(request);
    for (const Parameter& parameter : kParameters) {
        if (values.contains(&parameter)) {
            parameter.set(request, values.at(&parameter));
        } else if (parameter.operation == operation && parameter.need == kRequired && command == EXECUTE_OPERATION) {
            throw Error(OperationIDToString(operation) + " needs " + FormOf(parameter));
        }
    }
}

}  // namespace host
