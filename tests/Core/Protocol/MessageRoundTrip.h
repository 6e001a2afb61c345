#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Network/ProtocolBase.h"

namespace quenta::test {

// What a message puts on the wire, read back by a plain packet as the receiving side reads it.
struct SentPacket {
    uint32_t code = 0;
    uint8_t action = 0;
    nlohmann::json body;
};

inline SentPacket sentPacket(ProtocolBase& message) {
    message.pack();
    ProtocolBase packet;
    packet.parse(message.packingData());
    return {static_cast<uint32_t>(packet.getProtocolType()), packet.getHeaderAction(),
            packet.body() ? *packet.body() : nlohmann::json()};
}

// A frame carrying `body`, as the service sends a reply or a push.
inline Bytes serviceFrame(const nlohmann::json& body) {
    ProtocolBase packet;
    packet.setBody(body);
    packet.pack();
    return packet.packingData();
}

// One row of a table of requests: a filled message, its command code and the body it must send.
// Requests carry msgAction 1, acknowledgements of pushes (codes of the form x2yy) 2.
struct RequestCase {
    std::string name;
    std::function<std::unique_ptr<ProtocolBase>()> make;
    uint32_t code;
    nlohmann::json body;
};

inline void expectRequests(const std::vector<RequestCase>& cases) {
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = c.make();
        const SentPacket sent = sentPacket(*message);
        EXPECT_EQ(sent.code, c.code);
        EXPECT_EQ(sent.action, c.code / 100 % 10 == 2 ? 2 : 1);
        EXPECT_EQ(sent.body, c.body);
    }
}

}  // namespace quenta::test
