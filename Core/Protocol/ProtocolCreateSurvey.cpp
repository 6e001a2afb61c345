/*
 * Sends a new survey and, on success, swaps it for the one the service returns.
 */
#include "Core/Protocol/ProtocolCreateSurvey.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCreateSurvey::ProtocolCreateSurvey() { CommandHeader::initRequest(*this, kCode); }

void ProtocolCreateSurvey::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "notifyAll", notifyAll);
    BodyFields::put(body, "survey", survey);
    ProtocolBaseEx::pack();
}

void ProtocolCreateSurvey::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // The same field serves both directions: after a non-zero state code it still holds the survey
    // that was sent.
    if (stateCode() == 0) survey = BodyReading::record<HVModelSurvey>(WireFields::objectOrEmpty(body), "survey");
}

}  // namespace quenta
