#include "plugin.h"

#include <dlfcn.h>

#include <chrono>
#include <filesystem>

#include "pi/adapter_id.h"
#include "pi/object.h"
#include "text.h"
#include "vek/process.h"

namespace host {
namespace {

constexpr char kLibraryName[] = "libkestplugin.so";
constexpr auto kLongestPass = std::chrono::minutes(2);

void Expect(PI::_ERROR_CODE result, const std::string& failure)
{
    if (result == PI::ERR_SUCCESS) return;
    throw Error(failure + ": " + PI::ErrorCodeToString(result) + " (" + std::to_string(result) +
                "): " + CatalogText(result));
}

/// Passes on what dlopen or dlsym gave, unless that is null.
void* Loaded(void* result)
{
    if (!result) throw Error(std::string("cannot load the plug-in: ") + dlerror());
    return result;
}

}  // namespace

void Plugin::Unload::operator()(void* library) const { dlclose(library); }

void Plugin::Release::operator()(IPLUGINAPI* plugin) const
{
    std::string unused;
    plugin->Execute(PI::DEINITIALIZE, 0, nullptr, unused);
    release(&plugin);
}

Plugin::Plugin(const std::string& path) : m_Library(Loaded(dlopen(std::filesystem::absolute(path).c_str(), RTLD_NOW)))
{
    const auto create = reinterpret_cast<decltype(&createIf)>(Loaded(dlsym(m_Library.get(), "createIf")));
    const auto release = reinterpret_cast<decltype(&releaseIf)>(Loaded(dlsym(m_Library.get(), "releaseIf")));

    IPLUGINAPI* created = nullptr;
    Expect(create(&created), "cannot create the plug-in");
    m_Interface = {created, Release{release}};
    Start();
}

void Plugin::Start()
{
    m_Interface->m_ChangeNotification = [this](IPLUGINAPI*) {
        const std::lock_guard lock(m_Mutex);
        ++m_Notifications;
        m_Notified.notify_all();
    };

    std::vector<PI::CAdapterID> adapters;
    Send(PI::INITIALIZE, 0, adapters, "cannot start the plug-in");
    // With only one plug-in, its own numbers are unique.
    for (PI::CAdapterID& adapter : adapters) adapter.m_AdapterUniqueID = adapter.m_AdapterNumber;
    Send(PI::SET_ADAPTER_IDS, 0, adapters, "cannot start the plug-in's worker");

    std::vector<PI::CObject> objects;
    Send(PI::GET_TOPOLOGY, 0, objects, "cannot read the topology");
    m_OwnID = objects.at(0).m_ID;
}

std::string Plugin::Execute(PI::_COMMAND command, ObjectID id, void* data, const std::string& failure)
{
    std::string text;
    Expect(m_Interface->Execute(command, id, data, text), failure);
    return text;
}

std::string Plugin::Json() { return Execute(PI::GET_JSON, 0, nullptr, "cannot export the topology"); }

void Plugin::Refresh()
{
    // The first callback may end a pass that began too early.
    WakeWorkerAndWait();
    WakeWorkerAndWait();
}

void Plugin::WakeWorkerAndWait()
{
    std::unique_lock lock(m_Mutex);
    const unsigned seen = m_Notifications;
    lock.unlock();

    // Setting the poll interval starts a pass, even when the value stays the same.
    PI::CProperty interval(PI::PROP_POLL_INTERVAL, true);
    Send(PI::GET_PROPERTY, m_OwnID, interval, "cannot read the poll interval");
    Send(PI::SET_PROPERTY, m_OwnID, interval, "cannot wake the plug-in's worker");

    lock.lock();
    if (!m_Notified.wait_for(lock, kLongestPass, [&] { return m_Notifications != seen; })) {
        throw Error("the plug-in's worker does not answer");
    }
}

std::string DefaultPluginPath()
{
    char program[VEK::CVekApplication::kPathSize] = {};
    VEK::CVekApplication::GetProcessPath(program);
    const auto folder = std::filesystem::path(program).parent_path();
    return std::filesystem::exists(folder / kLibraryName) ? folder / kLibraryName
                                                          : folder.parent_path() / "lib" / kLibraryName;
}

}  // namespace host
