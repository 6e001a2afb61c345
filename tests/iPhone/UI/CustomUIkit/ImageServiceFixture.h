#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Network/Resources/ResourceSession.h"
#include "Platform/Net/NetworkReachability.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::test {

// A session signed in to the local service, as the resource connection sees it.
class SignedInTestSession : public ResourceSession {
public:
    static constexpr const char* kSessionId = "session-1";

    explicit SignedInTestSession(uint16_t port) : port_(port) {}
    std::optional<std::string> currentSessionId() const override { return kSessionId; }
    bool isOnline() const override { return true; }
    std::unique_ptr<NetworkReachability> makeReachabilityMonitor() const override { return nullptr; }
    uint16_t servicePort() const override { return port_; }

private:
    const uint16_t port_;
};

// Screens whose controls fetch resources: the local service with its resource store over real
// sockets, the shared resource manager over a signed-in session, a fresh download cache of web
// pictures, and a visible window to put views in.
class ImageServiceTest : public ScreenTest {
protected:
    ImageServiceTest();
    ~ImageServiceTest() override;
    void TearDown() override;

    // Stores a picture of that size on the service, in every size copy; answers its PNG bytes.
    Bytes storePicture(const std::string& resID, int width = 8, int height = 8);
    // Stores bytes under the id and its size copies.
    void storeBytes(const std::string& resID, const Bytes& bytes);
    // PNG bytes of a picture of one colour.
    static Bytes picture(int width, int height);
    // The download commands the service received.
    size_t downloadsAsked() const;
    // Adds the view to the visible window.
    void show(const std::shared_ptr<UIView>& view);

    const Bytes sessionKey = Bytes(16, 0x5a);
    service::LocalService service;
    service::SessionDesk sessions{service};
    service::ResourceDesk resources{service, sessions};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

}  // namespace quenta::test
