#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceStore.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// Each account's own documents: a stored file registered as a document (13101) or kept from a
// file someone shared (13104), the page older than a known document (13102) and deletion (13103).
// A document names a file the resource store holds; another is refused. Requests need a signed-in
// session. Handlers run on the service's run loop.
class DocumentDesk {
public:
    static constexpr int64_t kStateUnknownResource = 803;
    static constexpr const char* kUnknownResourceText = "资源不存在";

    DocumentDesk(LocalService& service, SessionDesk& sessions, const ResourceStore& resources);

    // Registers a stored file as a document of the account (the body's "resourceId", "documentName"
    // and "mimeType"), as creation does; null when the store lacks the file.
    nlohmann::json add(const std::string& account, const nlohmann::json& body);
    // The account's documents, oldest first.
    std::vector<nlohmann::json> documentsOf(const std::string& account) const;

private:
    std::vector<ServiceReply> handle(uint32_t command, const nlohmann::json& body, const std::string& account);
    // Under the lock: a new document of the account, null when the store lacks its file.
    nlohmann::json addLocked(const std::string& account, const nlohmann::json& body);

    const ResourceStore& resources_;
    mutable std::mutex mutex_;
    std::map<int64_t, nlohmann::json> documents_;  // by id, each with its "owner"
    int64_t nextId_ = 1;
};

}  // namespace quenta::service
