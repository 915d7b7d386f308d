#include "pi/adapter_id.h"

#include <algorithm>
#include <utility>

namespace PI {
namespace {

/// The numbers below this one are reserved.
constexpr std::uint32_t kFirstUniqueNumber = 2;

constexpr std::uint32_t kBusWeight = 2;
constexpr std::uint32_t kDeviceWeight = 3;
constexpr std::uint32_t kFunctionWeight = 4;

/// Unsigned, so that the sum wraps around.
std::int32_t UniqueNumber(std::uint32_t segment, std::uint32_t bus, std::uint32_t device, std::uint32_t function)
{
    return static_cast<std::int32_t>(kFirstUniqueNumber + segment + kBusWeight * bus + kDeviceWeight * device +
                                     kFunctionWeight * function);
}

bool IsReserved(std::int32_t number) { return static_cast<std::uint32_t>(number) < kFirstUniqueNumber; }

void Register(std::string host, std::int32_t number)
{
    const std::lock_guard lock(CGlobalAdapterID::adapterIDLock);
    auto& numbers = CGlobalAdapterID::AllHostsAdaptersUniqueIDs[std::move(host)];
    if (std::ranges::find(numbers, number) == numbers.end()) numbers.push_back(number);
}

}  // namespace

std::map<std::string, std::vector<std::int32_t>> CGlobalAdapterID::AllHostsAdaptersUniqueIDs;
std::mutex CGlobalAdapterID::adapterIDLock;

std::int32_t CGlobalAdapterID::GenerateUniqueAdapterNumber(std::int32_t segment, std::int32_t bus, std::int32_t device,
                                                           std::int32_t function, std::string host)
{
    const std::int32_t number = UniqueNumber(segment, bus, device, function);
    Register(std::move(host), number);
    return number;
}

void CGlobalAdapterID::GenerateUniqueAdapterNumber()
{
    const std::int32_t number = UniqueNumber(m_Segment, m_Bus, m_Device, m_Function);
    if (!IsReserved(number) && !IsReserved(m_AdapterUniqueID)) SetAdapterUniqueID(number);
}

void CGlobalAdapterID::SetAdapterUniqueID(std::int32_t id)
{
    m_AdapterUniqueID = id;
    Register(m_Host, id);
}

std::int32_t CGlobalAdapterID::GetAdapterUniqueID() const { return m_AdapterUniqueID; }

std::int32_t CGlobalAdapterID::GetGlobalAdapterNumber() const
{
    const std::lock_guard lock(adapterIDLock);
    const auto& numbers = AllHostsAdaptersUniqueIDs[m_Host];
    const auto found = std::ranges::find(numbers, m_AdapterUniqueID);
    return found == numbers.end() ? kNotAssigned : static_cast<std::int32_t>(found - numbers.begin());
}

}  // namespace PI
