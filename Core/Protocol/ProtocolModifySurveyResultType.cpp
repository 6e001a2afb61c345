/*
 * Sends a new result type for a survey and, on success, reads the type back from the reply.
 */
#include "Core/Protocol/ProtocolModifySurveyResultType.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolModifySurveyResultType::ProtocolModifySurveyResultType() { CommandHeader::initRequest(*this, kCode); }

void ProtocolModifySurveyResultType::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "surveyId", surveyId);
    BodyFields::put(body, "resultType", resultType);
    ProtocolBaseEx::pack();
}

void ProtocolModifySurveyResultType::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // On failure the requested value stays, so check stateCode() before taking resultType as the
    // one in force.
    if (stateCode() == 0) resultType = WireFields::integer(WireFields::objectOrEmpty(body), "resultType");
}

}  // namespace quenta
