#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Core/Business/CursorCache.h"
#include "Core/Model/HVModelOrganizationMember.h"

namespace quenta {

// A row-cache window over the hits of one member search (key, organisation, node), so that a list
// that reads the hits row by row runs one query per window instead of one scan per row. Another
// search re-keys it. Its total is the number of hits of a name search, and the number of members
// (an upper bound) for a mobile search: a row beyond the last hit answers none. A window that
// follows one already loaded goes on after its last hit rather than counting its way there. Threads as the child windows: the window's lock is held across the
// re-keying and the read; the prefetch reads the search under a lock of its own.
class HVOrganizationSearchWindow : public HVCursorCacheDelegate<std::shared_ptr<HVModelOrganizationMember>>,
                                   public std::enable_shared_from_this<HVOrganizationSearchWindow> {
public:
    using Value = std::shared_ptr<HVModelOrganizationMember>;
    static constexpr int32_t kCapacity = 256;

    static std::shared_ptr<HVOrganizationSearchWindow> create();

    Value memberAt(uint32_t row, const std::string& key, const Number& orgId, const Number& node);
    // Lets go of the search without reading; the next read counts and queries again.
    void reset();

    std::vector<Value> cursorCache(CursorCache<Value>& cache, int32_t first, int32_t size) override;

private:
    struct Query {
        std::string key;
        Number orgId;
        Number node;
        bool operator==(const Query&) const = default;
    };

    HVOrganizationSearchWindow();
    Query query() const;
    // Under the window's lock.
    void rekey(const Query& query);

    std::shared_ptr<CursorCache<Value>> cache_;
    std::mutex mutex_;               // re-keying and reads
    mutable std::mutex queryMutex_;  // the query alone, for the prefetch
    std::optional<Query> query_;
};

}  // namespace quenta
