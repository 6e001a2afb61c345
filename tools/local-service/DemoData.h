#pragma once

#include <cstdint>

#include "tools/local-service/OrganisationDesk.h"

namespace quenta::service {

class ResourceDesk;
class ServiceDesks;
class SessionDesk;

// What the demo account finds on its first sign-in, so that a person can reach every screen: the
// demo account and its peer (same password), three groups (the first shared by both, one where
// the account is only a member), a microblog group of both with a post of each and a comment, a
// sign-up activity with its options in the shared group, a generated organisation directory in
// which the peer stands in the account's own branch (each named as on their own cards), a contact
// that the account's first sign-in is ordered to synchronise, own cards of both, a document, a
// favourite, and a message from the first organisation's account.
struct DemoData {
    static constexpr const char* kMobile = "13800000000";
    static constexpr const char* kName = "Demo";
    static constexpr const char* kPassword = "quenta-demo";
    static constexpr const char* kPeerMobile = "13800000001";
    static constexpr const char* kPeerName = "Lin";

    // The ids a person (and a test) looks for.
    int64_t teamGroup = 0;
    int64_t microblogGroup = 0;
    int64_t activity = 0;

    static DemoData seed(SessionDesk& sessions, ServiceDesks& desks, ResourceDesk& resources,
                         const OrganisationDesk::Size& directory);
};

}  // namespace quenta::service
