// Inputs for the fuzz tests: a fixed-seed source of random byte strings and of
// valid samples bent the way damaged files and terminal streams are bent, so
// that every run tries the same inputs and a failure can be replayed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class FuzzInput {
public:
    // special: bytes that mean something to the reader under test (line ends,
    // escape bytes, ...); they are inserted in runs more often than chance would.
    FuzzInput(std::uint32_t seed, std::string special) : random_(seed), special_(std::move(special)) {}

    // A number in 0 .. bound - 1 (bound at least 1).
    std::size_t Below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }

    std::string RandomBytes(std::size_t maxLength) {
        std::string bytes(Below(maxLength + 1), '\0');
        for (char& byte : bytes) byte = OneIn(4) ? SpecialByte() : AnyByte();
        return bytes;
    }

    // sample with one to eight edits, no longer than maxLength.
    std::string Mutated(std::string sample, std::size_t maxLength) {
        const std::size_t edits = 1 + Below(8);
        for (std::size_t k = 0; k < edits; ++k) Edit(sample);
        if (sample.size() > maxLength) sample.resize(maxLength);
        return sample;
    }

    // Either kind of input, about one in four random.
    std::string Next(const std::vector<std::string>& corpus, std::size_t maxLength) {
        if (OneIn(4)) return RandomBytes(maxLength);
        return Mutated(corpus[Below(corpus.size())], maxLength);
    }

private:
    char AnyByte() { return static_cast<char>(random_() & 0xFF); }
    char SpecialByte() { return special_[Below(special_.size())]; }

    void Edit(std::string& bytes) {
        const std::size_t at = Below(bytes.size() + 1);
        switch (Below(7)) {
            case 0:
                if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ (1 << Below(8)));
                break;
            case 1:
                if (at < bytes.size()) bytes[at] = AnyByte();
                break;
            case 2:
                bytes.insert(at, 1 + Below(8), SpecialByte());
                break;
            case 3: {
                std::string mixed(1 + Below(8), '\0');
                for (char& byte : mixed) byte = SpecialByte();
                bytes.insert(at, mixed);
                break;
            }
            case 4:
                bytes.resize(at);
                break;
            case 5: {
                const std::size_t length = Below(bytes.size() - at + 1);
                bytes.insert(Below(bytes.size() + 1), bytes.substr(at, length));
                break;
            }
            default:
                bytes.erase(at, Below(bytes.size() - at + 1));
                break;
        }
    }

    std::mt19937 random_;
    std::string special_;
};

// The bytes as a C string literal, for the message of a failed check.
inline std::string Printable(std::string_view bytes) {
    std::string text = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X\"\"", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

}  // namespace testing_support
