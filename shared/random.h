// Random draws. One generator for the whole run, seeded once at start-up: draws are
// independent, and the game never reseeds between them (reseeding from a coarse clock
// inside one spin would make successive draws repeat each other).
// Standard library only, so the outcome engine can take a RandomSource.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

class RandomSource {
  public:
    virtual ~RandomSource() = default;

    // A value from 1 to n: the integer part of n times a uniform value in [0, 1),
    // plus 1. floor() rather than rounding, and never n + 1.
    virtual int draw(int n) = 0;

  protected:
    static int drawFromUniform(int n, double uniform) {
        if (n < 1)
            return 1;
        const int value = static_cast<int>(std::floor(n * uniform)) + 1;
        return value > n ? n : (value < 1 ? 1 : value);
    }
};

class SeededRandom final : public RandomSource {
  public:
    SeededRandom() : m_engine(std::random_device{}()) {}
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}

    // The top 53 bits of the engine's output scaled to [0, 1): every double it can
    // give is equally likely, and 1.0 is never reached.
    int draw(int n) override {
        return drawFromUniform(n, static_cast<double>(m_engine() >> 11) * 0x1.0p-53);
    }

  private:
    std::mt19937_64 m_engine;
};

// Tests script the results. Each draw takes the next scripted value and records the
// range it was asked for, so a test can check the order of draws as well as replay it.
// Once the script runs out every draw returns 1 and `exhausted()` turns true. A range
// below 1 answers 1, as the real source does (the scripted value is used up all the
// same); a scripted value outside 1 to n is a broken script and stops the test loudly.
class ScriptedRandom final : public RandomSource {
  public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values) : m_values(values) {}

    void push(int value) { m_values.push_back(value); }
    void push(std::initializer_list<int> values) { m_values.insert(m_values.end(), values); }

    int draw(int n) override {
        m_ranges.push_back(n);
        if (m_values.empty()) {
            m_exhausted = true;
            return 1;
        }
        const int value = m_values.front();
        m_values.pop_front();
        if (n < 1)
            return 1;
        if (value < 1 || value > n)
            throw std::out_of_range("scripted draw " + std::to_string(value) + " outside 1.." +
                                    std::to_string(n));
        return value;
    }

    bool exhausted() const { return m_exhausted; }
    std::size_t remaining() const { return m_values.size(); }
    const std::vector<int>& ranges() const { return m_ranges; }

  private:
    std::deque<int> m_values;
    std::vector<int> m_ranges;
    bool m_exhausted = false;
};
