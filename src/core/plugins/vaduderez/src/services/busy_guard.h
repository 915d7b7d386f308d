#pragma once

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// Marks every object busy while an operation runs, and wakes the worker. The marks go at the end of the scope, unless
/// KeepIfSuccessful has left them to the worker's next pass.
class BusyGuard {
public:
    explicit BusyGuard(PluginState& state) : m_State(state)
    {
        m_State.LockObjects();
        m_State.m_PrivateEvent.Set();
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    ~BusyGuard()
    {
        if (!m_Keep) m_State.UnlockObjects();
        m_State.AnnounceChange();
    }

    /// Passes the result through. After a success the objects stay busy until the worker's next woken pass, whose model
    /// shows the change unless memory ran short.
    PI::_ERROR_CODE KeepIfSuccessful(PI::_ERROR_CODE result)
    {
        m_Keep = result == PI::ERR_SUCCESS;
        return result;
    }

private:
    PluginState& m_State;
    bool m_Keep = false;
};

}  // namespace ESXI_Vaduderez
