/*
 * Draws random numbers from a source that tests can replace through setRandomSource; without one,
 * a Mersenne engine seeded once from random_device is used.
 */
#include "platform/random.h"

#include <cmath>
#include <random>

namespace {
class MersenneSource final : public RandomSource {
public:
    MersenneSource() : engine_(std::random_device{}()) {}
    float next() override
    {
        // generate_canonical<float> may round up to 1.0 on some libraries: guard against it.
        std::uniform_real_distribution<float> dist(0.0f, 1.0f);
        float r = dist(engine_);
        return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
    }

private:
    std::mt19937 engine_;
};

RandomSource *&current()
{
    static RandomSource *source = nullptr;
    return source;
}
}  // namespace

RandomSource &randomSource()
{
    static MersenneSource fallback;
    return current() ? *current() : fallback;
}

void setRandomSource(RandomSource *source)
{
    current() = source;
}

int drawFrom1(int n)
{
    const double r = randomSource().next();
    // With n = 6, r = 0 gives 1 and r just below 1 gives 6, as next() stays under 1.
    return static_cast<int>(std::floor(n * r + 1.0));
}

int drawIndex(int n)
{
    const double r = randomSource().next();
    // Gives 0 to n - 1.
    return static_cast<int>(std::floor(n * r));
}
