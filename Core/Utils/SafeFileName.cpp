/*
 * Rewrites a text character by character into one path component, then refuses the dot names and
 * shortens what is too long.
 */
#include "Core/Utils/SafeFileName.h"

#include "Core/Utils/UnicodeText.h"

namespace quenta::SafeFileName {

namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxKeptExtensionBytes = 16;

// The longest start of a UTF-8 text that has at most `bytes` bytes and ends on a character boundary.
std::string_view utf8Prefix(std::string_view text, std::size_t bytes) {
    // Returning here keeps text[bytes] below inside the text. Bytes of the form 10xxxxxx continue
    // a character, so the cut moves back until the first byte dropped starts one.
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

}  // namespace

std::string from(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (std::size_t offset = 0; offset < name.size();) {
        const char32_t c = UnicodeText::nextCodePoint(name, offset);
        UnicodeText::appendUtf8(safe, c == '/' || c == '\\' || c < 0x20 || c == 0x7F ? U'_' : c);
    }
    if (safe == "." || safe == "..") return {};
    // Measured after the rewriting, because a malformed byte can grow into the three bytes of
    // U+FFFD.
    if (safe.size() > kMaxNameBytes) {
        const std::size_t dot = safe.rfind('.');
        // The dot counts towards the limit. A 300-byte name ending in ".txt" keeps its first 251
        // bytes, or slightly fewer at a character boundary, plus these 4.
        const std::string extension =
            dot != std::string::npos && safe.size() - dot <= kMaxKeptExtensionBytes ? safe.substr(dot) : std::string();
        safe = std::string(utf8Prefix(safe, kMaxNameBytes - extension.size())) + extension;
    }
    return safe;
}

std::filesystem::path inFolder(const std::filesystem::path& folder, std::string_view name) {
    const std::string safe = from(name);
    // Joining an empty name would give the folder itself.
    if (safe.empty()) return {};
    return folder / safe;
}

}  // namespace quenta::SafeFileName
