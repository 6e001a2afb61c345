#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelMessage.h"

namespace quenta {

// One change of a message in the message synchronisation.
struct HVPTModelSyncUserMsgCmd {
    int32_t action = 0;       // 0 add, 1 delete, 2 update, 3 (service only) as update
    int64_t clientRecID = 0;  // "clientRecId"
    int64_t serverRecID = 0;  // "serverRecId"
    std::shared_ptr<HVModelMessage> userMsg = std::make_shared<HVModelMessage>();  // "userMessage"
    // Read from a reply too large to hold: a string the command reads (readsMember) was over the
    // reading cap and was read as "" (ProtocolSyncUserMessage::parseSpooledReply).
    bool oversizedString = false;

    // The head, then the record's packed form under "userMessage" when there is a record.
    nlohmann::json packJsonData() const;
    // The head and the record; without an object under "userMessage" the record becomes null.
    void parseJsonData(const nlohmann::json& body);
    // Whether parseJsonData reads the value at `keys`, from the command down.
    static bool readsMember(std::span<const std::string> keys);
};

}  // namespace quenta
