#pragma once

#include <memory>

// Every random draw of the program goes through this source, so tests can script the values.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform single-precision number in [0, 1).
    virtual float next() = 0;
};

// The program's source: one generator seeded once from the system's entropy.
RandomSource &randomSource();
// Replaces the program's source (tests); nullptr restores the default one.
void setRandomSource(RandomSource *source);

// A value counted from 1 up to n: Int(n * r + 1), computed in double from one draw.
int drawFrom1(int n);
// A position counted from 0 in a list of n entries: Int(n * r).
int drawIndex(int n);
