#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

class HVMediaRequest;
class HVRequest;
struct HVRequestDelegate;

// Loads a group's media of one type ("doc" or "image") for a list with a pull-down header (newer
// items, 5105) and a pull-up footer (older items, local table first, then 5104). Each direction
// has a pager of its own, so a pull one way never waits on a load the other way, and each shows
// its loading state for at least one second: it ends only when both the answer has come and the
// second has passed. The owner re-reads its list from the media library when told and calls the
// header or footer finished when told. Main thread only; the timers run on the main run loop.
class GroupMediaPager {
public:
    static constexpr double kMinimumLoadingSeconds = 1.0;
    enum class Direction { newer, older };
    struct Listener {
        std::function<void(Direction)> answered;  // a page arrived: re-read the list
        std::function<void(Direction)> finished;  // the header or footer may leave its loading state
        std::function<void(Direction, HVRequest&)> failed;
    };

    GroupMediaPager(int64_t groupId, std::string mediaType, Listener listener);
    ~GroupMediaPager();
    GroupMediaPager(const GroupMediaPager&) = delete;
    GroupMediaPager& operator=(const GroupMediaPager&) = delete;

    // Starts a load unless that direction is loading already (false then).
    bool load(Direction direction);
    // Whether the header (newer) or the footer (older) shows its loading state.
    bool isLoading(Direction direction) const;

private:
    struct Way {
        std::shared_ptr<HVMediaRequest> request;
        std::shared_ptr<HVRequestDelegate> listener;
        bool requesting = false;
        bool delaying = false;
        TimerId timer = 0;
    };
    Way& way(Direction direction) { return direction == Direction::newer ? newer_ : older_; }
    void ended(Direction direction);
    void delayPassed(Direction direction);

    const int64_t groupId_;
    const std::string mediaType_;
    Listener listener_;
    Way newer_;
    Way older_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
