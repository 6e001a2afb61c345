/*
 * Keeps document records in one id-ordered map for all accounts and tells them apart by "owner".
 * Requests arrive through DeskReply::onSignedIn with the account already known and are served by
 * handle, while add offers the same registration to code in the process. Both end in addLocked,
 * and one mutex guards the map and the id counter.
 */
#include "tools/local-service/DocumentDesk.h"

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kCreateDocument = 13101;
constexpr uint32_t kDocumentQueryPre = 13102;
constexpr uint32_t kDelete = 13103;
constexpr uint32_t kSave = 13104;
}  // namespace

// The installed handler captures `this`, and the store is kept by reference, so the desk and the
// store must both outlive the service's use of the handler.
DocumentDesk::DocumentDesk(LocalService& service, SessionDesk& sessions, const ResourceStore& resources)
    : resources_(resources) {
    DeskReply::onSignedIn(service, sessions, {kCreateDocument, kDocumentQueryPre, kDelete, kSave},
                          [this](uint32_t command, const nlohmann::json& body, const std::string& account) {
                              return handle(command, body, account);
                          });
}

std::vector<nlohmann::json> DocumentDesk::documentsOf(const std::string& account) const {
    std::lock_guard lock(mutex_);
    return DeskReply::ownedBy(documents_, account);
}

// Holds the lock for the whole command, so it must call addLocked and not add: the mutex is not
// recursive.
std::vector<ServiceReply> DocumentDesk::handle(uint32_t command, const nlohmann::json& body, const std::string& account) {
    const auto mine = [&](const nlohmann::json& document) { return document["owner"] == account; };
    std::lock_guard lock(mutex_);
    switch (command) {
    case kDocumentQueryPre:
        return DeskReply::success({{"documents", DeskReply::olderPage(documents_, DeskReply::integer(body, "documentId"),
                                                                      DeskReply::integer(body, "count"), mine)}});
    case kDelete: {
        // A missing or non-integer id becomes 0, which no document has because ids start at 1.
        // Another account's document gets the same answer as an absent one, so the reply does not
        // reveal that it exists.
        const auto found = documents_.find(DeskReply::integer(body, "documentId").value_or(0));
        if (found == documents_.end() || !mine(found->second)) return DeskReply::notFound();
        documents_.erase(found);
        return DeskReply::success();
    }
    // Creation and saving share this branch, since both register a stored file for the account.
    default: {
        nlohmann::json document = addLocked(account, body);
        if (document.is_null()) return DeskReply::refusal(kStateUnknownResource, kUnknownResourceText);
        return DeskReply::success({{"document", std::move(document)}});
    }
    }
}

nlohmann::json DocumentDesk::add(const std::string& account, const nlohmann::json& body) {
    std::lock_guard lock(mutex_);
    return addLocked(account, body);
}

nlohmann::json DocumentDesk::addLocked(const std::string& account, const nlohmann::json& body) {
    const std::string resourceId = body.value("resourceId", "");
    const auto stored = resources_.find(resourceId);
    // Returns before an id is taken, so a refused file leaves the desk unchanged.
    if (!stored) return nullptr;
    // Ids only grow, and that makes the map's order the order of creation, which the paging and
    // documentsOf rely on.
    const int64_t id = nextId_++;
    const int64_t now = Clock::current()->wallMillis();
    // The name and type come from the request and are empty when missing, but the size is taken
    // from the stored bytes: 2048 bytes show as "2048B", and an entry without data as "0B".
    nlohmann::json document = {{"id", id},
                               {"owner", account},
                               {"creatorLoginName", account},
                               {"resourceId", resourceId},
                               {"documentName", body.value("documentName", "")},
                               {"mimeType", body.value("mimeType", "")},
                               {"showSize", std::to_string(stored->data ? stored->data->size() : 0) + "B"},
                               {"createTime", now},
                               {"modifyTime", now}};
    documents_[id] = document;
    return document;
}

}  // namespace quenta::service
