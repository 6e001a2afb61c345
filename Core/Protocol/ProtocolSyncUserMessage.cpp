#include "Core/Protocol/ProtocolSyncUserMessage.h"

#include <nlohmann/json.hpp>

#include "Core/Network/SpooledFrame.h"
#include "Core/Protocol/WireFields.h"
#include "Platform/Foundation/JsonListReader.h"

namespace quenta {

ProtocolSyncUserMessage::ProtocolSyncUserMessage() : ProtocolSyncBase(kCode, "synchUserMessageCmds") {
    setAcceptsSpooledReply(true);
}

bool ProtocolSyncUserMessage::parseSpooledReply(const SpooledFrame& frame, size_t maxStringLength) {
    SpooledFrame::BodyReader body(frame);
    CommandList commands;
    const auto reply = JsonListReader::read(
            [&](std::string& piece) { return body.next(piece); }, listKey(), maxStringLength,
            [&](nlohmann::json element, bool oversizedString) {
                if (!element.is_object()) return;  // skipped, as in a reply held whole
                auto command = std::make_shared<HVPTModelSyncUserMsgCmd>();
                command->parseJsonData(element);
                command->oversizedString = oversizedString;
                commands.push_back(std::move(command));
            });
    if (!reply || body.corrupt()) return false;
    parseBody(&*reply);
    setSyncUserMsgCmdResArray(std::move(commands));
    return true;
}

nlohmann::json ProtocolSyncUserMessage::packCommands() const { return WireFields::packed(syncUserMsgCmdArray_); }

void ProtocolSyncUserMessage::readCommands(const nlohmann::json& reply) {
    syncUserMsgCmdResArray_ = WireFields::models<HVPTModelSyncUserMsgCmd>(reply, listKey());
}
}  // namespace quenta
