#include <utility>

#include "kestplugin/plugin_api.h"
#include "plugin.h"
#include "result.h"

using ESXI_Vaduderez::IPLUGINAPI_IMPL;

PI::_ERROR_CODE createIf(IPLUGINAPI** plugin)
{
    if (!plugin) return PI::ERR_INVALID_PARAMETER;
    *plugin = nullptr;
    return ESXI_Vaduderez::ResultOf([&] {
        *plugin = new IPLUGINAPI_IMPL;
        return PI::ERR_SUCCESS;
    });
}

void releaseIf(IPLUGINAPI** plugin)
{
    if (plugin) delete static_cast<IPLUGINAPI_IMPL*>(std::exchange(*plugin, nullptr));
}
