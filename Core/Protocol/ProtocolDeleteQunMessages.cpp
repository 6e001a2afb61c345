/*
 * Packs a list of message identifiers for deletion, under a code that a derived message may
 * choose.
 */
#include "Core/Protocol/ProtocolDeleteQunMessages.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolDeleteQunMessages::ProtocolDeleteQunMessages() : ProtocolDeleteQunMessages(kCode) {}

// ProtocolDeleteQunDocuments comes through here with 5111 and shares pack().
ProtocolDeleteQunMessages::ProtocolDeleteQunMessages(uint32_t code) { CommandHeader::initRequest(*this, code); }

void ProtocolDeleteQunMessages::pack() {
    BodyFields::put(genBody(), "userMessageIdList", userMessageIdList);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
