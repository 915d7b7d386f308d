#pragma once

#include <ostream>
#include <string>
#include <type_traits>

#include "vek/export.h"
#include "vek/trace_category.h"

/// One trace line, built as a temporary and written when the statement ends:
///
///     VEKTrace(VEK::kTraceWaiter, "Waiter %d created!") << number;
///
/// The pattern has the syntax of boost::format, and is written as typed until it has all its arguments. An argument
/// beyond those starts the pattern over. A line whose pattern is malformed is dropped; nothing here throws.
/// While tracing is off, a line costs a test of the flag and its arguments are not formatted.
class VEK_API VEKTrace {
public:
    /// What the prefix of every line of this system shows.
    static constexpr int kNumber = 494;
    static constexpr const char* kName = "VEK_Trace";

    /// False until initLogFiles(true). Read without a lock.
    static bool tracesEnabled;

    /// Switches tracing on or off. The files lie in /var/log/raid/logs/, which must exist by the first line.
    /// Call it while no other thread traces.
    static void initLogFiles(bool enable);

    /// The same with the files in another directory. Naming a new one closes the files of the one before.
    static void initLogFilesIn(const std::string& directory, bool enable);

    VEKTrace(int number, const char* name, int category, const char* format) noexcept
        : m_Line(tracesEnabled ? Begin(number, name, category, format) : nullptr)
    {
    }
    VEKTrace(int category, const char* format) noexcept : VEKTrace(kNumber, kName, category, format) {}
    VEKTrace(const VEKTrace&) = delete;
    VEKTrace& operator=(const VEKTrace&) = delete;

    ~VEKTrace()
    {
        if (m_Line) Finish(m_Line);
    }

    /// Fills the next directive. An enumerator shows as its number, but an `unsigned char` as a character.
    template <typename T>
    VEKTrace& operator<<(const T& value) noexcept
    {
        if (m_Line) Feed(*m_Line, {&value, &Print<T>});
        return *this;
    }

private:
    struct Line;

    /// A value with its type erased, which keeps the format library out of the callers.
    struct Argument {
        const void* value;
        void (*print)(std::ostream&, const void*);

        friend std::ostream& operator<<(std::ostream& out, const Argument& argument)
        {
            argument.print(out, argument.value);
            return out;
        }
    };

    template <typename T>
    static void Print(std::ostream& out, const void* erased)
    {
        const T& value = *static_cast<const T*>(erased);
        if constexpr (std::is_enum_v<T>) {
            out << +static_cast<std::underlying_type_t<T>>(value);
        } else {
            out << value;
        }
    }

    static Line* Begin(int number, const char* name, int category, const char* format) noexcept;
    static void Feed(Line& line, Argument argument) noexcept;
    /// Writes the line and frees it.
    static void Finish(Line* line) noexcept;

    Line* m_Line;  ///< owned; null when there is nothing to write
};
