#include "storc_features/capability.h"

#include <algorithm>

#include "syscore/debug.h"

namespace {

bool Meets(const Identify& identify, Needs needs)
{
    switch (needs) {
        case Needs::kExtendedFlags: return identify.HasExtendedFlags();
        case Needs::kExtendedIdentify: return identify.IsExtended();
        case Needs::kNothing: break;
    }
    return true;
}

bool HasAll(wire::View reply, std::initializer_list<wire::AnyBit> bits)
{
    return std::ranges::all_of(bits, [reply](wire::AnyBit bit) { return reply.get(bit); });
}

}  // namespace

bool CapabilitiesAreKnown(PCDA cda)
{
    if (CachedIdentifyController(cda) && CachedFeaturePages(cda)) return true;
    SC_LOG_ERROR("Failed to read what the controller supports\n");
    return false;
}

bool Supports(PCDA cda, const Capability& capability)
{
    return AskController(
        cda, [&](const Pages& pages) { return pages.get(capability.page); },
        [&](const Identify& identify) {
            return Meets(identify, capability.needs) && identify.get(capability.identify);
        });
}

bool SupportsAll(PCDA cda, std::initializer_list<wire::AnyBit> page_bits,
                 std::initializer_list<wire::AnyBit> identify_bits)
{
    return AskController(
        cda, [&](const Pages& pages) { return HasAll(pages.view(), page_bits); },
        [&](const Identify& identify) { return HasAll(identify.view(), identify_bits); });
}

bool IsReachedByBmicOnly(PCDA cda)
{
    return _SC_GetDeviceProtocol(cda->descriptor.get()) == SC_PROTOCOL::kForeignBmicOnly;
}
