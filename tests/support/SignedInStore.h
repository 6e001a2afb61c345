#pragma once

namespace quenta::test {

// The signed-in user's store for a screen test or a gallery state: fresh settings keeping their
// private settings in the user's main file (in the data folder), and empty own-card and
// advertisement caches. Made after the data folder, gone before it.
class SignedInStore {
public:
    static constexpr const char* kMobile = "13900000001";

    SignedInStore();
    ~SignedInStore();
    SignedInStore(const SignedInStore&) = delete;
    SignedInStore& operator=(const SignedInStore&) = delete;
};

}  // namespace quenta::test
