/*
 * Keeps comments in memory and answers requests to create them or page through them. The
 * constructor registers one handler for the three commands; that handler and the public operations
 * share the map, the id counter and the mutex guarding both. Storing goes through one helper, so a
 * comment added directly and one created by a request look the same to the paging requests.
 */
#include "tools/local-service/CommentDesk.h"

#include <algorithm>

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kCreateComment = 12101;
constexpr uint32_t kCommentQueryPre = 12102;
constexpr uint32_t kCommentQueryNew = 12103;
}  // namespace

CommentDesk::CommentDesk(LocalService& service, SessionDesk& sessions) {
    DeskReply::onSignedIn(service, sessions, {kCreateComment, kCommentQueryPre, kCommentQueryNew},
                          [this](uint32_t command, const nlohmann::json& body, const std::string& account) {
                              return handle(command, body, account);
                          });
}

int64_t CommentDesk::add(int64_t sourceId, int64_t category, const std::string& loginName, const std::string& content) {
    std::lock_guard lock(mutex_);
    return store(sourceId, category, loginName, content)["id"].get<int64_t>();
}

int64_t CommentDesk::countOn(int64_t sourceId, int64_t category) const {
    std::lock_guard lock(mutex_);
    // A source is its id together with its category: source 7 in category 1 and source 7 in
    // category 2 are counted apart.
    return std::count_if(comments_.begin(), comments_.end(), [&](const auto& entry) {
        return entry.second["sourceId"] == sourceId && entry.second["sourceCategory"] == category;
    });
}

nlohmann::json CommentDesk::store(int64_t sourceId, int64_t category, const std::string& loginName, const std::string& content) {
    // Ids rise by one from 1 and are not reused, so the map's key order is also the order of
    // creation.
    const int64_t id = nextId_++;
    comments_[id] = {{"id", id},
                     {"loginName", loginName},
                     {"sourceId", sourceId},
                     {"sourceCategory", category},
                     {"content", content},
                     {"createTime", Clock::current()->wallMillis()}};
    return comments_[id];
}

std::vector<ServiceReply> CommentDesk::handle(uint32_t command, const nlohmann::json& body, const std::string& account) {
    const int64_t sourceId = DeskReply::integer(body, "sourceId").value_or(0);
    const int64_t category = DeskReply::integer(body, "sourceCategory").value_or(0);
    // Held for the rest of the request, as store() needs it. Calling add() from here instead would
    // lock the non-recursive mutex a second time.
    std::lock_guard lock(mutex_);
    if (command == kCreateComment) return DeskReply::success({{"Comment", store(sourceId, category, account, body.value("content", ""))}});
    const auto onSource = [&](const nlohmann::json& comment) {
        return comment["sourceId"] == sourceId && comment["sourceCategory"] == category;
    };
    const auto commentId = DeskReply::integer(body, "commentId");
    const auto count = DeskReply::integer(body, "count");
    return DeskReply::success({{"comments", command == kCommentQueryNew
                                                ? DeskReply::newerPage(comments_, commentId, count, onSource)
                                                : DeskReply::olderPage(comments_, commentId, count, onSource)}});
}

}  // namespace quenta::service
