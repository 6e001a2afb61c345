#pragma once

#include <string>

namespace quenta {

// The kind of device, from the platform's device facts (DeviceFacts) and screen (UIScreen).
class DeviceDetection {
public:
    enum Device { kSimulator = 0, kIPodTouch = 1, kFirstIPhone = 2, kLaterIPhone = 3, kIPad = 4 };

    static int detectDevice();
    // True for devices that cannot place phone calls (iPod touch, iPad).
    static bool isIPodTouch();
    // True on a high-resolution screen of system version 4 or later.
    static bool isHDShow();
    // True on system version 5 or later.
    static bool isIos5();
    static std::string returnDeviceName(bool simulatorAs3G);
};

}  // namespace quenta
