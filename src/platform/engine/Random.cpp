/*
 * Turns one shared 256-bit state into ints and floats. Seeding replaces the whole state and each
 * draw advances it one step, so results depend on the seed and the order of draws.
 */
#include "platform/engine/Random.h"

namespace kiko {
namespace {

// xoshiro256** seeded through splitmix64.
struct Generator {
    std::uint64_t s[4];
    explicit Generator(std::uint64_t seed) { Seed(seed); }
    void Seed(std::uint64_t seed) {
        // Four distinct mixed words mean even seed 0 avoids the all-zero state, which Next could
        // never leave.
        for (std::uint64_t& word : s) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& Shared() {
    static Generator generator(0);
    return generator;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Shared().Seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the span can exceed int. For Range(3, 7) the span is 4, and a draw of
    // 10 gives 3 + 2 = 5.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Shared().Next() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

// A float holds any 24-bit integer exactly, so the draw converts without rounding.
float Random::value() {
    // 24 random bits over 2^24 - 1, so that both ends can come up.
    return static_cast<float>(Shared().Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

}  // namespace kiko
