/*
 * Keeps group posts in a map by id and serves them back in pages shaped for the account that asks.
 * Signed-in requests of both commands arrive through one callback, which passes them to send or
 * history; addPost fills the same map directly. The mutex guards the map and the id counter, while
 * the per-reader fields are added to copies after it is released.
 */
#include "tools/local-service/MicroblogDesk.h"

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kSend = 5101;
constexpr uint32_t kHistory = 5104;
constexpr int64_t kPostType = 3;
constexpr int64_t kSentDirection = 1;
constexpr int64_t kReceivedDirection = 2;
}  // namespace

MicroblogDesk::MicroblogDesk(LocalService& service, SessionDesk& sessions, const CommentDesk& comments)
    : comments_(comments) {
    // Whatever is not kSend goes to history, so a further command in this list needs its own
    // branch.
    DeskReply::onSignedIn(service, sessions, {kSend, kHistory},
                          [this](uint32_t command, const nlohmann::json& body, const std::string& account) {
                              return command == kSend ? send(body, account) : history(body, account);
                          });
}

std::vector<nlohmann::json> MicroblogDesk::postsOf(const std::string& dialogId) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> posts;
    // The map iterates by ascending id, and ids are given in order of storing, which makes the
    // result oldest first.
    for (const auto& [id, post] : posts_) {
        if (post["dialogId"] == dialogId) posts.push_back(post);
    }
    return posts;
}

std::optional<nlohmann::json> MicroblogDesk::post(int64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(id);
    if (found == posts_.end()) return std::nullopt;
    return found->second;
}

// The post must carry a "dialogId", since postsOf reads that key from a const object, where it has
// to exist. A given "sendTime" is kept, but "id" and "messageType" are overwritten.
int64_t MicroblogDesk::addPost(nlohmann::json post) {
    std::lock_guard lock(mutex_);
    const int64_t id = nextId_++;
    post["id"] = id;
    post["messageType"] = kPostType;
    if (!post.contains("sendTime")) post["sendTime"] = Clock::current()->wallMillis();
    posts_[id] = std::move(post);
    return id;
}

std::vector<ServiceReply> MicroblogDesk::send(const nlohmann::json& body, const std::string& account) {
    const auto given = body.find("userMessage");
    nlohmann::json message = given != body.end() && given->is_object() ? *given : nlohmann::json::object();
    const int64_t now = Clock::current()->wallMillis();
    std::lock_guard lock(mutex_);
    // Messages that are not kept use up an id too: a post, a chat message and a post get 1, 2 and
    // 3, and the map holds 1 and 3.
    const int64_t id = nextId_++;
    if (DeskReply::integer(message, "messageType") == kPostType && message["dialogId"].is_string()) {
        message["id"] = id;
        message["sendTime"] = now;
        message["selfInfo"] = account;
        posts_[id] = std::move(message);
    }
    return DeskReply::success({{"userMessageId", id}, {"serverTime", now}, {"contactInfos", nlohmann::json::array()}});
}

std::vector<ServiceReply> MicroblogDesk::history(const nlohmann::json& body, const std::string& account) {
    // A missing dialog id becomes null, which equals no post stored by send, as those have a
    // string there.
    const nlohmann::json dialogId = body.value("dialogId", nlohmann::json());
    const auto inDialog = [&](const nlohmann::json& post) { return post["dialogId"] == dialogId; };
    nlohmann::json page;
    {
        std::lock_guard lock(mutex_);
        page = DeskReply::olderPage(posts_, DeskReply::integer(body, "userMessageId"), DeskReply::integer(body, "count"),
                                    inDialog);
    }
    // The page holds its own copies, so these fields never reach the stored posts, and the comment
    // count is the one at the time of asking.
    for (auto& post : page) {
        const nlohmann::json author = post.value("selfInfo", nlohmann::json());
        const bool own = author == account;
        // The contact is the other side as the reader sees it: the group for the reader's own
        // post, the author for anyone else's.
        post["contactInfos"] = nlohmann::json::array({{{"value", own ? dialogId : author}, {"sendResult", 0}}});
        post["direction"] = own ? kSentDirection : kReceivedDirection;
        post["commentCount"] = comments_.countOn(post["id"].get<int64_t>(), kPostCommentCategory);
    }
    return DeskReply::success({{"userMessages", std::move(page)}});
}

}  // namespace quenta::service
