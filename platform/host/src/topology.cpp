/*
 * Keeps one snapshot of the plug-in's objects and finds objects in it by word, ID, number or
 * family tie. The constructor fetches the list, indexes it by ID and then adjusts the links
 * between parents and children; the lookups after that only read. The index and the pointers
 * handed out refer to elements of m_Objects, so that list must not grow once it is indexed, and no
 * result may outlive the Topology.
 */
#include "topology.h"

#include "values.h"

namespace host {
namespace {

using namespace PI;

constexpr ObjectID kShortIDMask = 0x0000FFFFFFFFFFFF;

bool Answers(const CObject& object, const std::string& word)
{
    // A word that reads as a number is not tried as a name. The ID 0x0003000000000005 answers to 5
    // as well as to its whole value.
    if (const auto id = ToNumber(word)) return *id == object.m_ID || *id == (object.m_ID & kShortIDMask);
    // TextOf gives the empty text for an object without a name, so an empty word would otherwise
    // match all of those.
    return !word.empty() && TextOf(object, PROP_NAME) == word;
}

}  // namespace

std::string ShortID(const CObject& object) { return std::to_string(object.m_ID & kShortIDMask); }

std::string TextOf(const CObject& object, _PROPERTY_ID id)
{
    const CProperty* property = FindProperty(object.m_Properties, id);
    return property ? ValueText(*property) : "";
}

std::optional<std::uint64_t> NumberOf(const CObject& object, _PROPERTY_ID id)
{
    const CProperty* property = FindProperty(object.m_Properties, id);
    if (!property) return std::nullopt;
    // The type is not checked here, so callers must ask for a property that keeps its value in
    // m_Long.
    return property->m_ValueData.m_Long.m_Value;
}

std::int32_t ChoiceOf(const CObject& object, _PROPERTY_ID id)
{
    const CProperty* property = FindProperty(object.m_Properties, id);
    return property ? property->m_ValueData.m_Choice.m_Value : VAL_NULL;
}

std::string Describe(const CObject& object)
{
    return Quoted(TextOf(object, PROP_NAME)) + " (ID " + ShortID(object) + ")";
}

Topology::Topology(Plugin& plugin)
{
    plugin.Send(GET_TOPOLOGY, 0, m_Objects, "cannot read the topology");
    for (CObject& object : m_Objects) m_ByID.emplace(object.m_ID, &object);
    // This needs a second pass, because AdoptLooseDrives looks up drives by ID and they may come
    // after their adapter in the list.
    for (CObject& object : m_Objects) {
        // The plug-in links its own object with an adapter only from that adapter's first rescan on.
        if (object.m_ObjectType == OBJ_PLUGIN) object.m_ChildIDs.clear();
        if (object.m_ObjectType != OBJ_SAS_ADAPTER) continue;
        // RootOf climbs until an object has no parent, so clearing these makes the adapter the
        // root of its drives and arrays.
        object.m_ParentIDs.clear();
        AdoptLooseDrives(object);
    }
}

/// A drive without a port, such as a missing one, has no parent. Only its adapter's level information names it.
void Topology::AdoptLooseDrives(CObject& adapter)
{
    for (const COperation& operation : adapter.m_Operations) {
        for (const CDrive& listed : operation.m_Drives) {
            CObject& drive = *m_ByID.at(listed.m_ObjectID);
            // A drive adopted a moment ago has a parent by now, so one that several operations
            // list is added only once.
            if (!drive.m_ParentIDs.empty()) continue;
            drive.m_ParentIDs.push_back(adapter.m_ID);
            adapter.m_ChildIDs.push_back(drive.m_ID);
        }
    }
}

const CObject& Topology::Find(const std::string& word) const
{
    Objects found;
    for (const CObject& object : m_Objects) {
        if (Answers(object, word)) found.push_back(&object);
    }
    if (found.empty()) throw Error("there is no object " + Quoted(word) + "; topology lists their IDs and names");
    if (found.size() > 1) {
        throw Error("several objects are named " + Quoted(word) + "; use one of the IDs " +
                    Join(found, ", ", [](const CObject* object) { return ShortID(*object); }));
    }
    return *found.front();
}

Objects Topology::Roots() const
{
    Objects roots;
    for (const CObject& object : m_Objects) {
        if (object.m_ParentIDs.empty()) roots.push_back(&object);
    }
    return roots;
}

Objects Topology::Children(const CObject& parent) const
{
    Objects children;
    for (const ObjectID id : parent.m_ChildIDs) children.push_back(&At(id));
    return children;
}

const CObject& Topology::RootOf(const CObject& object) const
{
    // Climbs by the first parent only, and ends only if the links form no circle.
    return object.m_ParentIDs.empty() ? object : RootOf(At(object.m_ParentIDs.front()));
}

const CObject* Topology::Drive(const CObject& neighbour, std::uint64_t number) const
{
    return Numbered(RootOf(neighbour), OBJ_PHYSICAL_DRIVE, PROP_DEVICE_NUMBER, number);
}

const CObject* Topology::Array(const CObject& neighbour, std::uint64_t number) const
{
    return Numbered(RootOf(neighbour), OBJ_ARRAY, PROP_ARRAY_NUMBER, number);
}

const CObject* Topology::Numbered(const CObject& parent, _OBJECT_TYPE type, _PROPERTY_ID key,
                                  std::uint64_t number) const
{
    const Objects children = Children(parent);
    // All direct children are tested before the search goes deeper. An object without the key
    // gives an empty optional, which equals no number.
    for (const CObject* child : children) {
        if (child->m_ObjectType == type && NumberOf(*child, key) == number) return child;
    }
    for (const CObject* child : children) {
        if (const CObject* found = Numbered(*child, type, key, number)) return found;
    }
    return nullptr;
}

}  // namespace host
