#pragma once

#include "platform/random.h"

#include <cmath>
#include <initializer_list>
#include <vector>

// Stands in for the program's random source while it lives and hands out the given values in
// order; a draw past the end fails the test through std::out_of_range.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::initializer_list<float> values) : values_(values) { setRandomSource(this); }
    explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) { setRandomSource(this); }
    ~ScriptedRandom() override { setRandomSource(nullptr); }
    ScriptedRandom(const ScriptedRandom &) = delete;
    ScriptedRandom &operator=(const ScriptedRandom &) = delete;

    float next() override { return values_.at(i_++); }
    size_t drawn() const { return i_; }

private:
    std::vector<float> values_;
    size_t i_ = 0;
};

// The largest single-precision number below 1: the top end of a draw.
inline const float LargestBelowOne = std::nextafter(1.0f, 0.0f);
