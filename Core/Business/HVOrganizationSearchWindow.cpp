/*
 * Serves the hits of a member search row by row out of a cursor cache. memberAt compares the
 * search asked for with the current one, re-keys the cache if they differ, and reads the row; the
 * cache gets its rows through cursorCache, which queries the organisation database.
 */
#include "Core/Business/HVOrganizationSearchWindow.h"

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
HVOrganizationDatabase organizationDatabase() { return HVDatabaseManager::getInstance()->getOrganizationDatabase(); }
}  // namespace

HVOrganizationSearchWindow::HVOrganizationSearchWindow() : cache_(CursorCache<Value>::initWithCapacity(kCapacity)) {}

std::shared_ptr<HVOrganizationSearchWindow> HVOrganizationSearchWindow::create() {
    auto window = std::shared_ptr<HVOrganizationSearchWindow>(new HVOrganizationSearchWindow());
    // Set here because the constructor has no shared pointer to itself yet.
    window->cache_->setDelegate(window);
    return window;
}

HVOrganizationSearchWindow::Query HVOrganizationSearchWindow::query() const {
    std::lock_guard lock(queryMutex_);
    return query_.value_or(Query{});
}

void HVOrganizationSearchWindow::rekey(const Query& query) {
    {
        // The new search is stored before the cache is reset, so rows fetched from then on belong
        // to it.
        std::lock_guard lock(queryMutex_);
        query_ = query;
    }
    // A name search counts its hits through the name grams; a mobile search would scan the members
    // for its count, so it takes their number as an upper bound.
    const HVOrganizationDatabase directory = organizationDatabase();
    cache_->reset(static_cast<int32_t>(HVOrganizationDatabase::searchesMobiles(query.key)
                                               ? directory.numberOfMembers()
                                               : directory.numberOfMembersForSearchKey(query.key, query.orgId, query.node)));
}

HVOrganizationSearchWindow::Value HVOrganizationSearchWindow::memberAt(uint32_t row, const std::string& key,
                                                                       const Number& orgId, const Number& node) {
    const Query asked{key, orgId, node};
    std::lock_guard lock(mutex_);
    bool keyed = false;
    {
        // Released before rekey, which locks the same non-recursive mutex. After reset() the empty
        // optional equals no search, so the next read re-keys.
        std::lock_guard queryLock(queryMutex_);
        keyed = query_ == asked;
    }
    if (!keyed) rekey(asked);
    return cache_->objectAtRow(static_cast<int32_t>(row)).value_or(nullptr);
}

void HVOrganizationSearchWindow::reset() {
    std::lock_guard lock(mutex_);
    std::lock_guard queryLock(queryMutex_);
    query_.reset();
}

std::vector<HVOrganizationSearchWindow::Value> HVOrganizationSearchWindow::cursorCache(CursorCache<Value>& cache, int32_t first,
                                                                                      int32_t size) {
    // Takes only the query lock, since memberAt may hold the window's lock meanwhile.
    const Query current = query();
    std::optional<int64_t> previousHit;
    // Example: for first = 64 the member id in cached row 63 is passed on; if that row is not
    // cached or holds null, no previous hit is given.
    if (const auto previous = first > 0 ? cache.cachedRow(first - 1) : std::nullopt; previous && *previous) {
        previousHit = (*previous)->memberID();
    }
    return organizationDatabase().membersForSearch(static_cast<uint32_t>(first), static_cast<uint32_t>(size), current.key,
                                       current.orgId, current.node, previousHit);
}

}  // namespace quenta
