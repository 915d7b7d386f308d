// Writes the document straight into its text. A tree of values in between would cost several times the writing itself.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <concepts>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace ESXI_Vaduderez::json {

/// Compact JSON, in the order of the calls. Throws std::bad_alloc when memory runs out.
class Writer {
public:
    template <class Value>
    void Member(std::string_view key, const Value& value)
    {
        Key(key);
        Element(value);
    }

    /// Leaves the member out when there is no value.
    template <class Value>
    void Member(std::string_view key, const std::optional<Value>& value)
    {
        if (value) Member(key, *value);
    }

    /// An object whose members `fill` writes.
    void Object(std::invocable auto&& fill)
    {
        m_Writer.StartObject();
        fill();
        m_Writer.EndObject();
    }

    void Object(std::string_view key, std::invocable auto&& fill)
    {
        Key(key);
        Object(fill);
    }

    /// An array whose elements `fill` writes.
    void Array(std::invocable auto&& fill)
    {
        m_Writer.StartArray();
        fill();
        m_Writer.EndArray();
    }

    void Array(std::string_view key, std::invocable auto&& fill)
    {
        Key(key);
        Array(fill);
    }

    /// An array of plain values.
    template <class List>
    void Values(std::string_view key, const List& list)
    {
        Array(key, [&] {
            for (const auto& value : list) Element(value);
        });
    }

    /// An array with one object for each pointer in the list, whose members `fill` writes.
    template <class List, class Fill>
    void Objects(std::string_view key, const List& list, Fill&& fill)
    {
        Array(key, [&] {
            for (const auto* object : list) Object([&] { fill(*object); });
        });
    }

    std::string_view Text() const { return {m_Buffer.GetString(), m_Buffer.GetSize()}; }

private:
    /// RapidJSON does not look at what its allocator returns.
    struct CheckedAllocator : rapidjson::CrtAllocator {
        void* Realloc(void* block, std::size_t old_size, std::size_t size)
        {
            void* grown = CrtAllocator::Realloc(block, old_size, size);
            if (!grown && size != 0) throw std::bad_alloc();
            return grown;
        }
    };
    using Encoding = rapidjson::UTF8<>;
    using Buffer = rapidjson::GenericStringBuffer<Encoding, CheckedAllocator>;

    void Key(std::string_view key) { m_Writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }

    void Element(const char* text) { m_Writer.String(text); }
    void Element(const std::string& text) { Element(text.c_str()); }  // A text ends at its first NUL.
    void Element(bool value) { m_Writer.Bool(value); }
    void Element(std::floating_point auto value) { m_Writer.Double(value); }
    void Element(std::signed_integral auto value) { m_Writer.Int64(value); }
    void Element(std::unsigned_integral auto value) { m_Writer.Uint64(value); }

    Buffer m_Buffer;
    rapidjson::Writer<Buffer, Encoding, Encoding, CheckedAllocator> m_Writer{m_Buffer};
};

}  // namespace ESXI_Vaduderez::json
