/*
 * Keeps the open conversation's messages in a map by `msgID` and derives the sorted list from it
 * lazily. Each add or update goes through takeForLayout, which stores the record under mutex_ and
 * collects the ones needing a model; layOut then queues them once the lock is released. The
 * queue's task, takeModel and removals meet in layouts_: a task keeps its result only while the
 * entry still says queued and the same record is held. getMessageList must open a dialog first,
 * since until then the other calls find no current dialog and take nothing.
 */
#include "Core/Business/SingleDialogCache.h"

#include <algorithm>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
// Upper bound, so a layout that never ends cannot block a reset forever: after 30 seconds the
// reset goes on regardless.
constexpr std::chrono::seconds kLayoutSettle{30};
}  // namespace

SingleDialogCache& SingleDialogCache::defaultDialogMsgCache() {
    // The outer static runs the lambda once, on the first call, so the reset is registered a
    // single time however many callers there are.
    static SingleDialogCache& cache = []() -> SingleDialogCache& {
        static SingleDialogCache instance;
        ProcessState::addReset(&instance, [] {
            // Between two tests no layout of the one before runs on.
            instance.waitUntilLaidOut(kLayoutSettle);
            instance.reset();
        });
        return instance;
    }();
    return cache;
}

SingleDialogCache::SingleDialogCache() = default;

SingleDialogCache::~SingleDialogCache() = default;

// With no dialog open the answer is false for an absent id too, so two missing ids never count as
// a match.
bool SingleDialogCache::isCurrent(const std::optional<std::string>& dialogId) const {
    return currentDialogId_ && dialogId && *currentDialogId_ == *dialogId;
}

namespace {
// The list's order: by date, messages of equal dates by id.
bool sortsBefore(const HVModelMessage& a, const HVModelMessage& b) {
    // Both messages need a `msgID`; a missing date counts as 0 and sorts first. Written as (date,
    // id), (100, 7) comes before (100, 8), and (90, 9) before both.
    return std::pair(a.date.value_or(0), *a.msgID) < std::pair(b.date.value_or(0), *b.msgID);
}
}  // namespace

bool SingleDialogCache::store(const Message& message, bool replace) {
    if (!message || !message->msgID) return false;
    // try_emplace leaves a held record untouched, so a refused message changes nothing, not even
    // its own missing date.
    const auto [entry, added] = msgDict_.try_emplace(*message->msgID, message);
    if (!added && !replace) return false;
    if (!message->date) message->date = CoreUtils::getLongFormatWithNowDate();
    entry->second = message;
    // Any layout entry belonged to the record just replaced. Without it a running layout of the
    // old record finds nothing queued and drops its model.
    layouts_.erase(*message->msgID);
    // The newest message in order: the tail of the pending arrivals, else of the sorted list. None
    // when the sorted list is empty, and then any new message may be appended.
    const Message* last = !arrivedAfter_.empty() ? &arrivedAfter_.back() : sortedMsgList_ && !sortedMsgList_->empty() ? &sortedMsgList_->back() : nullptr;
    // Appending is right only for a new message that sorts after the last one. After (100, 7), a
    // message (100, 8) is appended, while (90, 9) makes the next read sort everything.
    if (!added || !sortedMsgList_ || (last && !sortsBefore(**last, *message))) {
        forgetOrder();
    } else {
        arrivedAfter_.push_back(message);
    }
    return true;
}

// Compares pointers, not contents: another record with the same `msgID` is not held. The record
// and its `msgID` must be present, which public callers check first.
bool SingleDialogCache::holds(const Message& record) const {
    const auto held = msgDict_.find(*record->msgID);
    return held != msgDict_.end() && held->second == record;
}

bool SingleDialogCache::isQueuedForLayout(const Message& record) const {
    const auto layout = layouts_.find(*record->msgID);
    return layout != layouts_.end() && layout->second.state == Layout::queued && holds(record);
}

bool SingleDialogCache::dropBeingStored(const Message& record) {
    return std::erase_if(beingStored_, [&](const BeingStored& each) { return each.record == record; }) > 0;
}

void SingleDialogCache::forgetOrder() {
    sortedMsgList_.reset();
    arrivedAfter_.clear();
}

// Brings the sorted list up to date in the cheapest way that applies: open a new dialog, sort all,
// append the arrivals, or reuse the last list as it is.
SingleDialogCache::MessageList SingleDialogCache::getMessageList(const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) {
        currentDialogId_ = dialogId;
        msgDict_.clear();
        layouts_.clear();
        beingStored_.clear();
        forgetOrder();
        // An empty list rather than none, so a history then added in order collects in
        // arrivedAfter_ and needs no sort.
        sortedMsgList_ = std::make_shared<const std::vector<Message>>();
        return sortedMsgList_;
    }
    if (!sortedMsgList_) {
        std::vector<Message> sorted;
        sorted.reserve(msgDict_.size());
        for (const auto& [id, message] : msgDict_) sorted.push_back(message);
        std::sort(sorted.begin(), sorted.end(), [](const Message& a, const Message& b) { return sortsBefore(*a, *b); });
        sortedMsgList_ = std::make_shared<const std::vector<Message>>(std::move(sorted));
    } else if (!arrivedAfter_.empty()) {
        // Built as a new vector because screens may still hold the previous list, which must not
        // change under them.
        std::vector<Message> extended;
        extended.reserve(sortedMsgList_->size() + arrivedAfter_.size());
        extended.insert(extended.end(), sortedMsgList_->begin(), sortedMsgList_->end());
        extended.insert(extended.end(), arrivedAfter_.begin(), arrivedAfter_.end());
        sortedMsgList_ = std::make_shared<const std::vector<Message>>(std::move(extended));
        arrivedAfter_.clear();
    }
    // Copies being sent go into a list for this call alone. sortedMsgList_ keeps just stored
    // messages, so dropping a copy needs no new sort.
    if (beingStored_.empty()) return sortedMsgList_;
    std::vector<Message> withOwn(sortedMsgList_->begin(), sortedMsgList_->end());
    for (const auto& each : beingStored_) withOwn.push_back(each.shown);
    return std::make_shared<const std::vector<Message>>(std::move(withOwn));
}

void SingleDialogCache::layOut(std::vector<Message> stored) {
    if (stored.empty()) return;
    layoutQueue_.async([this, stored = std::move(stored)] {
        for (const auto& record : stored) {
            ModelMaker maker;
            {
                std::lock_guard lock(mutex_);
                // The record may have been replaced, removed or taken by the screen while it
                // waited in the queue.
                if (!isQueuedForLayout(record)) continue;
                // Copied under the lock, then called outside it, so a slow model does not hold up
                // readers and setModelMaker can swap the maker meanwhile.
                maker = modelMaker_;
            }
            // Without a maker the screen makes its own.
            Model model = maker ? maker(record) : nullptr;
            std::string dialogId;
            {
                std::lock_guard lock(mutex_);
                // Checked again because the lock was free while the model was made. If the screen
                // took the record in between, its own model stands and this one is dropped.
                if (!isQueuedForLayout(record)) continue;
                layouts_[*record->msgID] = {Layout::made, std::move(model)};
                // Set whenever a record is held: records are stored only for an open dialog, and
                // reset clears both together.
                dialogId = *currentDialogId_;
            }
            announceLaidOut(dialogId);
        }
    });
}

void SingleDialogCache::announceLaidOut(const std::string& dialogId) {
    {
        std::lock_guard lock(announcements_->mutex);
        // An id already in the set has a post waiting, which covers this model too: 40 models made
        // before the main loop gets to run give one notification.
        if (!announcements_->dialogIds.insert(dialogId).second) return;
    }
    RunLoop::main().post([announcements = announcements_, dialogId] {
        {
            // Forgotten before the post: a model made from now on is announced again, one made
            // before is in the cache when the screens read it.
            std::lock_guard lock(announcements->mutex);
            announcements->dialogIds.erase(dialogId);
        }
        HVNotificationCenter::postNotificationName(kModelsLaidOut, {}, {{"dialogid", dialogId}});
    });
}

SingleDialogCache::Model SingleDialogCache::takeModel(const Message& record) {
    std::lock_guard lock(mutex_);
    if (!record || !record->msgID || !holds(record)) return nullptr;
    // What stays behind tells the layout queue that the screen has this record's model.
    LayoutOf& layout = layouts_[*record->msgID];
    Model made = layout.state == Layout::made ? std::move(layout.model) : nullptr;
    layout = {Layout::handedOver, nullptr};
    return made;
}

bool SingleDialogCache::isBeingLaidOut(const Message& record) const {
    if (!record || !record->msgID) return false;
    std::lock_guard lock(mutex_);
    return isQueuedForLayout(record);
}

bool SingleDialogCache::waitUntilLaidOut(std::chrono::milliseconds limit) { return layoutQueue_.waitUntilIdle(limit); }

void SingleDialogCache::setModelMaker(ModelMaker maker) {
    std::lock_guard lock(mutex_);
    modelMaker_ = std::move(maker);
}

// True means the dialog matched, even if a message with this `msgID` was already held and kept.
bool SingleDialogCache::addMessage(const Message& message, const std::string& dialogId) {
    std::vector<Message> stored;
    {
        std::lock_guard lock(mutex_);
        if (!isCurrent(dialogId)) return false;
        // The copy is dropped and the record stored under one lock, so no list shows the message
        // twice or not at all.
        const bool beingStored = dropBeingStored(message);
        takeForLayout(message, false, beingStored, stored);
    }
    layOut(std::move(stored));
    return true;
}

void SingleDialogCache::addBeingStored(const Message& record) {
    if (!record) return;
    auto shown = std::make_shared<HVModelMessage>(*record);
    std::lock_guard lock(mutex_);
    if (isCurrent(record->dialogId)) beingStored_.push_back({record, std::move(shown)});
}

void SingleDialogCache::forgetBeingStored(const Message& record) {
    std::lock_guard lock(mutex_);
    dropBeingStored(record);
}

void SingleDialogCache::updateBeingStored(const Message& record, const Message& shown) {
    std::lock_guard lock(mutex_);
    for (auto& each : beingStored_) {
        if (each.record == record) each.shown = shown;
    }
}

bool SingleDialogCache::showBeingStored(const std::vector<std::pair<Message, Message>>& records) {
    std::lock_guard lock(mutex_);
    bool listed = false;
    for (const auto& [record, shown] : records) {
        const bool held = std::any_of(beingStored_.begin(), beingStored_.end(),
                                      [&](const BeingStored& each) { return each.record == record; });
        // Looks at the entries pushed by this same loop too, so a record given twice is listed
        // once.
        if (held || !isCurrent(shown->dialogId)) continue;
        beingStored_.push_back({record, shown});
        listed = true;
    }
    return listed;
}

void SingleDialogCache::addMessages(const std::vector<Message>& messages) {
    std::vector<Message> stored;
    {
        std::lock_guard lock(mutex_);
        for (const auto& message : messages) {
            // Filters message by message; the overload with a dialog id checks that id alone and
            // not the messages' own.
            if (message && isCurrent(message->dialogId)) takeForLayout(message, false, false, stored);
        }
    }
    layOut(std::move(stored));
}

void SingleDialogCache::addMessages(const std::vector<Message>& messages, const std::string& dialogId) {
    std::vector<Message> stored;
    {
        std::lock_guard lock(mutex_);
        if (!isCurrent(dialogId)) return;
        for (const auto& message : messages) takeForLayout(message, false, false, stored);
    }
    layOut(std::move(stored));
}

void SingleDialogCache::updateMessage(const Message& message) {
    std::vector<Message> stored;
    {
        std::lock_guard lock(mutex_);
        // A message whose `msgID` is not held is added, and as an arrival it may be queued for
        // layout.
        if (message && isCurrent(message->dialogId)) takeForLayout(message, true, false, stored);
    }
    layOut(std::move(stored));
}

void SingleDialogCache::takeForLayout(const Message& message, bool replace, bool beingStored,
                                      std::vector<Message>& toLayOut) {
    // Read before it is stored: from then on only the screen's thread sets its model.
    const bool modelled = message && message->chatData;
    // Must be worked out before store, after which the id is always in the map.
    const bool arrives = message && message->msgID && !msgDict_.contains(*message->msgID) && !beingStored;
    if (!store(message, replace) || !arrives || modelled || !modelMaker_) return;
    // Written after store, which erases the entry, and before layOut queues the task, which skips
    // records without a queued entry.
    layouts_[*message->msgID] = {};
    toLayOut.push_back(message);
}

void SingleDialogCache::removeMessage(int64_t msgId, const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    if (!isCurrent(dialogId)) return;
    msgDict_.erase(msgId);
    layouts_.erase(msgId);
    // The next read rebuilds the list from the map; lists handed out earlier still contain the
    // message.
    forgetOrder();
}

void SingleDialogCache::removeAllMessage(const std::string& dialogId) {
    std::lock_guard lock(mutex_);
    // The dialog stays open here, so later adds are still taken, unlike after reset.
    if (!isCurrent(dialogId)) return;
    msgDict_.clear();
    layouts_.clear();
    beingStored_.clear();
    forgetOrder();
}

void SingleDialogCache::reset() {
    std::lock_guard lock(mutex_);
    currentDialogId_.reset();
    msgDict_.clear();
    layouts_.clear();
    beingStored_.clear();
    forgetOrder();
}

std::optional<std::string> SingleDialogCache::currentDialogId() const {
    std::lock_guard lock(mutex_);
    return currentDialogId_;
}

}  // namespace quenta
