/*
 * Puts members and elements into rapidjson values. The text overloads first copy the characters
 * with the given allocator, so the tree does not point into the caller's strings, and the
 * overloads for members end in the one that takes a Value.
 */
#include "vek/json.h"

#include <stdexcept>

#include "vek/trace.h"

namespace VEK::Json {

void addValueToJson(Value& object, const std::string& name, Value& value, Allocator& allocator)
{
    object.AddMember(Value(name.c_str(), allocator), value, allocator);
}

void addValueToJson(Value& object, const std::string& name, const std::string& value, Allocator& allocator)
{
    Value text(value.c_str(), allocator);
    addValueToJson(object, name, text, allocator);
}

void addValueToJson(Value& object, const std::string& name, const char* value, Allocator& allocator)
{
    std::string text;
    try {
        // Caught just below, so that a null pointer and a failed copy of the text share one trace
        // and one way out.
        if (!value) throw std::logic_error("the text is a null pointer");
        text = value;
    } catch (const std::exception& error) {
        VEKTrace(kTraceJson, "%s exception, e.what() = %s") << "addValueToJson" << error.what();
        return;
    }
    // Passes the std::string, which selects the overload above; passing the pointer itself would
    // call this function again without end.
    addValueToJson(object, name, text, allocator);
}

void addMemberToJsonArray(Value& array, Value& value, Allocator& allocator) { array.PushBack(value, allocator); }

void addMemberToJsonArray(Value& array, const std::string& value, Allocator& allocator)
{
    array.PushBack(Value(value.c_str(), allocator), allocator);
}

}  // namespace VEK::Json
