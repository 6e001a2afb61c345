#pragma once

// Test support of the session, account, contact, service, resource, system-message and
// synchronisation messages: frames built through the class under test and read back by the codec,
// and a device whose facts are known, so that "clientInfo" can be written by hand.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Sequencer.h"
#include "Core/Utils/DeviceFacts.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// What the codec reads back from a packed message's frame.
struct ReadFrame {
    PackageHeader header;
    nlohmann::json body;  // null when the frame has no body
    std::optional<Bytes> attachment;
};

inline ReadFrame readFrame(const ProtocolBase& message) {
    ProtocolBase packet;
    packet.parse(message.packingData());
    ReadFrame frame{packet.packageHeaderRes(), packet.body() ? *packet.body() : nlohmann::json(), std::nullopt};
    if (const auto attachment = packet.attachDataRes())
        frame.attachment = Bytes(attachment->begin(), attachment->end());
    return frame;
}

// Packs the message with `pack`, then numbers it from the shared sequencer as the sender does.
template <class Message, class Pack>
ReadFrame sendAs(Message& message, Pack pack) {
    pack(message);
    const uint16_t seq = Sequencer::getInstance().getSeq();
    message.setHeaderSeq(seq);
    ReadFrame frame = readFrame(message);
    EXPECT_EQ(frame.header.seq, seq);
    return frame;
}

template <class Message>
ReadFrame sent(Message& message) {
    return sendAs(message, [](Message& m) { m.pack(); });
}

// For the requests that cannot go without some values: packFailure() must succeed.
template <class Message>
ReadFrame sentChecked(Message& message) {
    return sendAs(message, [](Message& m) {
        const auto error = m.packFailure();
        EXPECT_FALSE(error) << error->description;
    });
}

// The packed "clientInfo" of the device that DeviceFixture installs, with the shipped client's
// identity.
inline nlohmann::json defaultClientInfo() {
    return nlohmann::json::parse(R"({
        "clientNativeId": "5A0C1E2D-DEVICE", "clientType": 1, "osName": "iPhone OS", "osVersion": "6.1.3",
        "platformVendor": "Apple", "platformModel": "iPhone", "screenWidth": 320, "screenHeight": 480,
        "versionMajor": "2.0.1", "versionMin": "120", "compressType": 3})");
}

inline nlohmann::json withClientInfo(nlohmann::json body) {
    body["clientInfo"] = defaultClientInfo();
    return body;
}

// One request of a table: how it is built and sent, and the frame it must give. (Named apart
// from the message round trip's case: both live in one test program.)
struct SentRequestCase {
    const char* name;
    std::function<ReadFrame()> send;
    uint32_t code;
    nlohmann::json body;
};

// Every request goes out as a request of its command with exactly its body.
template <size_t N>
void expectRequests(const SentRequestCase (&cases)[N]) {
    for (const SentRequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadFrame frame = c.send();
        EXPECT_EQ(frame.header.ptclModelType, c.code);
        EXPECT_EQ(frame.header.msgAction, PackageHeader::kActionRequest);
        EXPECT_EQ(frame.body, c.body);
    }
}

// A fresh main loop, defaults and sequencer, and a device with known facts.
class DeviceFixture : public ManualClockTest {
protected:
    DeviceFixture() {
        Sequencer::resetInstance();
        DeviceFacts device;
        device.model = "iPhone";
        device.machine = "iPhone5,2";
        device.systemName = "iPhone OS";
        device.systemVersion = "6.1.3";
        device.identifier = "5A0C1E2D-DEVICE";
        device.timeZone = "Asia/Shanghai";
        DeviceFacts::setCurrent(device);
    }
    ~DeviceFixture() override {
        DeviceFacts::resetCurrent();
        Sequencer::resetInstance();
    }

    // Parses `json` and hands it to the message's parseBody.
    template <class Message>
    static void read(Message& message, const char* json) {
        const nlohmann::json body = nlohmann::json::parse(json);
        message.parseBody(&body);
    }
};

}  // namespace quenta::test
