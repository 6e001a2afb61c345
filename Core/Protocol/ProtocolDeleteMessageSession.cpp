/*
 * Puts the conversation's identifier into the body, then lets the base pack it; the reply needs no
 * reading here.
 */
#include "Core/Protocol/ProtocolDeleteMessageSession.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolDeleteMessageSession::ProtocolDeleteMessageSession() { CommandHeader::initRequest(*this, kCode); }

void ProtocolDeleteMessageSession::pack() {
    BodyFields::put(genBody(), "dialogId", dialogId);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
