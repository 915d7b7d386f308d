#pragma once

#include <cstdint>
#include <string>

#include "pi/export.h"
#include "pi/ids.h"
#include "pi/object.h"

namespace PI {

/// An object of the type OBJ_TASK. The library sets the start time and nothing else: whoever runs the task keeps the
/// status, and decides what the texts, the values and the flag mean.
class PI_API CTask : public CObject {
public:
    CTask();

    bool operator==(const CTask&) const = default;

    std::string m_TaskText1;
    std::string m_TaskText2;
    std::string m_TaskText3;
    std::uint64_t m_TaskValue1 = 0;
    std::uint32_t m_TaskValue2 = 0;
    std::uint64_t m_TaskStartTime;  ///< When the task was made, in milliseconds since the epoch.
    std::uint64_t m_TaskValue3 = 0;
    std::int64_t m_TaskValue4 = -1;
    std::uint64_t m_TaskValue5 = 0;
    std::uint32_t m_TaskValue6 = 0;
    std::uint32_t m_TaskValue7 = 0;
    bool m_TaskFlag = false;
    std::uint64_t m_TaskStatus = VAL_OK;  ///< A _PROPERTY_VALUE.
};

}  // namespace PI
