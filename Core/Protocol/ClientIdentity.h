#pragma once

#include <cstdint>
#include <string>

namespace quenta {

// How the client describes itself to the service in "clientInfo": its version texts, client type,
// platform vendor and screen size. Each is a key of the standard user defaults with the value of
// the shipped client as default, and its Configuration variable wins over both (tests, the demo).
struct ClientIdentity {
    static constexpr const char* kVersionMajorKey = "client_version_major";
    static constexpr const char* kDefaultVersionMajor = "2.0.1";
    static constexpr const char* kVersionMinKey = "client_version_min";
    static constexpr const char* kDefaultVersionMin = "120";
    static constexpr const char* kClientTypeKey = "client_type";
    static constexpr int32_t kDefaultClientType = 1;
    static constexpr const char* kPlatformVendorKey = "client_platform_vendor";
    static constexpr const char* kDefaultPlatformVendor = "Apple";
    // The main screen's size in points (the screen the client reports; there is none here).
    static constexpr const char* kScreenWidthKey = "client_screen_width";
    static constexpr int32_t kDefaultScreenWidth = 320;
    static constexpr const char* kScreenHeightKey = "client_screen_height";
    static constexpr int32_t kDefaultScreenHeight = 480;

    std::string versionMajor;
    std::string versionMin;
    int32_t clientType = kDefaultClientType;
    std::string platformVendor;
    int32_t screenWidth = kDefaultScreenWidth;
    int32_t screenHeight = kDefaultScreenHeight;

    // The values in force now. An environment value that is empty, or not a whole number where
    // one is expected, is passed over.
    static ClientIdentity current();
};

}  // namespace quenta
