// What a host sees of the plug-in. It loads libkestplugin, resolves createIf and releaseIf by name, and sends
// INITIALIZE, SET_ADAPTER_IDS, any number of requests and at last DEINITIALIZE.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pi/command.h"
#include "pi/ids.h"

/// Marks what libkestplugin exports beside the interfaces of the two cores.
#define PLUGIN_API __attribute__((visibility("default")))

class PLUGIN_API IPLUGINAPI {
public:
    using Callback = std::function<void(IPLUGINAPI*)>;

    /// Runs one command. PI::_COMMAND tells what `data` points to, and which commands use `object_id` and `text`.
    /// Any number of threads may call at once. Nothing is thrown, and a list that could not be filled comes back empty.
    virtual PI::_ERROR_CODE Execute(PI::_COMMAND command, std::uint64_t object_id, void* data, std::string& text) = 0;

    /// Set by the plug-in, for the host.
    std::int32_t m_PluginKind = 0;

    /// Called when events are waiting or a change has finished. Set it before SET_ADAPTER_IDS. It runs on the plug-in's
    /// own thread with no lock held, and may send any command but INITIALIZE and DEINITIALIZE.
    Callback m_ChangeNotification;
    /// This plug-in never calls these two.
    Callback m_SecondNotification;
    Callback m_ThirdNotification;

protected:
    /// Only releaseIf destroys a plug-in.
    ~IPLUGINAPI() = default;
};

extern "C" {

/// Makes a plug-in object. It touches no controller and starts no thread.
PLUGIN_API PI::_ERROR_CODE createIf(IPLUGINAPI** plugin);

/// Shuts the object down if the host did not, destroys it and stores null. No other call may be running on it.
PLUGIN_API void releaseIf(IPLUGINAPI** plugin);
}
