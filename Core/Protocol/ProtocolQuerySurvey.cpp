/*
 * Requests one survey by its identifier and reads the record from a successful reply.
 */
#include "Core/Protocol/ProtocolQuerySurvey.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQuerySurvey::ProtocolQuerySurvey() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQuerySurvey::pack() {
    BodyFields::put(genBody(), "surveyId", surveyId);
    ProtocolBaseEx::pack();
}

void ProtocolQuerySurvey::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // The state code comes from the base parse above; when it is not 0, survey keeps its previous
    // value.
    if (stateCode() == 0) survey = BodyReading::record<HVModelSurvey>(WireFields::objectOrEmpty(body), "survey");
}

}  // namespace quenta
