#pragma once

#include "platform/random.h"

#include <cmath>
#include <random>

// Stands in for the program's random source while it lives with a generator of fixed seed, so
// that a statistical check draws the same numbers on every run.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : engine_(seed) { setRandomSource(this); }
    ~SeededRandom() override { setRandomSource(nullptr); }
    SeededRandom(const SeededRandom &) = delete;
    SeededRandom &operator=(const SeededRandom &) = delete;

    float next() override
    {
        const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
        return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
    }

private:
    std::mt19937 engine_;
};

// True when each of the `counts` (one per equally likely outcome) lies within `tolerance` (a
// fraction, 0.15 for 15 %) of their mean.
template <typename Counts>
bool evenlySpread(const Counts &counts, double tolerance)
{
    double total = 0;
    for (auto c : counts)
        total += c;
    const double expected = total / double(std::size(counts));
    for (auto c : counts)
        if (std::abs(c - expected) > tolerance * expected)
            return false;
    return true;
}
