/*
 * Runs two independent loads, each held open by two flags: the request's answer or error clears
 * one, a timer the other, and whichever clears last reports finished. The request and its delegate
 * are built on a direction's first load and reused after that.
 */
#include "iPhone/UI/Groups/GroupMediaPager.h"

#include "Core/Business/Request/HVMediaRequest.h"
#include "Platform/UIKit/SecondsDuration.h"

namespace quenta {

GroupMediaPager::GroupMediaPager(int64_t groupId, std::string mediaType, Listener listener)
    : groupId_(groupId), mediaType_(std::move(mediaType)), listener_(std::move(listener)) {}

GroupMediaPager::~GroupMediaPager() {
    // The timer and request callbacks use a raw this, so both are cut off before the members go.
    for (Way* each : {&newer_, &older_}) {
        if (each->timer) RunLoop::main().cancel(each->timer);
        if (each->request) each->request->setDelegate(nullptr);
    }
}

bool GroupMediaPager::isLoading(Direction direction) const {
    const Way& each = direction == Direction::newer ? newer_ : older_;
    return each.requesting || each.delaying;
}

bool GroupMediaPager::load(Direction direction) {
    Way& each = way(direction);
    if (each.requesting || each.delaying) return false;
    if (!each.request) {
        each.listener = std::make_shared<HVRequestDelegate>();
        each.listener->onRequestResponse = [this, direction](HVRequest&) {
            // The list is re-read before the loading state can end.
            if (listener_.answered) listener_.answered(direction);
            ended(direction);
        };
        each.listener->onRequestError = [this, direction](HVRequest& request) {
            ended(direction);
            if (listener_.failed) listener_.failed(direction, request);
        };
        each.request = std::make_shared<HVMediaRequest>(groupId_, mediaType_, each.listener);
    }
    // Both flags go up before the request starts, so even an answer given inside the call below
    // leaves finished to the timer.
    each.requesting = true;
    each.delaying = true;
    std::weak_ptr<bool> alive = alive_;
    each.timer = RunLoop::main().postAfter(secondsDuration(kMinimumLoadingSeconds), [this, alive, direction] {
        if (alive.lock()) delayPassed(direction);
    });
    if (direction == Direction::newer)
        each.request->getMoreNewMedia();
    else
        each.request->getMoreHistoryMedia();
    return true;
}

void GroupMediaPager::ended(Direction direction) {
    Way& each = way(direction);
    each.requesting = false;
    if (!each.delaying && listener_.finished) listener_.finished(direction);
}

void GroupMediaPager::delayPassed(Direction direction) {
    Way& each = way(direction);
    each.delaying = false;
    each.timer = 0;
    // An answer after 0.3 s is reported here at 1 s; one after 2.5 s is reported by ended.
    if (!each.requesting && listener_.finished) listener_.finished(direction);
}

}  // namespace quenta
