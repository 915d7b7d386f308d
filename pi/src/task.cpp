#include "pi/task.h"

#include "vek/process.h"

namespace PI {

CTask::CTask() : m_TaskStartTime(VEK::now()) { m_ObjectType = OBJ_TASK; }

}  // namespace PI
