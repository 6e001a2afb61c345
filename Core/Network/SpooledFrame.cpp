/*
 * Spools a frame to a nameless temporary file and reads its body block back in bounded pieces. A
 * frame is made by create, filled by append and then handed to a BodyReader, which takes the
 * block's length and compression flag from the head once, at construction, so the whole frame must
 * be appended before a reader is made. Each next call pulls file bytes through readInput, inflates
 * them when needed and passes text through give, which enforces the bound.
 */
#include "Core/Network/SpooledFrame.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "Core/Network/PackageHeader.h"
#include "Platform/Foundation/Configuration.h"

namespace quenta {

namespace {
constexpr size_t kFrameSizeField = 4;
constexpr size_t kZipOffset = 11;
constexpr size_t kBodyLengthSize = 4;
}  // namespace

std::string SpooledFrame::temporaryFolder() {
    return Configuration::value(Configuration::kTemporaryFolder).value_or("/tmp");
}

std::shared_ptr<SpooledFrame> SpooledFrame::create(std::string& why) {
    // mkstemp writes the chosen name over the six X's, so the path needs its own mutable string,
    // which unlink then uses.
    std::string pattern = (std::filesystem::path(temporaryFolder()) / "quenta-frame-XXXXXX").string();
    const int descriptor = ::mkstemp(pattern.data());  // mode 0600
    if (descriptor < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    ::unlink(pattern.c_str());  // nameless: the file goes with its descriptor
    return std::shared_ptr<SpooledFrame>(new SpooledFrame(descriptor));
}

SpooledFrame::~SpooledFrame() { ::close(descriptor_); }

bool SpooledFrame::append(ByteView bytes, std::string& why) {
    while (!bytes.empty()) {
        // Writing at size_ makes a short write resumable: if 6 of 10 bytes go in at size 100,
        // size_ becomes 106 and the other 4 follow there.
        const ssize_t written = ::pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(size_));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported instead.
            why = std::strerror(written < 0 ? errno : ENOSPC);
            return false;
        }
        size_ += static_cast<uint64_t>(written);
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

Bytes SpooledFrame::readAt(uint64_t offset, size_t count) const {
    Bytes bytes(count);
    size_t filled = 0;
    while (filled < count) {
        const ssize_t read = ::pread(descriptor_, bytes.data() + filled, count - filled, static_cast<off_t>(offset + filled));
        if (read <= 0) break;
        filled += static_cast<size_t>(read);
    }
    // A result shorter than `count` is how callers learn that the file ended or a read failed.
    bytes.resize(filled);
    return bytes;
}

Bytes SpooledFrame::head(size_t count) const { return readAt(0, count); }

// Keeps a reference to the frame, so the frame must outlive the reader.
SpooledFrame::BodyReader::BodyReader(const SpooledFrame& frame, uint64_t maxTextSize)
    : frame_(frame), maxTextSize_(maxTextSize) {
    const size_t bodyStart = kFrameSizeField + PackageHeader::kSizeAfterLength + kBodyLengthSize;
    const Bytes head = frame.head(bodyStart);
    if (head.size() < bodyStart) {
        corrupt_ = true;
        return;
    }
    zipped_ = head[kZipOffset] == PackageHeader::kZipGzip;
    const size_t at = bodyStart - kBodyLengthSize;
    // The length is big-endian: bytes 00 01 00 02 give 65538.
    remaining_ = uint64_t{head[at]} << 24 | uint64_t{head[at + 1]} << 16 | uint64_t{head[at + 2]} << 8 | head[at + 3];
    position_ = bodyStart;
    corrupt_ = position_ + remaining_ > frame.size();
    // A plain block's length is its text length, so an oversized one is refused before any piece
    // is read; a compressed one can only be judged while inflating.
    overBound_ = !zipped_ && remaining_ > maxTextSize;
    if (zipped_) inflater_ = std::make_unique<GZip::StreamInflater>();
}

bool SpooledFrame::BodyReader::readInput() {
    if (remaining_ == 0) return false;
    input_ = frame_.readAt(position_, static_cast<size_t>(std::min<uint64_t>(remaining_, kPieceSize)));
    if (input_.empty()) {
        corrupt_ = true;
        return false;
    }
    position_ += input_.size();
    remaining_ -= input_.size();
    return true;
}

bool SpooledFrame::BodyReader::give(const uint8_t* bytes, size_t count, std::string& piece) {
    // textSize_ never passes maxTextSize_, so the subtraction cannot wrap: with a bound of 100 and
    // 90 handed on, 10 bytes pass and 11 are refused.
    if (count > maxTextSize_ - textSize_) {
        overBound_ = true;
        return false;
    }
    textSize_ += count;
    piece.assign(bytes, bytes + count);
    return true;
}

bool SpooledFrame::BodyReader::next(std::string& piece) {
    piece.clear();
    if (corrupt_ || overBound_) return false;
    if (!zipped_) return readInput() && give(input_.data(), input_.size(), piece);
    while (true) {
        if (inflater_->needsInput() && !inflater_->ended()) {
            if (!readInput()) {
                corrupt_ = true;  // the block ended before the stream did
                return false;
            }
            inflater_->give(input_);
        }
        output_.clear();
        // One byte more than the bound allows is enough to tell that the text passes it.
        const uint64_t room = maxTextSize_ - textSize_ + 1;
        if (inflater_->take(static_cast<size_t>(std::min<uint64_t>(kPieceSize, room)), output_) ==
            GZip::InflateStatus::corrupt) {
            corrupt_ = true;
            return false;
        }
        // Text goes out before the end is checked, so the stream's last bytes are delivered and a
        // later call reports the end.
        if (!output_.empty()) return give(output_.data(), output_.size(), piece);
        if (inflater_->ended()) {
            corrupt_ = remaining_ > 0;  // block bytes after the stream's end
            return false;
        }
    }
}

}  // namespace quenta
