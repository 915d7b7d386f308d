#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "kestplugin/plugin_api.h"

namespace host {

using ObjectID = std::uint64_t;

/// A plug-in that is loaded and running. Every failure is thrown as an Error with the result's name and text.
class Plugin {
public:
    /// Loads the library, initializes the plug-in and starts its worker.
    explicit Plugin(const std::string& path);

    /// Sends a command with the data that PI::_COMMAND names for it. `failure` begins the text of the Error.
    template <class Data>
    void Send(PI::_COMMAND command, ObjectID id, Data& data, const std::string& failure)
    {
        Execute(command, id, &data, failure);
    }

    std::string Json();

    /// Returns when the worker has run a whole pass, so that topology and events show all that has happened.
    void Refresh();

private:
    /// Gives the call's text.
    std::string Execute(PI::_COMMAND command, ObjectID id, void* data, const std::string& failure);
    void Start();
    void WakeWorkerAndWait();

    struct Unload {
        void operator()(void* library) const;
    };
    struct Release {
        void operator()(IPLUGINAPI* plugin) const;
        decltype(&releaseIf) release;
    };

    std::mutex m_Mutex;
    std::condition_variable m_Notified;
    unsigned m_Notifications = 0;
    ObjectID m_OwnID = 0;

    // Last, since the worker uses the members above until the plug-in is released.
    std::unique_ptr<void, Unload> m_Library;
    std::unique_ptr<IPLUGINAPI, Release> m_Interface;
};

/// The plug-in in the folder of this program, or else in the lib folder next to that.
std::string DefaultPluginPath();

}  // namespace host
