#include "storc_events/invalidation.h"

#include <optional>

#include "storc_cda_main/cda.h"
#include "syscore/debug.h"

namespace {

enum class Stale : std::uint8_t { kCacheConfiguration, kPowerMode, kDrives, kEncryption };

constexpr std::nullopt_t kAny = std::nullopt;

constexpr struct {
    unsigned event_class;
    std::optional<unsigned> subclass;
    std::optional<unsigned> detail;
    Stale stale;
} kStaleAfter[] = {
    {2, 4, kAny, Stale::kCacheConfiguration},
    {3, 5, 0, Stale::kPowerMode},
    {200, 5, 0, Stale::kPowerMode},
    {4, 0, kAny, Stale::kDrives},
    {5, 0, kAny, Stale::kDrives},
    {14, 0, kAny, Stale::kEncryption},
    {14, 1, kAny, Stale::kEncryption},
    {201, kAny, kAny, Stale::kEncryption},
};

void Drop(PCDA cda, Stale stale, unsigned event_class, unsigned subclass, unsigned detail)
{
    switch (stale) {
        case Stale::kCacheConfiguration:
            SC_LOG_TRACE("Invalidating Controller's cache configuration, event:%u.%u.%u\n", event_class, subclass,
                         detail);
            Invalidate(cda, CachedItem::kIdentifyController, CachedItem::kControllerParameters,
                       CachedItem::kCacheConfigStatus, CachedItem::kReadCachePercent);
            break;
        case Stale::kPowerMode:
            SC_LOG_TRACE("Invalidating Power Mode Buffer, event:%u.%u.%u\n", event_class, subclass, detail);
            Invalidate(cda, CachedItem::kPowerMode);
            break;
        case Stale::kDrives:
            SC_LOG_TRACE("Invalidating Logical/Physical Drive Configuration, event:%u.%u.%u\n", event_class, subclass,
                         detail);
            SA_ReInitializeCDA(cda);
            break;
        case Stale::kEncryption:
            SC_LOG_TRACE("Invalidating Encryption Buffer, event:%u.%u.%u\n", event_class, subclass, detail);
            SA_ReInitializeCDA(cda);
            break;
    }
}

}  // namespace

void InvalidateForEvent(PCDA cda, const _ControllerEvent& event)
{
    const unsigned event_class = event.get(_ControllerEvent::event_class_code);
    const unsigned subclass = event.get(_ControllerEvent::event_subclass_code);
    const unsigned detail = event.get(_ControllerEvent::event_detail_code);
    for (const auto& row : kStaleAfter) {
        if (row.event_class == event_class && row.subclass.value_or(subclass) == subclass &&
            row.detail.value_or(detail) == detail) {
            Drop(cda, row.stale, event_class, subclass, detail);
        }
    }
}
