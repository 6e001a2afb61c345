/*
 * Sends the answers to a survey as a list of packed records.
 */
#include "Core/Protocol/ProtocolJoinSurvey.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolJoinSurvey::ProtocolJoinSurvey() { CommandHeader::initRequest(*this, kCode); }

void ProtocolJoinSurvey::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "surveyId", surveyId);
    // An unset list leaves the key out, while a set but empty one is still written.
    if (activityRecords) body["activityRecords"] = WireFields::packed(*activityRecords);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
