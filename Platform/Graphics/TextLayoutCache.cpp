/*
 * Hands out shared text layouts, reusing those made lately. On the main thread a request goes to a
 * single Recent, where a hit moves the entry to the front of a list and a miss lays the text out,
 * dropping the entry at the back when the list is full. Other threads bypass it, so it needs no
 * lock. A dropped layout lives on for as long as a caller holds its pointer.
 */
#include "Platform/Graphics/TextLayoutCache.h"

#include <functional>
#include <list>
#include <string>
#include <unordered_map>

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {

// Everything a layout depends on; `Text` is a string held by the cache or a view of the caller's.
template <typename Text>
struct Key {
    Text text;
    UIFont font;
    Size constraint;
    UILineBreakMode mode;
    double scale;
};
using StoredKey = Key<std::string>;
using LookedUpKey = Key<std::string_view>;

struct KeyHash {
    template <typename Text>
    size_t operator()(const Key<Text>& key) const {
        size_t hash = std::hash<std::string_view>()(key.text);
        // Each step depends on the hash so far, so the order of the calls counts: 100 by 50 and 50
        // by 100 generally hash apart.
        const auto mix = [&hash](size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
        mix(std::hash<std::string_view>()(key.font.family()));
        mix(std::hash<double>()(key.font.pointSize()));
        mix(static_cast<size_t>(key.font.weight()));
        mix(std::hash<double>()(key.constraint.width));
        mix(std::hash<double>()(key.constraint.height));
        mix(static_cast<size_t>(key.mode));
        mix(std::hash<double>()(key.scale));
        return hash;
    }
};

struct KeyEqual {
    template <typename A, typename B>
    bool operator()(const Key<A>& a, const Key<B>& b) const {
        // Sizes and scales are compared exactly, so widths of 100 and 100.5 make separate entries
        // even where the lines come out the same.
        return std::string_view(a.text) == std::string_view(b.text) && a.font == b.font &&
               a.constraint.width == b.constraint.width && a.constraint.height == b.constraint.height &&
               a.mode == b.mode && a.scale == b.scale;
    }
};

// Most recently used first; the map finds a key's place in the list by a view of the key the
// list holds.
class Recent {
public:
    std::shared_ptr<const TextLayout> layout(const LookedUpKey& key) {
        if (const auto found = places_.find(key); found != places_.end()) {
            // Splicing relinks the node without copying it, so the iterator and the text view held
            // by the map stay valid.
            order_.splice(order_.begin(), order_, found->second);
            return found->second->second;
        }
        auto made = std::make_shared<const TextLayout>(key.text, key.font, key.constraint, key.mode, key.scale);
        if (order_.size() >= TextLayoutCache::kCapacity) {
            // The map's key views the string inside the list's entry, so it has to be erased while
            // that entry still exists.
            places_.erase(viewOf(order_.back().first));
            order_.pop_back();
        }
        order_.emplace_front(StoredKey{std::string(key.text), key.font, key.constraint, key.mode, key.scale}, made);
        // The map's key must view the list's own copy of the text; the caller's view may not
        // outlast this call. List nodes do not move, so the view holds until the entry is dropped.
        places_.emplace(viewOf(order_.front().first), order_.begin());
        return made;
    }

private:
    using Entry = std::pair<StoredKey, std::shared_ptr<const TextLayout>>;
    static LookedUpKey viewOf(const StoredKey& key) { return {key.text, key.font, key.constraint, key.mode, key.scale}; }
    std::list<Entry> order_;
    std::unordered_map<LookedUpKey, std::list<Entry>::iterator, KeyHash, KeyEqual> places_;
};

}  // namespace

std::shared_ptr<const TextLayout> TextLayoutCache::layout(std::string_view text, const UIFont& font, Size constraint,
                                                          UILineBreakMode mode, double scale) {
    if (!RunLoop::isMainThread()) return std::make_shared<const TextLayout>(text, font, constraint, mode, scale);
    // Never destroyed: its layouts hold fonts, which must not outlive the Qt application.
    static auto* recent = new Recent;
    return recent->layout({text, font, constraint, mode, scale});
}

}  // namespace quenta
