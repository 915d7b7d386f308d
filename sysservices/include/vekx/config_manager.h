#pragma once

#include <memory>
#include <string>

#include "vekx/export.h"

namespace DatabaseWrapper {
class DatabaseDAO;
}

namespace VEKX {

/// The configuration database, /var/log/raid/db_raid_internal.sql. Others fill it; this library only reads it.
extern VEKX_API std::shared_ptr<DatabaseWrapper::DatabaseDAO> dao_raid_internal;

class VEKX_API CConfigManager {
public:
    /// The PCI location of the `index`-th device, counted from 1, that has these ids, given in any letter case.
    /// False if there is none, if the database fails three times over 300 ms, or if a number is malformed; the numbers
    /// before that one have then been written.
    ///
    /// libvekx does not link libdatabase. Unless that was loaded with libvekx or before it, the result is false: a
    /// program that links libvekx and calls this links libdatabase too, with --no-as-needed.
    bool GetLocation(const std::string& vendor_id, const std::string& device_id, unsigned long index, int& segment,
                     int& bus, int& device, int& function);
};

}  // namespace VEKX
