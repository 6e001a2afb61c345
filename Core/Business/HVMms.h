#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

// One multimedia-message body in the WSP multipart form: a fixed SMIL presentation, the text (a
// part only when it is not empty) and a picture, carried as Base64 text.
class HVMms {
public:
    // Variable-length integers hold at most 28 bits when written; a read stops after this many
    // bytes.
    static constexpr uint32_t kMaxUintvar = (uint32_t{1} << 28) - 1;
    static constexpr size_t kMaxUintvarBytes = 5;
    // Parts of this many bytes or fewer that are neither SMIL nor text are no picture.
    static constexpr size_t kMinPictureSize = 51;

    // What a body holds; the picture is the last picture part found.
    struct Contents {
        std::string msgText;
        std::optional<Bytes> picture;
    };

    Bytes attachData;
    std::string msgText;
    std::filesystem::path attachPath;
    std::string attachDataBase64;

    // Packs attachData and msgText into attachDataBase64. Nothing without picture data, nor for a
    // picture or text of 2^28 bytes or more, which a length field cannot hold.
    void HVMmsAttachPack();
    // Reads attachDataBase64: the text into msgText (empty when it is not UTF-8), the picture into attachData and into a new file
    // in the documents' "MsgImages" folder (attachPath), never replacing an existing file. Nothing
    // without text, for text that is not Base64, or for a body whose lengths lie.
    void HVMmsAttachParse();

    // The body of a picture and a text; none when a length exceeds kMaxUintvar.
    static std::optional<Bytes> packBody(const Bytes& picture, const std::string& text);
    // The parts of a body, read until the declared count or until a part's lengths reach past the
    // end.
    static Contents unpackBody(ByteView body);

    // Appends the value as a WSP uintvar; returns the bytes written (1 to 4), 0 when it exceeds
    // kMaxUintvar.
    static size_t set7BitLengthValue(Bytes& out, uint64_t value);
    // Reads a uintvar at `cursor` and moves past it; none when it runs past the end or over
    // kMaxUintvarBytes bytes.
    static std::optional<uint64_t> get7BitLengthValue(ByteView body, size_t& cursor);
};

}  // namespace quenta
