/*
 * Sorts the current device into a few kinds and answers simple questions about it. detectDevice
 * reads DeviceFacts anew on each call, and isIPodTouch and returnDeviceName build on its result;
 * the other checks compare the major system version.
 */
#include "Core/Utils/DeviceDetection.h"

#include <cstdlib>

#include "Core/Utils/DeviceFacts.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {

namespace {

// The major number of a version text ("10.3.1" gives 10); 0 when it does not start with a digit.
long majorVersion(const std::string& version) { return std::strtol(version.c_str(), nullptr, 10); }

}  // namespace

int DeviceDetection::detectDevice() {
    const DeviceFacts device = DeviceFacts::current();
    if (device.model == "iPhone Simulator") return kSimulator;
    if (device.model == "iPad") return kIPad;
    if (device.model == "iPod Touch" || device.model == "iPod touch" || device.model == "iPod") return kIPodTouch;
    // Any model not matched above counts as an iPhone, and only the machine text tells the first
    // one from later ones.
    return device.machine == "iPhone1,1" ? kFirstIPhone : kLaterIPhone;
}

// An iPad gives true here as well.
bool DeviceDetection::isIPodTouch() {
    const int device = detectDevice();
    return device == kIPodTouch || device == kIPad;
}

bool DeviceDetection::isHDShow() {
    return majorVersion(DeviceFacts::current().systemVersion) >= 4 && UIScreen::mainScreen().scale() > 1;
}

// Above 4 means 5 or later, so "5.0" passes and "4.3" does not.
bool DeviceDetection::isIos5() { return majorVersion(DeviceFacts::current().systemVersion) > 4; }

std::string DeviceDetection::returnDeviceName(bool simulatorAs3G) {
    switch (detectDevice()) {
        case kSimulator: return simulatorAs3G ? "iPhone 3G" : "iPhone Simulator";
        case kIPodTouch: return "iPod Touch";
        case kFirstIPhone: return "iPhone";
        case kLaterIPhone: return "iPhone 3G";
        // An iPad ends up here.
        default: return "Unknown";
    }
}

}  // namespace quenta
