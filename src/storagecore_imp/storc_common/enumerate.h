// Writing enumerators and walking them. An enumerator takes the previous number and gives the next one; kInvalidNumber
// both starts and ends it.
#pragma once

#include <algorithm>
#include <iterator>
#include <span>

#include "storagecore/types.h"

/// The lowest number after `previous` and below `end` that `accepts`.
template <class Predicate>
std::uint16_t NextNumber(std::uint16_t previous, std::size_t end, const Predicate& accepts)
{
    end = std::min<std::size_t>(end, kInvalidNumber);
    for (auto number = static_cast<std::uint16_t>(previous + 1); number < end; ++number) {
        if (accepts(number)) return number;
    }
    return kInvalidNumber;
}

/// The entry after `previous` in a list without repeats. A number that is not in the list ends the enumeration.
inline std::uint16_t NextInList(std::span<const std::uint16_t> list, std::uint16_t previous)
{
    auto next = list.begin();
    if (previous != kInvalidNumber) {
        next = std::ranges::find(list, previous);
        if (next != list.end()) ++next;
    }
    return next == list.end() ? kInvalidNumber : *next;
}

/// NextInList for a list that the controller supplies: a number that it repeats is given only the first time.
inline std::uint16_t NextDistinct(std::span<const std::uint16_t> list, std::uint16_t previous)
{
    bool passed = previous == kInvalidNumber;
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if (passed && std::find(list.begin(), entry, *entry) == entry) return *entry;
        passed = passed || *entry == previous;
    }
    return kInvalidNumber;
}

/// Walks anything that has a `Next(previous)`.
template <class Numbers>
class NumberIterator {
public:
    explicit NumberIterator(const Numbers& numbers) : numbers_(&numbers), number_(numbers.Next(kInvalidNumber)) {}

    std::uint16_t operator*() const { return number_; }
    void operator++() { number_ = numbers_->Next(number_); }
    bool operator==(std::default_sentinel_t) const { return number_ == kInvalidNumber; }

private:
    const Numbers* numbers_;
    std::uint16_t number_;
};

template <class Step>
class NumberRange {
public:
    explicit NumberRange(Step step) : step_(step) {}

    std::uint16_t Next(std::uint16_t previous) const { return step_(previous); }
    NumberIterator<NumberRange> begin() const { return NumberIterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    /// The first number that `accepts`, or kInvalidNumber. With `previous`, the step of a filtered enumerator.
    template <class Predicate>
    std::uint16_t Find(const Predicate& accepts, std::uint16_t previous = kInvalidNumber) const
    {
        std::uint16_t number = step_(previous);
        while (number != kInvalidNumber && !accepts(number)) number = step_(number);
        return number;
    }

    template <class Predicate>
    bool Any(const Predicate& accepts) const
    {
        return Find(accepts) != kInvalidNumber;
    }

    bool Contains(std::uint16_t wanted) const
    {
        return Any([wanted](std::uint16_t number) { return number == wanted; });
    }

    template <class Predicate>
    std::uint16_t CountIf(const Predicate& accepts) const
    {
        std::uint16_t count = 0;
        for (const std::uint16_t number : *this) {
            if (accepts(number)) ++count;
        }
        return count;
    }

    std::uint16_t Count() const
    {
        return CountIf([](std::uint16_t) { return true; });
    }

private:
    Step step_;
};

/// An enumerator as a range: `for (auto drive : Enumerate(SA_EnumerateArrayDataDrives, cda, array))`.
template <class Enumerator, class... Arguments>
auto Enumerate(Enumerator enumerator, Arguments... arguments)
{
    return NumberRange([=](std::uint16_t previous) -> std::uint16_t { return enumerator(arguments..., previous); });
}
