#include "controllers.h"

#include "storagecore/cda.h"
#include "storagecore/events.h"
#include "syscore/memory.h"
#include "syscore/syscore.h"
#include "trace.h"

namespace ESXI_Vaduderez {

Controllers::Cores::Cores()
{
    InitializeSysCore();
    InitializeStorageCore();
}

Controllers::Cores::~Cores()
{
    UnInitializeDiagCore();
    UnInitializeStorageCore();
    UnInitializeSysCore();
}

void Controllers::CloseArea::operator()(PCDA cda) const
{
    SA_UnInitializeCDA(cda);
    _SA_free(cda);
}

Controllers::Area Controllers::OpenArea(const DeviceDescriptor* descriptor)
{
    using enum SA_INITIALIZE_RESULT;
    auto* cda = static_cast<PCDA>(_SA_malloc(SA_GetCDASize()));
    const SA_INITIALIZE_RESULT result = SA_InitializeCDA(cda, descriptor);
    if (result == kSuccess) return Area(cda);

    // After any other failure the block holds nothing.
    if (result == kIdentifyFailed || result == kUnsupportedController) SA_UnInitializeCDA(cda);
    _SA_free(cda);
    return nullptr;
}

Controllers::Controllers() : m_ControllerList(SC_CreateControllerDescriptorList())
{
    std::size_t tried = 0;
    for (const DeviceDescriptor* descriptor : m_ControllerList) {
        if (++tried > kMaxControllers) break;
        if (Area area = OpenArea(descriptor)) m_Areas.push_back(std::move(area));
    }
    TraceCall("m_NumberOfGoodHandles = %d") << m_Areas.size();
}

std::vector<PCDA> Controllers::Handles() const
{
    std::vector<PCDA> handles;
    for (const Area& area : m_Areas) handles.push_back(area.get());
    return handles;
}

void Controllers::StopEventQueues() const
{
    for (const Area& area : m_Areas) {
        if (SA_StopEventQueue(area.get()) != SA_STOP_EVENT_QUEUE::kSuccess) Trace("Failed to stop event queue.");
    }
}

}  // namespace ESXI_Vaduderez
