#pragma once

#include <map>
#include <vector>

namespace quenta {

// A map from a key to the list of values added under it, in the order they were added. Value is a
// handle type (a shared_ptr) whose empty value means "none": adding none is ignored.
template <class Key, class Value>
class HVMutiMutableDictionary {
public:
    void setObject(Value value, const Key& key) {
        if (!value) return;
        dict_[key].push_back(std::move(value));
    }
    // The list of the key, or nullptr when nothing was added under it.
    const std::vector<Value>* objectForKey(const Key& key) const {
        const auto found = dict_.find(key);
        return found == dict_.end() ? nullptr : &found->second;
    }

private:
    std::map<Key, std::vector<Value>> dict_;
};

}  // namespace quenta
