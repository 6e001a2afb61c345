/*
 * Keeps the document list in step with broadcast query answers. Requests return nothing here:
 * loadNewest() and loadOlder() only send them, and the observer set up in the constructor merges
 * whatever page arrives and then reports the change. A timer, independent of the answers, ends the
 * wait for an older page.
 */
#include "iPhone/UI/Documents/DocumentPages.h"

#include <algorithm>

#include "Core/Business/HVDocumentRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

DocumentPages::DocumentPages(std::function<void()> changed, std::function<void()> reloaded)
    : changed_(std::move(changed)), reloaded_(std::move(reloaded)) {
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification& notification) {
            // Set even when the answer carries no list, and changed_ runs in that case too, so a
            // failed or empty query still ends the first wait.
            answered_ = true;
            const auto found = notification.userInfo().find("docList");
            if (found != notification.userInfo().end()) {
                // The pointer form of any_cast yields null for another type instead of throwing,
                // so such an answer merges nothing.
                if (const auto* page = std::any_cast<std::vector<std::shared_ptr<HVModelDocument>>>(&found->second)) merge(*page);
            }
            changed_();
        },
        HVDocumentRequest::kPreQuery);
}

DocumentPages::~DocumentPages() {
    HVNotificationCenter::removeObserver(this);
    // Both the observer and the timer capture this, so neither may outlive the object.
    if (reloadingTimer_) RunLoop::main().cancel(reloadingTimer_);
}

void DocumentPages::loadNewest() { HVDocumentRequest::getInstance().queryPreDocuments(std::nullopt, kPageSize); }

void DocumentPages::loadOlder() {
    // Only the timer clears the flag, so a second call within the two seconds sends no request,
    // even if the answer is already in.
    if (reloading_) return;
    reloading_ = true;
    const Number last = documents_.empty() ? Number() : documents_.back().documentID;
    HVDocumentRequest::getInstance().queryPreDocuments(last, kPageSize);
    reloadingTimer_ = RunLoop::main().postAfter(kReloadingTime, [this] {
        // Zero means no timer is pending, so the destructor does not cancel one that has already
        // fired.
        reloadingTimer_ = 0;
        reloading_ = false;
        reloaded_();
    });
}

void DocumentPages::merge(const std::vector<std::shared_ptr<HVModelDocument>>& page) {
    for (const auto& document : page) {
        if (!document) continue;
        // The copy already listed wins and new ids go to the end: ids 9, 8 merged with a page of
        // 8, 7 give 9, 8, 7.
        const bool listed = std::any_of(documents_.begin(), documents_.end(),
                                        [&](const HVModelDocument& d) { return d.documentID == document->documentID; });
        if (!listed) documents_.push_back(*document);
    }
}

HVModelDocument DocumentPages::removeAt(size_t index) {
    // at() throws on a bad index before anything is erased; the copy returned can later be handed
    // to restore().
    HVModelDocument removed = documents_.at(index);
    documents_.erase(documents_.begin() + static_cast<std::ptrdiff_t>(index));
    return removed;
}

void DocumentPages::restore(size_t index, const HVModelDocument& document) {
    const bool listed = std::any_of(documents_.begin(), documents_.end(),
                                    [&](const HVModelDocument& d) { return d.documentID == document.documentID; });
    if (listed) return;
    // The list may have shrunk since the removal, and inserting past its end is undefined: index 5
    // with 3 documents left becomes 3, the end.
    documents_.insert(documents_.begin() + static_cast<std::ptrdiff_t>(std::min(index, documents_.size())), document);
}

}  // namespace quenta
