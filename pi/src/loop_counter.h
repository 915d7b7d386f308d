#pragma once

#include <limits>

namespace loopnamespace {

template <class Counter>
void incrementT(Counter& counter)
{
    ++counter;
}

/// Keeps the index of a range-based loop in an unsigned counter. Call it first in every turn: the first sees 0.
template <class Counter>
class IncrementCounterPassthrough {
public:
    explicit IncrementCounterPassthrough(Counter& counter) : m_Counter(counter)
    {
        m_Counter = std::numeric_limits<Counter>::max();
    }

    void operator()() const { incrementT(m_Counter); }

private:
    Counter& m_Counter;
};

}  // namespace loopnamespace
