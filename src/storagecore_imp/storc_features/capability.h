// A controller states its capabilities in its feature pages or, if it has none, in IDENTIFY CONTROLLER.
#pragma once

#include "storc_cda_main/cached.h"

using Identify = wire::IDENTIFY_CONTROLLER;
using Pages = wire::SENSE_FEATURE;

/// The answer from whichever source the controller has; zero when that one cannot be read.
template <class FromPages, class FromIdentify>
auto AskController(PCDA cda, const FromPages& from_pages, const FromIdentify& from_identify)
{
    using Answer = decltype(from_pages(std::declval<const Pages&>()));
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return Answer{};
    if (!identify->get(Identify::has_feature_pages)) return static_cast<Answer>(from_identify(*identify));
    const auto pages = CachedFeaturePages(cda);
    return pages ? from_pages(*pages) : Answer{};
}

/// A field that only feature pages have; zero without them.
template <class Field>
typename Field::Value FromPages(PCDA cda, Field field)
{
    return AskController(
        cda, [field](const Pages& pages) { return pages.get(field); },
        [](const Identify&) { return typename Field::Value{}; });
}

/// What IDENTIFY CONTROLLER must have for one of its bits to count.
enum class Needs { kNothing, kExtendedFlags, kExtendedIdentify };

/// A capability of one bit in either source. Without `identify`, only a controller with feature pages can have it.
struct Capability {
    wire::AnyBit page;
    wire::AnyBit identify = {};
    Needs needs = Needs::kNothing;
};

bool Supports(PCDA cda, const Capability& capability);

/// A capability that takes all of several bits.
bool SupportsAll(PCDA cda, std::initializer_list<wire::AnyBit> page_bits,
                 std::initializer_list<wire::AnyBit> identify_bits);

/// A driver that carries nothing but BMIC vouches for a few capabilities that an older controller does not state.
bool IsReachedByBmicOnly(PCDA cda);

/// A controller that does not answer seems to support nothing. Whoever chooses the form of a write by a capability
/// asks this first, since an earlier write may have dropped the cached answer.
bool CapabilitiesAreKnown(PCDA cda);
