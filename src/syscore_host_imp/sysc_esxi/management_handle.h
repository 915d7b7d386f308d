#pragma once

#include <vmkmgmt.h>

#include "sysc_esxi/driver_protocol.h"

namespace syscore {

/// An open management API of one driver, for one operation: handles are never kept or shared between threads.
class ManagementHandle {
public:
    explicit ManagementHandle(const MgmtApiSignature& signature)
        : signature_(signature), init_result_(vmk_MgmtUserInit(&signature_, /*cookie=*/0, &handle_))
    {
    }
    ManagementHandle(const ManagementHandle&) = delete;
    ManagementHandle& operator=(const ManagementHandle&) = delete;
    ~ManagementHandle()
    {
        if (handle_) vmk_MgmtUserDestroy(handle_);
    }

    explicit operator bool() const { return init_result_ == 0 && handle_; }
    int InitResult() const { return init_result_; }

    /// Runs a driver callback, which reads and writes the parameters in place. Returns 0 on success.
    template <typename... Parameters>
    int Invoke(DriverCallback callback, Parameters&... parameters) const
    {
        return vmk_MgmtUserCallbackInvokeInt(handle_, /*instance=*/0, static_cast<std::uint64_t>(callback),
                                             sizeof...(parameters), static_cast<void*>(&parameters)...);
    }

private:
    MgmtApiSignature signature_;  ///< The library gets a copy that lives as long as the handle.
    vmk_MgmtUserHandle handle_ = nullptr;
    int init_result_;
};

}  // namespace syscore
