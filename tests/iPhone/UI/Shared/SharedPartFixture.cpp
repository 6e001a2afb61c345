/*
 * Sets up the window, controllers, messages and picture files that tests of the shared parts start
 * from. The constructor puts a navigation controller into the tabs and the tabs into the key
 * window, then takes `screen` from the controller on top. The message builders start from
 * ownMessage and change only the fields that set the kinds apart, and the picture helpers write
 * real PNG files at the paths CoreUtils gives for a resource.
 */
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"

#include <filesystem>
#include <fstream>

#include "Core/Utils/CoreUtils.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta::test {

SharedPartFixture::SharedPartFixture() {
    navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    tabs->setViewControllers({navigation});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    screen = navigation->topViewController()->view();
}

std::shared_ptr<HVModelMessage> SharedPartFixture::ownMessage(const std::string& text) {
    auto message = std::make_shared<HVModelMessage>();
    message->messageType = 1;
    message->address = "13900000002";
    message->flags = 1;
    message->serverID = 1;
    message->contentType = 0;
    message->msgText = text;
    return message;
}

std::shared_ptr<HVModelMessage> SharedPartFixture::receivedMessage(const std::string& text) {
    auto message = ownMessage(text);
    message->flags = 2;
    return message;
}

std::shared_ptr<HVModelMessage> SharedPartFixture::systemLine(const std::string& text) {
    auto message = ownMessage(text);
    // Type 2 without an address makes this a group line with no sender; flags stays 1 from
    // ownMessage.
    message->messageType = 2;
    message->address.reset();
    return message;
}

namespace {
void storePicture(const std::filesystem::path& path, int width, int height) {
    // An output stream creates no folders, so the parent has to exist before the file is opened.
    std::filesystem::create_directories(path.parent_path());
    const Bytes png = UIImage::imageWithBitmap(Bitmap(width, height))->pngData();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}
}  // namespace

void SharedPartFixture::storeMessagePicture(const std::string& resourceID, int width, int height) {
    storePicture(CoreUtils::getMsgImgWithResID(resourceID), width, height);
}

// Both the head file and the normal-size file are written, so a lookup of either finds a picture.
void SharedPartFixture::storeHeadPicture(const std::string& resourceID) {
    storePicture(CoreUtils::getHeaderFileNameWithResID(resourceID), 96, 96);
    storePicture(CoreUtils::getNormalImgWithResID(resourceID), 96, 96);
}

}  // namespace quenta::test
