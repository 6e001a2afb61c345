#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/local-service/CommentDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The groups' microblogs: a post is a message of type 3 sent to a group (5101), and the history
// query of a group (5104) pages its posts older than a known one, newest first, each as the asker
// sees it: another member's post comes from its author ("selfInfo"), the asker's own is sent to the
// group, and each carries the number of its comments (category 6) on the comment desk. It answers
// every sent message with an id and the time, and keeps only the posts. Requests need a signed-in
// session. Handlers run on the service's run loop.
class MicroblogDesk {
public:
    // The category of the comments written on a post.
    static constexpr int64_t kPostCommentCategory = 6;

    MicroblogDesk(LocalService& service, SessionDesk& sessions, const CommentDesk& comments);

    // Stores a post as if its author ("selfInfo") had sent it (its "dialogId" and fields as given,
    // type 3); answers its id.
    int64_t addPost(nlohmann::json post);
    // The posts of the group's dialog id, oldest first.
    std::vector<nlohmann::json> postsOf(const std::string& dialogId) const;
    // The post of that id.
    std::optional<nlohmann::json> post(int64_t id) const;

private:
    std::vector<ServiceReply> send(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> history(const nlohmann::json& body, const std::string& account);

    const CommentDesk& comments_;
    mutable std::mutex mutex_;
    std::map<int64_t, nlohmann::json> posts_;  // by id
    int64_t nextId_ = 1;
};

}  // namespace quenta::service
