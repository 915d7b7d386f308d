// Sorting the controller's feature pages into their slots.
#include "storc_cda_main/internal.h"
#include "syscore/debug.h"

using wire::FEATURE_PAGES_REPLY;
using Header = wire::FEATURE_PAGE_HEADER;

namespace {

/// `entry` is one page with its header.
void StorePage(wire::View entry, wire::SENSE_FEATURE& slots)
{
    const std::uint8_t page = entry.get(Header::page);
    const std::uint8_t subpage = entry.get(Header::subpage);
    const auto is_its = [&](const wire::FeaturePageSlot& slot) { return slot.page == page && slot.subpage == subpage; };

    std::size_t position = 0;
    for (const wire::FeaturePageSlot& slot : wire::kFeaturePageSlots) {
        if (is_its(slot)) {
            if (entry.size() > slot.size()) {
                SC_LOG_TRACE("Feature page size mismatch: got %u B (expected %u B) for page 0x%02X/0x%02X\n",
                             entry.get(Header::data_length), static_cast<unsigned>(slot.data_length), page, subpage);
            }
            const wire::MutableView destination = slots.view().sub(position, slot.size());
            std::ranges::fill(destination.bytes(), 0);
            destination.assign(entry.bytes());
            return;
        }
        position += slot.size();
    }
    if (std::ranges::none_of(wire::kSkippedFeaturePages, is_its))
        SC_LOG_TRACE("Unknown page 0x%02X/0x%02X", page, subpage);
}

wire::SENSE_FEATURE SortPages(const FEATURE_PAGES_REPLY& reply)
{
    const unsigned length = reply.get(FEATURE_PAGES_REPLY::pages_length);
    if (length > FEATURE_PAGES_REPLY::pages.size) {
        SC_LOG_TRACE("The sense features command requires %u memory, only %u allocated",
                     length + static_cast<unsigned>(FEATURE_PAGES_REPLY::pages.offset), reply.size());
    }

    wire::SENSE_FEATURE slots;
    wire::View rest = reply.view(FEATURE_PAGES_REPLY::pages).sub(0, length);
    while (rest.size() > Header::kSize) {
        const std::size_t size = Header::kSize + rest.get(Header::data_length);
        if (size <= rest.size()) StorePage(rest.sub(0, size), slots);
        rest = rest.sub(size);
    }
    return slots;
}

}  // namespace

bool SA_ControllerFeaturePagesSupported(PCDA cda)
{
    return CachedIdentifyController(cda).ValueOr(wire::IDENTIFY_CONTROLLER::has_feature_pages, false);
}

bool SA_RequestFeaturePages(PCDA cda)
{
    return Ensure(cda, CachedItem::kFeaturePages, [cda] {
        // A controller that does not answer now may still have pages, so blank ones must not be cached for it.
        if (!SA_RequestIdentifyControllerBuffer(cda)) return false;
        FEATURE_PAGES_REPLY reply;
        if (SA_ControllerFeaturePagesSupported(cda) &&
            !BmicRead(cda, {wire::Bmic::kSenseFeaturePages, wire::kAllFeaturePages}, reply.view())) {
            return false;
        }
        cda->sense_feature = SortPages(reply);
        return true;
    });
}
