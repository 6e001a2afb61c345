/*
 * Turns a document record into the service's JSON body and back. Writing and reading use the same
 * eight keys, so they have to change together. Only the name is treated unevenly: it goes out as
 * it stands but passes through a file name cap when it comes in.
 */
#include "Core/Model/HVModelDocument.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

using JsonFields::Json;

Json HVModelDocument::packJsonData() const {
    Json body = Json::object();
    BodyFields::put(body, "id", documentID);
    BodyFields::put(body, "createTime", createTime);
    BodyFields::put(body, "modifyTime", modifyTime);
    BodyFields::put(body, "creatorLoginName", creatorLoginName);
    BodyFields::put(body, "documentName", documentName);
    BodyFields::put(body, "mimeType", mimeType);
    BodyFields::put(body, "resourceId", resourceId);
    BodyFields::put(body, "showSize", showSize);
    return body;
}

void HVModelDocument::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    documentID = JsonFields::int64(body, "id");
    createTime = JsonFields::int64(body, "createTime");
    modifyTime = JsonFields::int64(body, "modifyTime");
    creatorLoginName = JsonFields::text(body, "creatorLoginName");
    // The label reads documentID, so the id has to be parsed before the name: id 7 gives "document
    // 7", an absent id "document 0".
    documentName = ReceivedName::cappedFileName(JsonFields::text(body, "documentName"), "the name",
                                                [this] { return "document " + std::to_string(documentID.value_or(0)); });
    showSize = JsonFields::text(body, "showSize");
    mimeType = JsonFields::text(body, "mimeType");
    resourceId = JsonFields::text(body, "resourceId");
}

}  // namespace quenta
