#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Network/GZip.h"
#include "Platform/Foundation/Bytes.h"

namespace quenta {

// A frame too large to hold in memory, written to an unnamed temporary file (mode 0600, gone when
// the last holder lets go) as it arrives. Its body block is read back piece by piece, inflated when
// the header says it is compressed, so reading it takes bounded memory whatever its size.
// Written by one thread, then read by one thread at a time.
class SpooledFrame {
public:
    // Bytes of the file read at a time, and the most text one piece of the body holds.
    static constexpr size_t kPieceSize = 64 * 1024;
    // A bound of a body's text that no text reaches, for a reader whose caller bounds it.
    static constexpr uint64_t kUnboundedText = UINT64_MAX - kPieceSize;

    // The folder of temporary files: $TMPDIR, else /tmp.
    static std::string temporaryFolder();
    // Nothing when no temporary file can be made; `why` then tells the system's reason.
    static std::shared_ptr<SpooledFrame> create(std::string& why);
    ~SpooledFrame();
    SpooledFrame(const SpooledFrame&) = delete;
    SpooledFrame& operator=(const SpooledFrame&) = delete;

    // Appends bytes of the frame; false when the file could not take them, `why` then tells the
    // system's reason.
    [[nodiscard]] bool append(ByteView bytes, std::string& why);
    uint64_t size() const { return size_; }
    // The first `count` bytes of the frame (fewer when it is shorter).
    Bytes head(size_t count) const;

    // The text of the body block, piece by piece, up to `maxTextSize` bytes (plain or inflated).
    class BodyReader {
    public:
        BodyReader(const SpooledFrame& frame, uint64_t maxTextSize);
        // Replaces `piece` by the next piece of text; false at the end of the body, when the body
        // block passes the end of the frame or its compression is damaged (corrupt() tells), or
        // when the text would pass its bound (overBound() tells): no byte past it is inflated.
        bool next(std::string& piece);
        bool corrupt() const { return corrupt_; }
        bool overBound() const { return overBound_; }
        // The bytes of text handed on so far.
        uint64_t textRead() const { return textSize_; }

    private:
        // Reads the next bytes of the block into input_; false at its end.
        bool readInput();

        // Hands on `count` bytes of text, unless they pass the bound.
        bool give(const uint8_t* bytes, size_t count, std::string& piece);

        const SpooledFrame& frame_;
        uint64_t maxTextSize_;
        uint64_t textSize_ = 0;  // handed on so far
        bool overBound_ = false;
        bool zipped_ = false;
        uint64_t position_ = 0;   // in the file
        uint64_t remaining_ = 0;  // bytes of the block not yet read
        bool corrupt_ = false;
        Bytes input_;
        Bytes output_;
        std::unique_ptr<GZip::StreamInflater> inflater_;
    };

private:
    explicit SpooledFrame(int descriptor) : descriptor_(descriptor) {}
    // Reads up to `count` bytes at `offset`; the bytes read.
    Bytes readAt(uint64_t offset, size_t count) const;

    int descriptor_;
    uint64_t size_ = 0;
};

}  // namespace quenta
