// The FNV-1a hash of bytes, 32 bits: what the journals write after an entry,
// so that an entry torn by a kill does not match it.
#pragma once

#include <cstdint>
#include <span>

namespace data {

constexpr std::uint32_t FnvStart = 2166136261u;
constexpr std::uint32_t FnvPrime = 16777619u;

// A run of bytes hashed on from hash (FnvStart for a first run).
constexpr std::uint32_t FnvChecksum(std::span<const std::uint8_t> bytes, std::uint32_t hash = FnvStart) {
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * FnvPrime;
    return hash;
}

}  // namespace data
