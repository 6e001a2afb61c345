#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "Core/Business/CursorCache.h"
#include "Core/Model/HVModelOrganizationStruct.h"

namespace quenta {

// A row-cache window over the children of one kind (branches or member entries) of one tree node
// at a time, in code order; none (or a node id below 1) stands for the top level. Reading a child
// of another node, or the first read after a reset, re-keys the window: it counts that node's
// children and empties the ring. The
// first read after a re-keying loads only a screenful from the row read and leaves the rest of the
// window the cache would have loaded to the prefetch, so that a node opens at the cost of its
// first screen.
//
// Threads: readers on any thread. The window's lock is held across the node check, the re-keying
// and the read that follows, so a read answers a row of the node it names even while another
// thread asks for another node. The row cache's prefetch reads the node under a lock of its own,
// never the window's, so a re-keying that waits for the prefetch cannot wait for itself.
class HVOrganizationChildWindow : public HVCursorCacheDelegate<std::shared_ptr<HVModelOrganizationStruct>>,
                                  public std::enable_shared_from_this<HVOrganizationChildWindow> {
public:
    using Value = std::shared_ptr<HVModelOrganizationStruct>;
    // More rows than a screen shows of either kind: six icon rows of four, or eleven branch rows.
    static constexpr int32_t kScreenful = 32;

    // A window over children of `type` with a ring for `capacity` rows.
    static std::shared_ptr<HVOrganizationChildWindow> create(int32_t type, int32_t capacity);

    // The child at the index under the node, or none.
    Value childAt(uint32_t index, const Number& node);
    // The number of children of the node, as counted when the window was keyed to it.
    uint32_t childCount(const Number& node);
    // Lets go of the node and empties the ring without reading: the next read counts the children
    // of the node it names.
    void reset();

    Number structId() const;
    const std::shared_ptr<CursorCache<Value>>& cache() const { return cache_; }

    std::vector<Value> cursorCache(CursorCache<Value>& cache, int32_t first, int32_t size) override;

private:
    HVOrganizationChildWindow(int32_t type, int32_t capacity);
    // Under the window's lock: the node becomes the window's, with its children counted.
    void rekey(const Number& node);
    // Under the window's lock: re-keys the window unless it is keyed to the node already.
    void keyTo(const Number& node);
    // Under the window's lock: a screenful from the row, the rest of its window queued.
    void fillScreenfulFrom(int32_t row);

    const int32_t type_;
    std::shared_ptr<CursorCache<Value>> cache_;
    std::mutex mutex_;              // node check, re-keying and reads
    mutable std::mutex nodeMutex_;  // the node alone, for the prefetch
    Number structId_;
    bool keyed_ = false;
    bool unread_ = false;  // re-keyed and not read since
};

// The window over the branches of a node: 256 rows.
class BranchCache {
public:
    static constexpr int32_t kCapacity = 256;
    static std::shared_ptr<HVOrganizationChildWindow> create();
};

// The window over the member entries of a node: 1,024 rows, each entry with its member.
class MemberCache {
public:
    static constexpr int32_t kCapacity = 1024;
    static std::shared_ptr<HVOrganizationChildWindow> create();
};

}  // namespace quenta
