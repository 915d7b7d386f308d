#pragma once

#include <exception>
#include <new>

#include "pi/ids.h"
#include "trace.h"

namespace ESXI_Vaduderez {

/// The result of `work`, with an exception turned into a result code. None may reach the host or end the worker.
template <class Work>
PI::_ERROR_CODE ResultOf(Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return PI::ERR_MEMORY_ERROR;
    } catch (const std::exception& error) {
        Trace("Unexpected exception: %s") << error.what();
    } catch (...) {
        Trace("Unexpected exception");
    }
    return PI::ERR_GENERAL;
}

}  // namespace ESXI_Vaduderez
