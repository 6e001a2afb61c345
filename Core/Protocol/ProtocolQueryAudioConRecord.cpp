/*
 * Requests the call records of the conference named by conId and reads them as a list.
 */
#include "Core/Protocol/ProtocolQueryAudioConRecord.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryAudioConRecord::ProtocolQueryAudioConRecord() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryAudioConRecord::pack() {
    // Added before the base packs; an unset id is left out and raises no error here.
    BodyFields::put(genBody(), "conId", conId);
    ProtocolBaseEx::pack();
}

void ProtocolQueryAudioConRecord::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Overwrites the list of an earlier reply.
    audioConRecordList =
        WireFields::models<HVModelAudioConferenceRecord>(WireFields::objectOrEmpty(body), "audioConRecordList");
}

}  // namespace quenta
