/*
 * Reads and writes message synchronisations, with two ways to take a reply. A reply held whole
 * goes through parseBody() and readCommands() into the result list. A spooled one is streamed by
 * parseSpooledReply(), which passes each command to a callback and uses parseBody() just for the
 * members outside the list.
 */
#include "Core/Protocol/ProtocolSyncUserMessage.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "Core/Network/SpooledFrame.h"
#include "Core/Protocol/WireFields.h"
#include "Platform/Foundation/JsonListReader.h"

namespace quenta {

ProtocolSyncUserMessage::ProtocolSyncUserMessage() : ProtocolSyncBase(kCode, "synchUserMessageCmds") {
    setAcceptsSpooledReply(true);
}

// Commands may already have been handed on when the result is damaged or stopped, so a caller
// can't take their arrival as proof of a complete reply.
ProtocolSyncUserMessage::SpooledReading ProtocolSyncUserMessage::parseSpooledReply(
        const SpooledFrame& frame, size_t maxStringLength, const StopReading& stop, const OnCommand& onCommand) {
    // Whether the status came before the list, and was success: only then is the list handed on
    // as it is read.
    bool statusFirst = false;
    // Parses the members into this message, because the status is then read from stateCode().
    const auto succeeded = [this](const nlohmann::json& members) {
        parseBody(&members);
        return stateCode() == 0;
    };
    const auto readPass = [&](const JsonListReader::OnListStart& handsOn, std::optional<nlohmann::json>& reply) {
        SpooledFrame::BodyReader body(frame, SpooledFrame::kUnboundedText);
        bool stopped = false;
        reply = JsonListReader::read(
                [&](std::string& piece) {
                    // Asked before each piece is fetched; ending the input here makes the JSON
                    // look cut off.
                    stopped = stop(body.textRead());
                    return !stopped && body.next(piece);
                },
                listKey(), maxStringLength,
                [&](nlohmann::json element, bool oversizedString) {
                    if (!element.is_object()) return;  // skipped, as in a reply held whole
                    HVPTModelSyncUserMsgCmd command;
                    command.parseJsonData(element);
                    command.oversizedString = oversizedString;
                    onCommand(command);
                },
                handsOn, HVPTModelSyncUserMsgCmd::readsMember);
        // Checked first, since a stopped reading also leaves incomplete JSON and would otherwise
        // count as damaged.
        if (stopped) return SpooledReading::stopped;
        if (!reply || body.corrupt()) return SpooledReading::damaged;
        return SpooledReading::read;
    };
    std::optional<nlohmann::json> reply;
    SpooledReading reading = readPass(
            [&](const nlohmann::json& members) {
                // Runs when the list begins, with the members seen before it. For
                // {"stateCode":0,"synchUserMessageCmds":[...]} the status is known and the
                // commands flow in this pass; with the two keys swapped they wait for the second.
                statusFirst = members.contains("stateCode");
                return statusFirst && succeeded(members);
            },
            reply);
    // A status after the list: the text is read again for the list once the status is known.
    if (reading == SpooledReading::read && !statusFirst && succeeded(*reply)) {
        // No start check is passed this time: the status is already known to be success.
        reading = readPass({}, reply);
    }
    if (reading != SpooledReading::read) return reading;
    // Takes in the members that followed the list, which the early check couldn't see.
    parseBody(&*reply);
    return SpooledReading::read;
}

nlohmann::json ProtocolSyncUserMessage::packCommands() const { return WireFields::packed(syncUserMsgCmdArray_); }

void ProtocolSyncUserMessage::readCommands(const nlohmann::json& reply) {
    syncUserMsgCmdResArray_ = WireFields::models<HVPTModelSyncUserMsgCmd>(reply, listKey());
}
}  // namespace quenta
