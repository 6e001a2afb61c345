/*
 * Packs a picture and a text into one message body and reads them back. The body is a part count
 * followed by the parts, each with its headers length, data length, headers and data. Packing
 * writes the SMIL layout, then the text if there is one, then the picture, and encodes the whole
 * as Base64. Parsing decodes it, walks the parts by their lengths and tells them apart by the
 * first header byte, so both directions depend on the same content type constants.
 */
#include "Core/Business/HVMms.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/Base64.h"

namespace quenta {

namespace {

constexpr uint8_t kPartsWithText = 3;
constexpr uint8_t kPartsWithoutText = 2;
// The length covers the 16 characters of the name, its closing zero byte and the two bytes that
// smilHeaders adds after it: 16 + 1 + 2 = 19.
constexpr uint8_t kSmilContentType = 0x13;  // general form of length 19: "application/smil", charset
constexpr uint8_t kTextContentType = 0x03;  // general form of length 3: text/plain, charset UTF-8
constexpr uint8_t kContentId = 0xC0;
constexpr uint8_t kContentLocation = 0x8E;
// A second picture of the same second takes the next free name; after this many the picture is
// not written.
constexpr int kMaxNameAttempts = 1000;

// The src names must match the ones given in textHeaders and pictureHeaders, or the layout points
// at parts that do not exist.
constexpr std::string_view kSmil =
    "<smil>\r\n<head><meta name=\"title\" content=\"mms\"/><layout><root-layout background-color=\"#ffffff\" "
    "width=\"480\" height=\"800\" /><region id=\"Image\" left=\"0%\" top=\"0%\" width=\"100%\" height=\"84%\" "
    "fit=\"meet\"/><region id=\"Text\" left=\"0%\" top=\"84%\" width=\"100%\" height=\"16%\" fit=\"meet\"/>"
    "</layout></head><body><par><text src=\"Temp.txt\" region=\"Text\"/><img src=\"Temp.png\" region=\"Image\"/>"
    "</par></body></smil>";

void appendText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Content-ID "<name>" and Content-Location "name", each ending with a zero byte.
void appendNames(Bytes& out, std::string_view name) {
    out.push_back(kContentId);
    appendText(out, "<");
    appendText(out, name);
    appendText(out, ">");
    out.push_back(0);
    out.push_back(kContentLocation);
    appendText(out, name);
    out.push_back(0);
}

Bytes smilHeaders() {
    Bytes headers{kSmilContentType};
    appendText(headers, "application/smil");
    headers.insert(headers.end(), {0x00, 0x81, 0x83});
    appendNames(headers, "halvo.smil");
    return headers;
}

Bytes textHeaders() {
    Bytes headers{kTextContentType, 0x83, 0x81, 0xEA};
    appendNames(headers, "Temp.txt");
    return headers;
}

Bytes pictureHeaders() {
    Bytes headers{0xA0};
    appendNames(headers, "Temp.png");
    return headers;
}

// One part: headers length (one byte), data length, headers, data.
bool appendPart(Bytes& out, const Bytes& headers, ByteView data) {
    // One byte is enough while the headers stay below 128 bytes (46, 26 and 23 now); unpackBody
    // reads it as a uintvar, where a set high bit would mean that another byte follows.
    out.push_back(static_cast<uint8_t>(headers.size()));
    // On failure the length byte above is already in the buffer, so the caller has to drop the
    // whole body.
    if (HVMms::set7BitLengthValue(out, data.size()) == 0) return false;
    out.insert(out.end(), headers.begin(), headers.end());
    out.insert(out.end(), data.begin(), data.end());
    return true;
}

// Writes the picture to a new file of the "MsgImages" folder; none when no new file could be made.
std::optional<std::filesystem::path> writeNewPictureFile(const Bytes& picture) {
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const auto path = CoreUtils::getMMSAttachFullName(attempt == 0 ? std::string() : std::to_string(attempt));
        // Exclusive: fails when the file exists, so a picture of the same second never replaces
        // another. The user's own file, whatever the umask.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        std::FILE* file = descriptor < 0 || ::fchmod(descriptor, S_IRUSR | S_IWUSR) != 0 ? nullptr : ::fdopen(descriptor, "wb");
        // After a successful fdopen the descriptor belongs to the stream and fclose closes it;
        // only without a stream is it closed here.
        if (!file && descriptor >= 0) ::close(descriptor);
        if (!file) {
            // A taken name leads to the next number. With no file at the path, the failure has
            // another cause and further names are not tried.
            if (CoreUtils::fileIsExist(path)) continue;
            return std::nullopt;
        }
        const bool written = std::fwrite(picture.data(), 1, picture.size(), file) == picture.size();
        // fclose comes first in the condition so that the stream is closed even after a short
        // write; it can also fail itself when flushing the last bytes. Either failure removes the
        // partial file.
        if (std::fclose(file) == 0 && written) return path;
        std::remove(path.c_str());
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Seven bits go into each byte, highest group first, with the high bit set on all but the last.
// 300 is 2 * 128 + 44 and becomes 0x82 0x2C; 0 still takes one byte.
size_t HVMms::set7BitLengthValue(Bytes& out, uint64_t value) {
    if (value > kMaxUintvar) return 0;
    size_t count = 1;
    while (count < 4 && value >> (7 * count)) ++count;
    for (size_t index = count; index-- > 0;) {
        const auto group = static_cast<uint8_t>((value >> (7 * index)) & 0x7F);
        out.push_back(index == 0 ? group : static_cast<uint8_t>(group | 0x80));
    }
    return count;
}

std::optional<uint64_t> HVMms::get7BitLengthValue(ByteView body, size_t& cursor) {
    uint64_t value = 0;
    for (size_t read = 0; read < kMaxUintvarBytes && cursor < body.size(); ++read) {
        const uint8_t byte = body[cursor++];
        value = value * 128 + (byte & 0x7F);
        if (!(byte & 0x80)) return value;
    }
    // The cursor has moved past the bytes read even though there is no value, so the caller cannot
    // go on from here.
    return std::nullopt;
}

std::optional<Bytes> HVMms::packBody(const Bytes& picture, const std::string& text) {
    Bytes body{text.empty() ? kPartsWithoutText : kPartsWithText};
    const ByteView smil(reinterpret_cast<const uint8_t*>(kSmil.data()), kSmil.size());
    appendPart(body, smilHeaders(), smil);
    if (!text.empty() &&
        !appendPart(body, textHeaders(), ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        return std::nullopt;
    }
    if (!appendPart(body, pictureHeaders(), picture)) return std::nullopt;
    return body;
}

HVMms::Contents HVMms::unpackBody(ByteView body) {
    Contents contents;
    if (body.empty()) return contents;
    size_t cursor = 0;
    const uint8_t parts = body[cursor++];
    for (uint8_t part = 0; part < parts; ++part) {
        const auto headersLength = get7BitLengthValue(body, cursor);
        if (!headersLength) break;
        const auto dataLength = get7BitLengthValue(body, cursor);
        if (!dataLength) break;
        const size_t left = body.size() - cursor;
        // The headers are checked first so that the subtraction cannot wrap below zero. With 100
        // bytes left and 23 of headers, data of 80 exceeds 77 and ends the walk; parts already
        // read are kept.
        if (*headersLength > left || *dataLength > left - *headersLength) break;
        const ByteView data = body.subspan(cursor + *headersLength, *dataLength);
        // A part without headers gets 0, which matches neither content type, so its size alone
        // decides whether it is taken as a picture.
        const uint8_t firstHeader = *headersLength > 0 ? body[cursor] : 0;
        if (firstHeader == kTextContentType) {
            // Malformed UTF-8 reads as U+FFFD.
            contents.msgText = UnicodeText::repaired(asText(data));
        } else if (firstHeader != kSmilContentType && data.size() >= kMinPictureSize) {
            contents.picture = Bytes(data.begin(), data.end());
        }
        cursor += *headersLength + *dataLength;
    }
    return contents;
}

void HVMms::HVMmsAttachPack() {
    if (attachData.empty()) return;
    if (const auto body = packBody(attachData, msgText)) attachDataBase64 = Base64::encode(*body);
}

void HVMms::HVMmsAttachParse() {
    if (attachDataBase64.empty()) return;
    const auto body = Base64::decode(attachDataBase64);
    if (!body) return;
    Contents contents = unpackBody(*body);
    // The text is replaced even when the body holds no picture, and becomes empty when there is no
    // text part.
    msgText = std::move(contents.msgText);
    if (!contents.picture) return;
    // The file is written before the bytes are moved out below. If that fails, attachPath keeps
    // its old value and attachData still receives the picture.
    if (auto path = writeNewPictureFile(*contents.picture)) attachPath = std::move(*path);
    attachData = std::move(*contents.picture);
}

}  // namespace quenta
