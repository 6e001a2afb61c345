#include "Core/Business/HVOrganizationChildWindow.h"

#include <algorithm>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
// The top level has one spelling.
Number keyOf(const Number& node) { return node && *node >= 1 ? node : Number(); }

HVOrganizationDatabase database() { return HVDatabaseManager::getInstance()->getOrganizationDatabase(); }
}  // namespace

HVOrganizationChildWindow::HVOrganizationChildWindow(int32_t type, int32_t capacity)
    : type_(type), cache_(CursorCache<Value>::initWithCapacity(capacity)) {}

std::shared_ptr<HVOrganizationChildWindow> HVOrganizationChildWindow::create(int32_t type, int32_t capacity) {
    auto window = std::shared_ptr<HVOrganizationChildWindow>(new HVOrganizationChildWindow(type, capacity));
    window->cache_->setDelegate(window);
    return window;
}

std::shared_ptr<HVOrganizationChildWindow> BranchCache::create() {
    return HVOrganizationChildWindow::create(HVOrganizationDatabase::kBranch, kCapacity);
}

std::shared_ptr<HVOrganizationChildWindow> MemberCache::create() {
    return HVOrganizationChildWindow::create(HVOrganizationDatabase::kMemberEntry, kCapacity);
}

Number HVOrganizationChildWindow::structId() const {
    std::lock_guard lock(nodeMutex_);
    return structId_;
}

void HVOrganizationChildWindow::rekey(const Number& node) {
    {
        std::lock_guard lock(nodeMutex_);
        structId_ = node;
    }
    keyed_ = true;
    unread_ = true;
    cache_->reset(static_cast<int32_t>(database().numberOfChildrenWithType(type_, node)));
}

void HVOrganizationChildWindow::fillScreenfulFrom(int32_t row) {
    const int32_t total = cache_->getTotalSize();
    if (row < 0 || row >= total) return;
    cache_->fillWindow(row, std::min(kScreenful, total - row));
    // The rest of the window a screenful at a time: rows read on cold database pages cost several
    // times what they cost later, and a reader who scrolls at once waits for one screenful.
    const int32_t windowEnd = std::min(row + cache_->ringSize() / 4 + 1, total);
    for (int32_t first = row + kScreenful; first < windowEnd; first += kScreenful) {
        cache_->prefetchWindow(first, std::min(kScreenful, windowEnd - first));
    }
}

void HVOrganizationChildWindow::keyTo(const Number& node) {
    const Number key = keyOf(node);
    if (!keyed_ || key != structId()) rekey(key);
}

uint32_t HVOrganizationChildWindow::childCount(const Number& node) {
    std::lock_guard lock(mutex_);
    keyTo(node);
    return static_cast<uint32_t>(cache_->getTotalSize());
}

HVOrganizationChildWindow::Value HVOrganizationChildWindow::childAt(uint32_t index, const Number& node) {
    const auto row = static_cast<int32_t>(index);
    std::lock_guard lock(mutex_);
    keyTo(node);
    if (unread_) {
        unread_ = false;
        fillScreenfulFrom(row);
    }
    return cache_->objectAtRow(row).value_or(nullptr);
}

void HVOrganizationChildWindow::reset() {
    std::lock_guard lock(mutex_);
    keyed_ = false;
    cache_->reset(0);
}

std::vector<HVOrganizationChildWindow::Value> HVOrganizationChildWindow::cursorCache(CursorCache<Value>& cache, int32_t first,
                                                                                    int32_t size) {
    // After a coded child the page goes on from it, so that a window deep in a large node costs what
    // the first one does (rows without code sort first and cannot be gone on from).
    std::optional<int64_t> previousChild;
    if (const auto previous = first > 0 ? cache.cachedRow(first - 1) : std::nullopt;
        previous && *previous && (*previous)->code && (*previous)->structID) {
        previousChild = *(*previous)->structID;
    }
    return database().childsWithType(type_, static_cast<uint32_t>(first), structId(), static_cast<uint32_t>(size),
                                     previousChild);
}

}  // namespace quenta
