/*
 * Packs the request for an audio conference and reads the conference, and possibly its group, from
 * the reply. Values are written through a reference to the packet's own body.
 */
#include "Core/Protocol/ProtocolCreateAudioConference.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCreateAudioConference::ProtocolCreateAudioConference() { CommandHeader::initRequest(*this, kCode); }

void ProtocolCreateAudioConference::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "audioCon", audioCon);
    BodyFields::put(body, "notifyAll", notifyAll);
    // Called last, once the body holds its values.
    ProtocolBaseEx::pack();
}

void ProtocolCreateAudioConference::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    audioCon = BodyReading::record<HVModelAudioConference>(reply, "audioCon");
    // The key test keeps an earlier qun when the reply has none, whereas audioCon is reassigned on
    // each parse, whatever the state.
    if (reply.contains("qun")) qun = BodyReading::record<HVModelMessageGroup>(reply, "qun");
}

}  // namespace quenta
