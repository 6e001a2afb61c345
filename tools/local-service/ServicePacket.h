#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Bytes.h"

namespace quenta::service {

// One packet as the service reads and writes it.
struct ServicePacket {
    uint16_t ptclVersion = 2;
    uint8_t ptclZip = 0;  // as received; chosen by the encoder when writing
    uint8_t msgAction = 0;
    uint16_t seq = 0;
    uint64_t time = 0;
    uint16_t statusCode = 0;
    uint32_t command = 0;
    nlohmann::json body;  // null: no body, or one that is not JSON
    // None or empty: no attachment. Shared, as a file of 20 MiB is not copied on its way through.
    std::shared_ptr<const Bytes> attachment;
};

// msgAction of a client request and of a push; replies carry kActionReply.
constexpr uint8_t kActionRequest = 1;
constexpr uint8_t kActionPush = 1;
constexpr uint8_t kActionReply = 2;

}  // namespace quenta::service
