#pragma once

#include <map>
#include <string>
#include <vector>

#include "Core/Utils/HVResourceInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "tests/Core/Network/Session/SessionFixture.h"
#include "tools/local-service/ResourceDesk.h"

namespace quenta::test {

// The request objects' world: the local service with its resource desk, a session signed in
// against it, the signed-in user's main file, a resource manager over that session, and the
// notifications of the names a test observes recorded in order.
class RequestFixture : public SessionFixture {
protected:
    RequestFixture();
    ~RequestFixture() override;
    void SetUp() override;

    // Records every notification of these names.
    void observe(std::initializer_list<const char*> names);
    // Runs the loop until `count` notifications of the name were posted; answers them.
    const std::vector<Notification>& waitForPosts(const std::string& name, size_t count = 1);
    // The request bodies the service received with the command, in order.
    std::vector<nlohmann::json> bodiesOf(uint32_t command) const;
    // Writes a cached picture of the resource id (a small PNG, or the given bytes).
    static void cachePicture(const std::string& resID);
    static void cacheFile(const std::string& resID, const Bytes& bytes);
    // A document of the resource id in the document cache; answers its resource info.
    static HVResourceInfo cacheDocument(const std::string& resID, const std::string& name, size_t size);
    // The user leaves the session (the session id is gone).
    void signOut();

    // A value of a notification's dictionary, none when absent or of another type.
    template <class Value>
    static std::optional<Value> valueOf(const Notification& notification, const std::string& key) {
        const auto found = notification.userInfo().find(key);
        if (found == notification.userInfo().end()) return std::nullopt;
        if (const auto* value = std::any_cast<Value>(&found->second)) return *value;
        return std::nullopt;
    }
    // The keys of a notification's dictionary.
    static std::vector<std::string> keysOf(const Notification& notification);

    service::ResourceDesk resources;
    std::map<std::string, std::vector<Notification>> posts;
};

}  // namespace quenta::test
