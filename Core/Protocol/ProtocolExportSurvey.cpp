/*
 * Asks for the export of one survey and, on success, takes the link from the reply.
 */
#include "Core/Protocol/ProtocolExportSurvey.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolExportSurvey::ProtocolExportSurvey() { CommandHeader::initRequest(*this, kCode); }

void ProtocolExportSurvey::pack() {
    BodyFields::put(genBody(), "surveyId", surveyId);
    ProtocolBaseEx::pack();
}

void ProtocolExportSurvey::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // A non-zero state code leaves url alone, including a link from an earlier reply.
    if (stateCode() == 0) url = WireFields::text(WireFields::objectOrEmpty(body), "url");
}

}  // namespace quenta
