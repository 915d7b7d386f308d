// The least that a host does: it loads the plug-in, starts it, lists the physical drives and shuts it down.

#include <dlfcn.h>

#include <iostream>
#include <vector>

#include "kestplugin/plugin_api.h"
#include "pi/adapter_id.h"
#include "pi/object.h"
#include "vek/catalog.h"

namespace {

/// Every status, result code and event has its text in the catalog.
std::string TextOf(std::int32_t id)
{
    std::string text;
    CLanguageSupport::ResolveString(id, text);
    return text;
}

void PrintDrive(const PI::CObject& drive)
{
    std::string name;
    // Stays as the printed status of a drive that has no PROP_STATUS.
    std::int32_t status = PI::VAL_UNKNOWN;
    for (const PI::CProperty& property : drive.m_Properties) {
        if (property.m_ID == PI::PROP_NAME) property.GetValue(name);
        if (property.m_ID == PI::PROP_STATUS) property.GetValueChoice(status);
    }
    std::cout << name << ": " << TextOf(status) << '\n';
}

PI::_ERROR_CODE ListDrives(IPLUGINAPI& plugin)
{
    std::string unused;
    std::vector<PI::CAdapterID> adapters;
    std::vector<PI::CObject> objects;

    // Each request runs only if the one before succeeded, so the result keeps the first failure.
    // INITIALIZE gets the list of adapters first, and SET_ADAPTER_IDS then passes it back.
    PI::_ERROR_CODE result = plugin.Execute(PI::INITIALIZE, 0, &adapters, unused);
    if (result == PI::ERR_SUCCESS) result = plugin.Execute(PI::SET_ADAPTER_IDS, 0, &adapters, unused);
    if (result == PI::ERR_SUCCESS) result = plugin.Execute(PI::GET_TOPOLOGY, 0, &objects, unused);
    // The list is still empty if start-up failed, so nothing is printed then.
    for (const PI::CObject& object : objects) {
        if (object.m_ObjectType == PI::OBJ_PHYSICAL_DRIVE) PrintDrive(object);
    }
    // Runs after a failure too, and its own result is dropped so that the caller sees the earlier
    // one.
    plugin.Execute(PI::DEINITIALIZE, 0, nullptr, unused);
    return result;
}

}  // namespace

int main()
{
    // RTLD_NOW resolves all functions at once, so a missing one fails here and not in a later
    // call.
    void* library = dlopen(PLUGIN_PATH, RTLD_NOW);
    if (!library) {
        std::cerr << dlerror() << '\n';
        return 1;
    }
    // Only the type comes from the header: decltype does not evaluate the name, so this line needs
    // no link to the library.
    const auto create = reinterpret_cast<decltype(&createIf)>(dlsym(library, "createIf"));
    const auto release = reinterpret_cast<decltype(&releaseIf)>(dlsym(library, "releaseIf"));

    IPLUGINAPI* plugin = nullptr;
    PI::_ERROR_CODE result = create(&plugin);
    if (result == PI::ERR_SUCCESS) result = ListDrives(*plugin);
    // Must come before dlclose, which may unmap the code that the release runs.
    release(&plugin);
    dlclose(library);

    if (result != PI::ERR_SUCCESS) std::cerr << TextOf(result) << '\n';
    return result == PI::ERR_SUCCESS ? 0 : 1;
}
