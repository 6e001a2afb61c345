#include "Core/Protocol/ProtocolSyncUserMessage.h"

#include <nlohmann/json.hpp>

#include "Core/Network/SpooledFrame.h"
#include "Core/Protocol/WireFields.h"
#include "Platform/Foundation/JsonListReader.h"

namespace quenta {

ProtocolSyncUserMessage::ProtocolSyncUserMessage() : ProtocolSyncBase(kCode, "synchUserMessageCmds") {
    setAcceptsSpooledReply(true);
}

ProtocolSyncUserMessage::SpooledReading ProtocolSyncUserMessage::parseSpooledReply(
        const SpooledFrame& frame, size_t maxStringLength, uint64_t maxTextSize, const std::function<bool()>& stop,
        const OnCommand& onCommand) {
    SpooledFrame::BodyReader body(frame, maxTextSize);
    bool stopped = false;
    const auto reply = JsonListReader::read(
            [&](std::string& piece) {
                stopped = stop();
                return !stopped && body.next(piece);
            },
            listKey(), maxStringLength,
            [&](nlohmann::json element, bool oversizedString) {
                if (!element.is_object()) return;  // skipped, as in a reply held whole
                HVPTModelSyncUserMsgCmd command;
                command.parseJsonData(element);
                command.oversizedString = oversizedString;
                onCommand(command);
            });
    if (stopped) return SpooledReading::stopped;
    if (body.overBound()) return SpooledReading::overBound;
    if (!reply || body.corrupt()) return SpooledReading::damaged;
    parseBody(&*reply);
    return SpooledReading::read;
}

nlohmann::json ProtocolSyncUserMessage::packCommands() const { return WireFields::packed(syncUserMsgCmdArray_); }

void ProtocolSyncUserMessage::readCommands(const nlohmann::json& reply) {
    syncUserMsgCmdResArray_ = WireFields::models<HVPTModelSyncUserMsgCmd>(reply, listKey());
}
}  // namespace quenta
