#pragma once

#include <memory>

namespace quenta {

class HVModelMessageGroup;

// The user's own leaving of a group from a screen that shows it: asked first, and only while
// signed in. It remembers that the user asked, so the screen can tell the answer to its own request
// from an announcement of the same kind. Main thread only.
class GroupLeaving {
public:
    enum class Way { dismiss, exit };
    static constexpr const char* kOfflineText = "您已离线,请登录后再做操作！";
    static constexpr const char* kDismissQuestion = "您确定要解散该群?";
    static constexpr const char* kExitQuestion = "您确定要退出该群?";

    // Signed out: says so and asks nothing; without a group nothing happens. Else asks, and a "yes"
    // sends the dismissal or the exit of the group (its outcome comes as the group's notification);
    // nothing is sent once this object is gone.
    void ask(Way way, const std::shared_ptr<HVModelMessageGroup>& group);
    // Whether the user said "yes" to leaving.
    bool byUser() const { return *byUser_; }

private:
    std::shared_ptr<bool> byUser_ = std::make_shared<bool>(false);
};

}  // namespace quenta
