#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/MessageComposeViewController.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Base/Palette.h"

namespace quenta {

// How card screens reach a person outside the program: the text-message composer, mail (the
// composer, or the system's mail through a checked "mailto:" address), and the full-screen viewer
// of a head picture.
namespace ContactComposers {

inline constexpr const char* kNoTextService = "设备没有短信功能";
inline constexpr const char* kBadMailAddress = "邮箱地址格式不正确";
inline constexpr UIColor kBarTint = Palette::rgb(56, 81, 134);

// A text composer tinted for the card screens that dismisses itself (without animation) when it
// finishes; none, after the alert "设备没有短信功能" (button "关闭"), on a device that sends no text.
std::shared_ptr<MessageComposeViewController> textComposer();
// Mail to the one address: the composer when the device has a mail account, else the system's mail
// through "mailto:" when the address is a plain one (else the user is told it is not).
void sendEmail(UIViewController& from, const std::string& address);
// The picture of the resource in the full-screen viewer, presented modally in a navigation
// controller; nothing without a resource.
void presentPictureViewer(UIViewController& from, const std::string& resourceID);

}  // namespace ContactComposers

}  // namespace quenta
