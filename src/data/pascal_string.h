// A length-prefixed string field of a record: one length byte and room for
// Room characters. The bytes are kept exactly as they were read, so a record
// written back unchanged keeps every byte, the ones past the length included.
// A length byte larger than the room (a damaged or foreign file) reads as the
// full room and goes back to the file unchanged unless the field is set.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace data {

template <std::size_t Room>
class PascalString {
public:
    static constexpr std::size_t Size = Room + 1;

    std::string Value() const {
        const std::size_t length = std::min<std::size_t>(bytes_[0], Room);
        return std::string(reinterpret_cast<const char*>(bytes_.data() + 1), length);
    }

    // The same characters without a copy, valid while the string lives.
    std::string_view View() const {
        const std::size_t length = std::min<std::size_t>(bytes_[0], Room);
        return std::string_view(reinterpret_cast<const char*>(bytes_.data() + 1), length);
    }

    // Stores the first Room characters of text; bytes past it keep what they held.
    void Set(std::string_view text) {
        const std::size_t length = std::min(text.size(), Room);
        bytes_[0] = static_cast<std::uint8_t>(length);
        std::copy_n(text.begin(), length, bytes_.begin() + 1);
    }

    // Set, but only when text differs from the value: a field left as it
    // was (Enter alone) keeps its bytes, its length byte too.
    void Change(std::string_view text) {
        if (text != View()) Set(text);
    }

    // The length byte as the file holds it, which a damaged file may have past the room.
    std::uint8_t LengthByte() const { return bytes_[0]; }

    void Load(std::span<const std::uint8_t> from) { std::copy_n(from.begin(), Size, bytes_.begin()); }
    void Store(std::span<std::uint8_t> to) const { std::copy_n(bytes_.begin(), Size, to.begin()); }

    bool operator==(const PascalString&) const = default;

private:
    std::array<std::uint8_t, Size> bytes_{};
};

}  // namespace data
