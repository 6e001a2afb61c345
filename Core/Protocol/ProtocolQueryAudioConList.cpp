/*
 * Requests conferences, narrowed to one group when qunId is set, and reads them as a list.
 */
#include "Core/Protocol/ProtocolQueryAudioConList.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryAudioConList::ProtocolQueryAudioConList() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryAudioConList::pack() {
    // An unset id leaves the key out, which widens the query to every group.
    BodyFields::put(genBody(), "qunId", qunId);
    ProtocolBaseEx::pack();
}

void ProtocolQueryAudioConList::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Replaces the previous list.
    audioConList = WireFields::models<HVModelAudioConference>(WireFields::objectOrEmpty(body), "audioConList");
}

}  // namespace quenta
