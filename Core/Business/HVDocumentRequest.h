#pragma once

#include <cstdint>
#include <string>

#include "Core/Model/RecordTypes.h"
#include "Core/Utils/HVResourceInfo.h"

namespace quenta {

// The user's own documents on the service: paging, deletion, keeping a stored file as a document
// and sharing a local file as one. Each operation reports only by notification (object none) with
// the answer's Outcome and its keys; a request that fails on its way, or is started without a
// session (nothing is sent), reports Outcome::networkFailure().
// Nothing is stored locally. Operations may be called from any thread.
class HVDocumentRequest {
public:
    static constexpr const char* kPreQuery = "HVNOTIFY_DOCUMENT_PRE_QUERY";
    static constexpr const char* kDelete = "HVNOTIFY_DOCUMENT_DELETE";
    static constexpr const char* kSave = "HVNOTIFY_DOCUMENT_SAVE";
    static constexpr const char* kCreate = "HVNOTIFY_DOCUMENT_CREATE";

    static HVDocumentRequest& getInstance();

    // "docList" (HVModelDocument list): the page older than the document (none: the newest).
    void queryPreDocuments(Number documentId, int64_t count);
    void deleteDocument(int64_t documentId);
    // On success "document"; a refusal reads as a failure on the way.
    void saveToMyDocuments(const std::string& resourceId, const std::string& documentName);
    // "document" and "resInfo" (the resource info given); a failure also carries "resInfo" and the
    // failure's text (404, "网络异常" without a session).
    void createDocument(const HVResourceInfo& info);

private:
    HVDocumentRequest() = default;
};

}  // namespace quenta
