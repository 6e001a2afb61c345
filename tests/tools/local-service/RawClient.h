#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <zlib.h>

#include <gtest/gtest.h>

#include "tools/local-service/ServiceCodec.h"

namespace quenta::service {

// A blocking client on plain POSIX sockets.
class RawClient {
public:
    explicit RawClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    void send(const Bytes& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    void request(uint16_t seq, uint32_t command, nlohmann::json body = nlohmann::json::object()) {
        ServicePacket packet;
        packet.msgAction = kActionRequest;
        packet.seq = seq;
        packet.command = command;
        packet.body = std::move(body);
        send(ServiceCodec::encode(packet));
    }
    // The next frame within five seconds of real time: a packet, "heartbeat", or nothing at the end.
    std::optional<ServicePacket> next(bool* heartBeat = nullptr, int waitMillis = 5000) {
        while (true) {
            Bytes frame;
            const auto result = splitter_.next(frame);
            if (result == FrameSplitter::Result::heartBeat) {
                if (heartBeat) *heartBeat = true;
                return std::nullopt;
            }
            if (result == FrameSplitter::Result::frame) return ServiceCodec::decode(frame);
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, waitMillis) <= 0) return std::nullopt;
            uint8_t buffer[65536];
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0) {
                ended_ = true;
                return std::nullopt;
            }
            splitter_.append(ByteView(buffer, static_cast<size_t>(length)));
        }
    }
    bool ended() const { return ended_; }

private:
    int fd_;
    bool connected_ = false;
    bool ended_ = false;
    FrameSplitter splitter_;
};

// A request frame whose body is `json`, zlib-compressed (built by hand, so a body the service's own
// encoder could not write, such as one nested very deeply, can be sent).
inline Bytes compressedRequest(uint16_t seq, uint32_t command, const std::string& json) {
    Bytes body(compressBound(json.size()));
    uLongf length = body.size();
    EXPECT_EQ(compress2(body.data(), &length, reinterpret_cast<const Bytef*>(json.data()), json.size(), 9), Z_OK);
    body.resize(length);
    ServicePacket packet;
    packet.msgAction = kActionRequest;
    packet.seq = seq;
    packet.command = command;
    Bytes frame = ServiceCodec::encode(packet);  // header and an empty body block
    frame[11] = 3;                               // compressed
    const auto put = [&frame](size_t at, size_t value) {
        for (int i = 0; i < 4; ++i) frame[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    put(frame.size() - 4, body.size());
    frame.insert(frame.end(), body.begin(), body.end());
    put(0, frame.size() - 4);
    return frame;
}

}  // namespace quenta::service
