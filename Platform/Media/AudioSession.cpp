/*
 * Keeps the last requested category, route and active flag in one process-wide object, with a
 * single mutex around reads and writes so that threads can share it.
 */
#include "Platform/Media/AudioSession.h"

namespace quenta {

AudioSession& AudioSession::sharedInstance() {
    static AudioSession session;
    return session;
}

AudioSession::Category AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

void AudioSession::setCategory(Category category) {
    std::lock_guard lock(mutex_);
    category_ = category;
    // Repeats are kept: setting playback twice leaves two entries.
    history_.push_back(category);
}

AudioSession::RouteOverride AudioSession::routeOverride() const {
    std::lock_guard lock(mutex_);
    return route_;
}

void AudioSession::overrideOutputAudioPort(RouteOverride route) {
    std::lock_guard lock(mutex_);
    route_ = route;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void AudioSession::setActive(bool active) {
    std::lock_guard lock(mutex_);
    active_ = active;
}

std::vector<AudioSession::Category> AudioSession::categoryHistory() const {
    // The history is copied under the lock, so the caller can walk it while others append.
    std::lock_guard lock(mutex_);
    return history_;
}

void AudioSession::reset() {
    std::lock_guard lock(mutex_);
    category_ = Category::ambient;
    route_ = RouteOverride::none;
    active_ = false;
    history_.clear();
}

}  // namespace quenta
