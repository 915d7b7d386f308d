#pragma once

#include <unordered_map>

#include "pi/object.h"
#include "plugin.h"
#include "text.h"

namespace host {

using Objects = std::vector<const PI::CObject*>;

/// The identifier as the user sees it: without the plug-in's number in its top 16 bits.
std::string ShortID(const PI::CObject& object);
/// The value of a property as text, or the empty text.
std::string TextOf(const PI::CObject& object, PI::_PROPERTY_ID id);
/// The value of a numeric property.
std::optional<std::uint64_t> NumberOf(const PI::CObject& object, PI::_PROPERTY_ID id);
/// The value of a choice, or VAL_NULL.
std::int32_t ChoiceOf(const PI::CObject& object, PI::_PROPERTY_ID id);
/// For messages: the name and the identifier.
std::string Describe(const PI::CObject& object);

/// The objects as the plug-in reports them at one moment.
class Topology {
public:
    explicit Topology(Plugin& plugin);
    Topology(const Topology&) = delete;
    Topology& operator=(const Topology&) = delete;

    /// The object that the user means: a number is always an identifier, short or whole, and any other word a name
    /// that no other object has.
    const PI::CObject& Find(const std::string& word) const;
    const PI::CObject& At(ObjectID id) const { return *m_ByID.at(id); }

    /// The plug-in's object, the adapters, and whatever belongs to none.
    Objects Roots() const;
    Objects Children(const PI::CObject& parent) const;
    /// The adapter that the object is or belongs to.
    const PI::CObject& RootOf(const PI::CObject& object) const;

    /// The drive or array that has this number on the adapter of `neighbour`, or null.
    const PI::CObject* Drive(const PI::CObject& neighbour, std::uint64_t number) const;
    const PI::CObject* Array(const PI::CObject& neighbour, std::uint64_t number) const;

private:
    void AdoptLooseDrives(PI::CObject& adapter);
    const PI::CObject* Numbered(const PI::CObject& parent, PI::_OBJECT_TYPE type, PI::_PROPERTY_ID key,
                                std::uint64_t number) const;

    std::vector<PI::CObject> m_Objects;
    std::unordered_map<ObjectID, PI::CObject*> m_ByID;
};

}  // namespace host
