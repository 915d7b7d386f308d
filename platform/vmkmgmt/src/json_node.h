/*
 * Wraps rapidjson values so that a reader can ask for keys by name, get checked and converted
 * values, and fail with the full path of the key at fault. Find hands out a child node under a
 * longer path, while the node it was called on remembers the name. RejectUnknownKeys then refuses
 * the keys that were never asked for, so it must come after all reads and on that same node, not
 * on an earlier copy.
 */
#pragma once

#include <rapidjson/document.h>

#include <limits>
#include <set>

#include "sim/machine_file.h"

namespace sim {

template <class T>
struct Named {
    std::string_view name;
    T value;
};

/// A value of a machine file with the key that leads to it. Whatever is wrong with it throws an error naming that key.
class JsonNode {
public:
    JsonNode(const rapidjson::Value& value, std::string key) : value_(value), key_(std::move(key)) {}

    [[noreturn]] void Reject(const std::string& complaint) const
    {
        throw MachineFileError((key_.empty() ? "the document" : key_) + ": " + complaint);
    }

    std::optional<JsonNode> Find(const std::string& name)
    {
        if (!value_.IsObject()) Reject("must be an object");
        // The name is noted before the lookup, so a key counts as known once it has been asked
        // for, whether or not it is there.
        known_.insert(name);
        const auto member = value_.FindMember(name);
        if (member == value_.MemberEnd()) return std::nullopt;
        return JsonNode(member->value, KeyOf(name));
    }

    JsonNode Required(const std::string& name)
    {
        if (auto member = Find(name)) return *member;
        // This node exists only to put the absent key's path into the message; the value in it is
        // not looked at.
        JsonNode(value_, KeyOf(name)).Reject("is missing");
    }

    /// Leaves `target` as it is when the key is absent.
    template <class T>
    void Read(const std::string& name, T& target)
    {
        if (const auto member = Find(name)) target = member->As<T>();
    }

    template <class T, std::size_t N>
    void Read(const std::string& name, T& target, const Named<T> (&choices)[N])
    {
        if (const auto member = Find(name)) target = member->OneOf(choices);
    }

    /// Calls `read` with each object of a list, if there is one, and rejects the keys that it did not ask for.
    template <class Reader>
    void ForEach(const std::string& name, Reader read)
    {
        const auto list = Find(name);
        for (JsonNode& item : list ? list->Items() : std::vector<JsonNode>{}) {
            try {
                read(item);
            } catch (const std::invalid_argument& error) {
                // An std::invalid_argument from the reader becomes an error that names the item,
                // such as controllers[0].devices[3].
                item.Reject(error.what());
            }
            item.RejectUnknownKeys();
        }
    }

    void RejectUnknownKeys() const
    {
        // GetObject needs an object, which an earlier Find on this node has already made sure of.
        for (const auto& member : value_.GetObject()) {
            const std::string name = member.name.GetString();
            if (!known_.contains(name)) JsonNode(member.value, KeyOf(name)).Reject("is not a known key");
        }
    }

    template <class T>
    T As() const
    {
        // The order of the cases matters: bool is integral as well, and std::string has the
        // value_type and push_back of a list.
        if constexpr (std::is_same_v<T, bool>) {
            if (!value_.IsBool()) Reject("must be true or false");
            return value_.GetBool();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value_.IsString()) Reject("must be a text");
            return value_.GetString();
        } else if constexpr (std::is_enum_v<T>) {
            return T{As<std::underlying_type_t<T>>()};
        } else if constexpr (std::is_integral_v<T>) {
            return InRange<T>(0, std::numeric_limits<T>::max());
        } else {
            T list;
            for (const JsonNode& item : Items()) list.push_back(item.As<typename T::value_type>());
            return list;
        }
    }

    template <class T>
    T InRange(std::uint64_t least, std::uint64_t most) const
    {
        // IsUint64 is false for -1 and for 1.0. The cast below loses nothing as long as `most`
        // fits into T.
        if (!value_.IsUint64() || value_.GetUint64() < least || value_.GetUint64() > most) {
            Reject("must be a whole number from " + std::to_string(least) + " to " + std::to_string(most));
        }
        return static_cast<T>(value_.GetUint64());
    }

    template <class T, std::size_t N>
    T OneOf(const Named<T> (&choices)[N]) const
    {
        std::string names;
        for (const auto& [name, value] : choices) {
            if (name == As<std::string>()) return value;
            names += (names.empty() ? "\"" : ", \"") + std::string(name) + '"';
        }
        Reject("must be one of " + names);
    }

private:
    std::string KeyOf(const std::string& name) const { return key_.empty() ? name : key_ + '.' + name; }

    std::vector<JsonNode> Items() const
    {
        if (!value_.IsArray()) Reject("must be a list");
        std::vector<JsonNode> items;
        // The size before the insertion is the item's index, so the third of "devices" becomes
        // devices[2].
        for (const auto& item : value_.GetArray())
            items.emplace_back(item, key_ + '[' + std::to_string(items.size()) + ']');
        return items;
    }

    // Only a reference, so the rapidjson document must outlive its nodes.
    const rapidjson::Value& value_;
    std::string key_;
    std::set<std::string> known_;
};

}  // namespace sim
