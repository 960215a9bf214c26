#include "commands/messages.h"

#include <array>

#include "data/data_files.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/trusted_open.h"

namespace commands {

namespace {

std::string Escape(const char* prefix, unsigned value, int digits) {
    static constexpr std::array<char, 16> Hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string escape = prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) escape += Hex[(value >> shift) & 0xF];
    return escape;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of text, 0
// when there is none.
std::size_t Utf8Length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || length > text.size() || lead > 0xF4) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
    }
    return length;
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t taken = 1;
        if (byte < 0x20 || byte == 0x7F) {
            visible += Escape("\\x", byte, 2);
        } else if (byte < 0x80) {
            visible += text[0];
        } else if (const std::size_t length = Utf8Length(text); length > 0) {
            const auto second = static_cast<unsigned char>(text[1]);
            const bool c1 = byte == 0xC2 && second <= 0x9F;  // U+0080 to U+009F
            visible += c1 ? Escape("\\u00", second, 2) : std::string(text.substr(0, length));
            taken = length;
        } else {
            // A byte of another code page (code page 437's letters) stays,
            // but not one that an 8-bit terminal takes as a command (code
            // page 437's letters of 128 to 159 included).
            visible += byte <= 0x9F ? Escape("\\x", byte, 2) : std::string(1, text[0]);
        }
        text.remove_prefix(taken);
    }
    return visible;
}

void Tell(std::ostream& errors, std::string_view text) {
    errors << "sparked: " << VisibleText(text) << '\n' << std::flush;
}

std::string WorkUnderWay(const std::string& bankName) {
    return bankName + ": an import or a shuffle is under way and did not end within " +
           std::to_string(data::WaitForOtherWorkMilliseconds / 1000) + " seconds; try again once it is done";
}

std::string FailureText(const std::string& name, int dosError) {
    std::string why;
    if (dosError == platform::DosAccessDenied && platform::LastOpenRefusedALink()) {
        why = ": another user's link, not followed";
    } else if (dosError == platform::DosAccessDenied && platform::IsOnReadOnlyFileSystem(name)) {
        why = ": the file system is read-only";
    }
    return platform::DosFailureText(name, dosError) + why;
}

}  // namespace commands
