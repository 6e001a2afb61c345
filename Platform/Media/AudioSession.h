#pragma once

#include <mutex>
#include <vector>

namespace quenta {

// The phone's audio session: how the program's sound is routed. Linux routes sound itself, so
// this keeps what the program asked for (and the order it asked in) for tests to read.
class AudioSession {
public:
    enum class Category { ambient, playback, record, playAndRecord };
    enum class RouteOverride { none, speaker };

    static AudioSession& sharedInstance();

    Category category() const;
    void setCategory(Category category);
    RouteOverride routeOverride() const;
    void overrideOutputAudioPort(RouteOverride route);
    bool isActive() const;
    void setActive(bool active);
    // Every category set so far, oldest first.
    std::vector<Category> categoryHistory() const;
    void reset();  // tests

private:
    AudioSession() = default;

    mutable std::mutex mutex_;
    Category category_ = Category::ambient;
    RouteOverride route_ = RouteOverride::none;
    bool active_ = false;
    std::vector<Category> history_;
};

}  // namespace quenta
