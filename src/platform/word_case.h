// Word case, as the search of the question list compares texts: the first
// character of a text and every character after a blank in upper case, every
// other letter A..Z in lower case, all other characters as they are.
#pragma once

#include <span>
#include <string_view>

namespace platform {

// The character at a position of a text in word case, given the character
// before it in the text (a blank at the start).
constexpr char WordCase(char character, char previous) {
    if (previous == ' ') return character >= 'a' && character <= 'z' ? static_cast<char>(character - 32) : character;
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32) : character;
}

// Text in word case into room (at least as long as text); the part of room
// that holds it.
inline std::string_view InWordCase(std::string_view text, std::span<char> room) {
    if (text.empty()) return {};
    room[0] = WordCase(text[0], ' ');
    // Each character depends only on the text, not on the characters done
    // before it, so the compiler can do many at once.
    for (std::size_t i = 1; i < text.size(); ++i) room[i] = WordCase(text[i], text[i - 1]);
    return {room.data(), text.size()};
}

}  // namespace platform
