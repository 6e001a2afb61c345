#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

#include "Platform/Foundation/Bytes.h"

namespace quenta::test::CatchUpReplies {

// Replies of the message synchronisation as large as a test needs, made without holding their text.

// A gzip stream made of texts, each compressed on its own (after a full flush), so that a text
// repeated many times is compressed once: a body of gigabytes is made in a moment.
class GzipBuilder {
public:
    GzipBuilder();
    ~GzipBuilder();
    GzipBuilder(const GzipBuilder&) = delete;
    GzipBuilder& operator=(const GzipBuilder&) = delete;

    void add(const std::string& text, size_t times = 1);
    // The stream, its trailer holding the check and the length of everything added.
    Bytes finish();

private:
    // The shortest text whose compressed bytes are kept for the next add of the same text.
    static constexpr size_t kRememberedSize = 64 * 1024;

    Bytes compress(const std::string& text, int flush);

    z_stream stream_{};
    Bytes out_;
    uLong crc_ = 0;
    uint64_t size_ = 0;
    size_t headerLeft_ = 10;  // of the gzip header, not yet written
    // A text's compressed bytes after a full flush, and its check.
    struct Unit {
        Bytes bytes;
        uLong crc = 0;
    };
    // The last long text added, and its unit.
    std::string rememberedText_;
    Unit remembered_;
};

// The start of a reply of time 900000, up to its list of commands.
constexpr const char* kHead = R"({"stateCode":0,"stateDesc":"","serverSynchTime":900000,"synchUserMessageCmds":[)";

// One add command of 13900000002's text (as Base64) under `id`, as a piece of the list; and the
// command in three pieces: its head up to the text, the text, the tail.
std::string command(int64_t id, const std::string& base64, bool first);
std::string commandHead(int64_t id, bool first);
constexpr const char* kCommandTail = R"(","contactInfos":[{"value":"13900000002"}]}})";
// A text of 250,000 bytes whose first 12 bytes tell it apart; as Base64.
std::string distinctText(int64_t id);
// The reply frame of the message synchronisation `seq` whose body is `gzip`.
Bytes frame(const Bytes& gzip, uint16_t seq);

}  // namespace quenta::test::CatchUpReplies
