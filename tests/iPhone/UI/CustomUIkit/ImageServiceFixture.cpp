/*
 * Runs each test against a local service on a real port and points the shared settings and
 * resource manager at it. The constructor registers the session and starts the service first,
 * because the port it returns goes into the client session. TearDown lets background work settle,
 * drops the manager and its session, and only then stops the service. The window closes last, in
 * the destructor.
 */
#include "tests/iPhone/UI/CustomUIkit/ImageServiceFixture.h"

#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta::test {

namespace {
constexpr uint32_t kDownloadCommand = 8102;
}

ImageServiceTest::ImageServiceTest() {
    sessions.addSession(SignedInTestSession::kSessionId, "13912345678", sessionKey);
    const uint16_t port = service.start();
    // The client gets the same key the session was registered with, so both ends of the connection
    // agree on it.
    HVSettings::getInstance()->setSessionKey(sessionKey);
    ResourceManager::setSession(std::make_shared<SignedInTestSession>(port));
    ResourceManager::resetInstance();
    window->setFrame({{0, 0}, {320, 480}});
    window->makeKeyAndVisible();
}

ImageServiceTest::~ImageServiceTest() {
    window->close();
    Dispatch::drain();
}

void ImageServiceTest::TearDown() {
    settleBackgroundWork();
    ResourceManager::resetInstance();
    ResourceManager::setSession(nullptr);
    service.stop();
}

Bytes ImageServiceTest::picture(int width, int height) {
    Bitmap bitmap(width, height);
    // Setting every channel to 0xff gives an opaque white picture.
    for (size_t i = 0; i < bitmap.rgba.size(); ++i) bitmap.rgba[i] = 0xff;
    return UIImage::imageWithBitmap(std::move(bitmap))->pngData();
}

Bytes ImageServiceTest::storePicture(const std::string& resID, int width, int height) {
    Bytes bytes = picture(width, height);
    storeBytes(resID, bytes);
    return bytes;
}

void ImageServiceTest::storeBytes(const std::string& resID, const Bytes& bytes) {
    // The service keeps each size copy under its own name.
    for (const char* suffix : {"", service::ResourceStore::kAvatarSuffix, service::ResourceStore::kMessageImageSuffix}) {
        resources.store().put(resID + suffix, {std::make_shared<const Bytes>(bytes), "image/png", std::nullopt});
    }
}

size_t ImageServiceTest::downloadsAsked() const {
    size_t count = 0;
    // Heartbeats are left out, and each matching frame adds 1.
    for (const auto& frame : service.receivedFrames()) count += !frame.heartBeat && frame.packet.command == kDownloadCommand;
    return count;
}

void ImageServiceTest::show(const std::shared_ptr<UIView>& view) { window->addSubview(view); }

}  // namespace quenta::test
