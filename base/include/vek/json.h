#pragma once

#include <rapidjson/document.h>

#include <string>
#include <type_traits>

#include "vek/export.h"

/// Adds members to JSON objects and elements to JSON arrays; the caller sees to the target's kind.
/// Names and texts are copied up to their first NUL. A name that is present already is added a second time.
namespace VEK::Json {

using Allocator = rapidjson::CrtAllocator;
using Value = rapidjson::GenericValue<rapidjson::UTF8<char>, Allocator>;

/// Moves the value in, and leaves it null.
VEK_API void addValueToJson(Value& object, const std::string& name, Value& value, Allocator& allocator);
VEK_API void addValueToJson(Value& object, const std::string& name, const std::string& value, Allocator& allocator);
/// A null pointer is traced and adds nothing.
VEK_API void addValueToJson(Value& object, const std::string& name, const char* value, Allocator& allocator);

/// An `unsigned char` counts as a number.
template <typename T>
requires std::is_arithmetic_v<T>
void addValueToJson(Value& object, const std::string& name, T value, Allocator& allocator)
{
    Value number(value);
    addValueToJson(object, name, number, allocator);
}

/// Moves the value in, and leaves it null.
VEK_API void addMemberToJsonArray(Value& array, Value& value, Allocator& allocator);
VEK_API void addMemberToJsonArray(Value& array, const std::string& value, Allocator& allocator);

}  // namespace VEK::Json
