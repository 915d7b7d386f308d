#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "storagecore/types.h"
#include "syscore/descriptor_list.h"

namespace ESXI_Vaduderez {

/// Keeps the two cores running, and a data area open for each usable controller of the machine.
class Controllers {
public:
    static constexpr std::size_t kMaxControllers = 10;

    Controllers();

    /// In the order of discovery. They are valid as long as this object lives.
    std::vector<PCDA> Handles() const;

    void StopEventQueues() const;

private:
    struct Cores {
        Cores();
        Cores(const Cores&) = delete;
        Cores& operator=(const Cores&) = delete;
        ~Cores();
    };
    struct CloseArea {
        void operator()(PCDA cda) const;
    };
    using Area = std::unique_ptr<CDA, CloseArea>;

    /// Null for a controller that cannot be used.
    static Area OpenArea(const DeviceDescriptor* descriptor);

    Cores m_Cores;
    syscore::OwnedDescriptorList m_ControllerList;
    std::vector<Area> m_Areas;
};

}  // namespace ESXI_Vaduderez
