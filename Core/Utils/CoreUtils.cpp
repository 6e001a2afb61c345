/*
 * Holds the stateless helpers for texts, identity, framing and file types. Text work goes to
 * UnicodeText and type lookups to MimeTypeTable; what is added here is mainly the answer for
 * empty, short or unknown input. The file type helpers build on each other: a name gives an
 * extension, which gives a MIME type.
 */
#include "Core/Utils/CoreUtils.h"

#include <sys/random.h>

#include <algorithm>
#include <array>

#include "Core/Utils/DeviceFacts.h"
#include "Core/Utils/MimeTypeTable.h"
#include "Core/Utils/UnicodeText.h"
#include "Core/Utils/UuidText.h"

namespace quenta {

std::string CoreUtils::stringByTrimmingWhitespace(std::string_view text) { return UnicodeText::trimmed(text); }

std::size_t CoreUtils::lengthOfStringByTrimmingWhitespace(std::string_view text) {
    // Counts UTF-16 units, not bytes or characters: an emoji outside the basic plane counts as 2.
    return UnicodeText::utf16Length(UnicodeText::trimmed(text));
}

bool CoreUtils::isWhitespaceAndNewlines(std::string_view text) { return UnicodeText::trimmed(text).empty(); }

bool CoreUtils::IsStringWithAnyText(const std::optional<std::string>& object) { return object && !object->empty(); }

std::string CoreUtils::filterMobileNumber(std::string_view text) {
    std::string number(text);
    // Only these ASCII marks go; a full-width bracket or a tab stays in the number.
    for (char removed : {' ', '-', '(', ')'}) std::erase(number, removed);
    return number;
}

bool CoreUtils::compareCaseInsense(std::string_view a, std::string_view b) {
    // Every text starts with the empty text, so without the first test an empty search key would
    // match everything.
    return !b.empty() && UnicodeText::startsWithIgnoringCase(a, b);
}

bool CoreUtils::rangeOfToString(std::string_view a, std::string_view b) {
    return !b.empty() && a.find(b) != std::string_view::npos;
}

bool CoreUtils::rangeOfToStringArray(const std::vector<std::string>& texts, std::string_view b) {
    return std::any_of(texts.begin(), texts.end(), [b](const std::string& text) { return rangeOfToString(text, b); });
}

bool CoreUtils::isHasInCapital(std::string_view, std::string_view) { return false; }

std::string CoreUtils::getUUID() {
    std::array<uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may deliver fewer bytes than asked, or -1 when a signal interrupts it. The
        // loop asks for the remainder, and the sign is tested before the cast because -1 would
        // become a huge count.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) filled += static_cast<std::size_t>(got);
    }
    // The masks keep the random low bits: 0xFF becomes 0x4F here and 0xBF in the next line.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return UuidText::of(bytes);
}

std::string CoreUtils::getClientNativeId() {
    const DeviceFacts device = DeviceFacts::current();
    if (device.model == "iPhone Simulator" || device.model == "iPod touch") {
        return UnicodeText::utf16Prefix(device.identifier, 6);
    }
    return device.identifier;
}

uint32_t CoreUtils::getPackageHeaderSize(const Bytes& data) {
    if (data.size() < 4) return 0;
    // Each byte is widened before its shift, since a first byte of 0x80 or more would not fit a
    // signed int. 00 00 01 02 gives 258.
    return uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | uint32_t{data[3]};
}

std::string CoreUtils::getExtensionFromFileName(std::string_view name) {
    const std::string trimmed = UnicodeText::trimmed(name);
    const std::size_t dot = trimmed.rfind('.');
    if (dot == std::string::npos) return {};
    // "a.tar.GZ" gives "gz", and a name ending in "." gives the empty text, the same as a name
    // without a dot.
    return UnicodeText::lowercased(std::string_view(trimmed).substr(dot + 1));
}

std::string CoreUtils::getMimeByFilename(const std::filesystem::path& path) {
    const std::string_view mime = MimeTypeTable::mimeForExtension(getExtensionFromFileName(path.filename().string()));
    return mime.empty() ? std::string("application/octet-stream") : std::string(mime);
}

std::string CoreUtils::getTypeByMime(std::string_view mime) { return std::string(MimeTypeTable::shortTypeForMime(mime)); }

bool CoreUtils::isVoiceWithMimeType(std::string_view mime) { return mime == "voice"; }

bool CoreUtils::isImageWithMimeType(const std::optional<std::string>& mime) {
    if (!mime || mime->empty()) return true;  // a resource without a type counts as an image
    for (std::string_view image : {"image/gif", "image/jpeg", "image/png", "image/tiff", "image/x-ms-bmp"}) {
        if (*mime == image) return true;
    }
    return false;
}

}  // namespace quenta
