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

    // Nothing when no temporary file can be made.
    static std::shared_ptr<SpooledFrame> create();
    ~SpooledFrame();
    SpooledFrame(const SpooledFrame&) = delete;
    SpooledFrame& operator=(const SpooledFrame&) = delete;

    // Appends bytes of the frame; false when the file could not take them.
    [[nodiscard]] bool append(ByteView bytes);
    uint64_t size() const { return size_; }
    // The first `count` bytes of the frame (fewer when it is shorter).
    Bytes head(size_t count) const;

    // The text of the body block, piece by piece.
    class BodyReader {
    public:
        explicit BodyReader(const SpooledFrame& frame);
        // Replaces `piece` by the next piece of text; false at the end of the body, or when the body
        // block passes the end of the frame or its compression is damaged (corrupt() tells).
        bool next(std::string& piece);
        bool corrupt() const { return corrupt_; }

    private:
        // Reads the next bytes of the block into input_; false at its end.
        bool readInput();

        const SpooledFrame& frame_;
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
