#include "listings.h"

#include <map>

#include "parameters.h"
#include "pi/plugin_helper.h"
#include "values.h"

namespace host {
namespace {

using namespace PI;

Table ObjectColumns()
{
    return Table({{"ID", Table::kRight}, {"NAME"}, {"KIND"}, {"STATUS"}, {"SIZE", Table::kRight}, {"ARRAY"}});
}

std::string KindOf(const CObject& object)
{
    switch (object.m_ObjectType) {
        case OBJ_PHYSICAL_DRIVE: return TextOf(object, PROP_TYPE) + " " + TextOf(object, PROP_MEDIA_TYPE);
        case OBJ_LOGICAL_DRIVE: return TextOf(object, PROP_RAID_LEVEL);
        default: return CatalogText(object.m_ObjectType);
    }
}

std::string StatusOf(const CObject& object)
{
    std::string status = TextOf(object, PROP_STATUS);
    for (const _PROPERTY_ID id : {PROP_REBUILD_PROGRESS, PROP_MIGRATION_PROGRESS, PROP_INITIALIZATION_PROGRESS}) {
        const std::string progress = TextOf(object, id);
        if (!progress.empty()) status += " (" + TextOf(object, PROP_ACTIVITY) + ", " + progress + " %)";
    }
    return status;
}

std::string SizeOf(const CObject& object)
{
    const auto megabytes = NumberOf(object, PROP_PHYSICAL_SIZE);
    return megabytes ? SizeText(*megabytes) : "";
}

/// The array that a drive or a logical drive lies in, or those that a spare guards.
std::string ArraysOf(const Topology& topology, const CObject& object)
{
    if (object.m_ObjectType == OBJ_ARRAY) return {};
    const auto name = [&](std::uint64_t number) {
        const CObject* array = topology.Array(object, number);
        return array ? TextOf(*array, PROP_NAME) : std::to_string(number);
    };
    if (const CProperty* guarded = FindProperty(object.m_Properties, PROP_GUARDED_ARRAYS)) {
        return Join(guarded->m_ValueData.m_MultiLong.m_Values, ", ", name);
    }
    const auto number = NumberOf(object, PROP_ARRAY_NUMBER);
    return number ? name(*number) : "";
}

Words ObjectRow(const Topology& topology, const CObject& object, const std::string& branch = "")
{
    return {ShortID(object), branch + TextOf(object, PROP_NAME), KindOf(object), StatusOf(object),
            SizeOf(object),  ArraysOf(topology, object)};
}

void AddChildren(Table& table, const Topology& topology, const CObject& parent, const std::string& indent)
{
    const Objects children = topology.Children(parent);
    for (const CObject* child : children) {
        const bool last = child == children.back();
        table.Add(ObjectRow(topology, *child, indent + (last ? "└─ " : "├─ ")));
        AddChildren(table, topology, *child, indent + (last ? "   " : "│  "));
    }
}

}  // namespace

Table TopologyTable(const Topology& topology)
{
    Table table = ObjectColumns();
    for (const CObject* root : topology.Roots()) {
        table.Add(ObjectRow(topology, *root));
        AddChildren(table, topology, *root, "");
    }
    return table;
}

Table ObjectTable(const Topology& topology, const Objects& objects)
{
    Table table = ObjectColumns();
    for (const CObject* object : objects) table.Add(ObjectRow(topology, *object));
    return table;
}

Table PropertyTable(const std::vector<CProperty>& properties)
{
    Table table({{"PROPERTY"}, {"MEANING"}, {"VALUE"}, {"CAN BE SET TO"}});
    for (const CProperty& property : properties) {
        table.Add({PropertyIDToString(property.m_ID), CatalogText(property.m_ID), ValueText(property),
                   AcceptedValues(property)});
    }
    return table;
}

Table OperationTable(const std::vector<COperation>& operations)
{
    Table table({{"OPERATION"}, {"MEANING"}, {"PARAMETERS"}});
    for (const COperation& operation : operations) {
        const _OPERATION_ID id = operation.m_OperationID;
        const Words parameters = ParameterForms(id);
        table.Add({OperationIDToString(id), CatalogText(id), parameters.empty() ? "" : parameters.front()});
        for (std::size_t next = 1; next < parameters.size(); ++next) table.Add({"", "", parameters[next]});
    }
    return table;
}

Table EventTable(std::vector<CEvent> events)
{
    Table table({{"TIME"}, {"SEVERITY"}, {"EVENT"}});
    for (CEvent& event : events) {
        const auto texts = CPluginHelper::StringifyEventMessage(event);
        std::map<std::string, std::string> message(texts.begin(), texts.end());
        table.Add({message["Datetime"], message["Severity"], message["Description"]});
    }
    return table;
}

}  // namespace host
