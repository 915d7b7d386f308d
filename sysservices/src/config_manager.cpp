#include "vekx/config_manager.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "database/dao.h"

namespace VEKX {

using DatabaseWrapper::DatabaseDAO;

std::shared_ptr<DatabaseDAO> dao_raid_internal = std::make_shared<DatabaseDAO>("/var/log/raid/db_raid_internal.sql");

namespace {

constexpr const char* kLocationQuery =
    "SELECT SEGMENT, BUS, DEVICE, FUNCTION FROM PCI_DEVICES WHERE VENDOR_ID = ? AND DEVICE_ID = ?";
constexpr std::size_t kLocationColumns = 4;

constexpr int kAttempts = 3;
constexpr std::chrono::milliseconds kPause{100};

bool IsDatabaseLayerLoaded()
{
    const volatile auto query = &DatabaseDAO::query;  // some compilers take a member's address for never null
    return query != nullptr;
}

/// No cells when the database keeps failing.
std::vector<std::string> QueryPatiently(const std::string& statement, const std::vector<std::string>& values)
{
    if (!IsDatabaseLayerLoaded()) return {};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            return dao_raid_internal->query(statement, values);
        } catch (...) {
            std::this_thread::sleep_for(kPause);
        }
    }
    return {};
}

}  // namespace

bool CConfigManager::GetLocation(const std::string& vendor_id, const std::string& device_id, unsigned long index,
                                 int& segment, int& bus, int& device, int& function)
{
    const std::vector<std::string> cells =
        QueryPatiently(kLocationQuery, {boost::to_lower_copy(vendor_id), boost::to_lower_copy(device_id)});
    if (cells.size() % kLocationColumns != 0) return false;
    if (index == 0 || index > cells.size() / kLocationColumns) return false;

    std::size_t cell = (index - 1) * kLocationColumns;
    try {
        for (int* number : {&segment, &bus, &device, &function}) *number = std::stoi(cells[cell++]);
    } catch (const std::logic_error&) {  // no digits, or too many
        return false;
    }
    return true;
}

}  // namespace VEKX
