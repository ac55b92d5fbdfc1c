// The game's one pseudo-random generator: a 32-bit linear congruential
// generator (multiplier 134775813, increment 1) whose draw Random(n) takes the
// high part of state * n. Fixed here, so the same seed gives the same numbers
// on every machine and every standard library; a player's reported deal stays
// the same deal.
#pragma once

#include <cstdint>

namespace plat {

class TRandom {
 public:
  void Randomize(std::uint32_t seed) { state_ = seed; }
  std::uint32_t Seed() const { return state_; }
  // A uniform integer from 0 to n - 1 (0 when n <= 0).
  std::int32_t Random(std::int32_t n) {
    state_ = state_ * 134775813u + 1u;
    if (n <= 0) return 0;
    return std::int32_t((std::uint64_t(state_) * std::uint32_t(n)) >> 32);
  }

 private:
  std::uint32_t state_ = 0;
};

}  // namespace plat
