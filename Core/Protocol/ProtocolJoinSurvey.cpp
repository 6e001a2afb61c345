#include "Core/Protocol/ProtocolJoinSurvey.h"

#include "Core/Model/RecordLists.h"
#include "Core/Network/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolJoinSurvey::ProtocolJoinSurvey() { CommandHeader::initRequest(*this, kCode); }

void ProtocolJoinSurvey::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "surveyId", surveyId);
    if (activityRecords) body["activityRecords"] = RecordLists::pack(*activityRecords);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
