#include "sysc_esxi/driver_protocol.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "unconfirmed_values.h"

namespace {

using enum MgmtCallbackInfo::ParameterType;

constexpr std::uint32_t kApiVersion = 0x01000000;

struct Parameter {
    std::uint32_t size;
    MgmtCallbackInfo::ParameterType type;
};

constexpr MgmtCallbackInfo Callback(DriverCallback id, std::initializer_list<Parameter> parameters)
{
    MgmtCallbackInfo info{.parameter_count = static_cast<std::uint8_t>(parameters.size()), .id = id};
    std::ranges::transform(parameters, info.parameter_sizes.begin(), &Parameter::size);
    std::ranges::transform(parameters, info.parameter_types.begin(), &Parameter::type);
    return info;
}

constexpr MgmtCallbackTable kCallbacks{
    Callback(DriverCallback::kDiscoverControllers, {{sizeof(DRIVER_DISCOVERY_BUFFER), kOut}, {4, kOut}}),
    Callback(DriverCallback::kUnused11, {{4, kIn}, {12, kOut}, {4, kOut}}),
    Callback(DriverCallback::kScsiPassThrough, {{4, kIn}, {sizeof(DRIVER_PASSTHROUGH_REQUEST), kInOut}, {4, kOut}}),
    Callback(DriverCallback::kUnused14, {{4, kIn}, {4, kInOut}, {4, kInOut}, {4, kOut}}),
    Callback(DriverCallback::kRegisterNewDisks, {{4, kIn}, {4, kOut}}),
};

constexpr MgmtApiSignature Signature(std::string_view name, const MgmtCallbackTable& callbacks)
{
    MgmtApiSignature signature{
        .version = kApiVersion, .callback_count = kCallbacks.size(), .callbacks = callbacks.data()};
    std::ranges::copy(name, signature.name.begin());
    std::ranges::copy(unconfirmed::kDriverVendor, signature.vendor.begin());
    return signature;
}

}  // namespace

constexpr MgmtCallbackTable hpsaMgmtCallbackInfo = kCallbacks;
constexpr MgmtCallbackTable pqiMgmtCallbackInfo = kCallbacks;
constexpr MgmtApiSignature hpsaMgmtApiSig = Signature("nhpsa.api", hpsaMgmtCallbackInfo);
constexpr MgmtApiSignature pqiMgmtApiSig = Signature("smartpqi.api", pqiMgmtCallbackInfo);
