#pragma once

#include <optional>
#include <string>

// The settings this process takes from its environment, every variable named here and read only
// here. They override the configuration file (user defaults) or a built-in default, for tests and
// the demo. An unset or empty variable reads as none.
namespace quenta::Configuration {

// Folders.
constexpr const char* kDataHome = "QUENTA_HOME";  // the data folder
constexpr const char* kUserHome = "HOME";
constexpr const char* kResources = "QUENTA_RESOURCES";  // holds the Images folder
constexpr const char* kPhotoAlbum = "QUENTA_PHOTO_ALBUM";
constexpr const char* kAddressBook = "QUENTA_ADDRESS_BOOK";  // the exported phone book (vCard)

// The service and the web pages.
constexpr const char* kServiceHost = "QUENTA_SERVICE_HOST";
constexpr const char* kServicePort = "QUENTA_SERVICE_PORT";
constexpr const char* kWebHost = "QUENTA_WEB_HOST";

// The map: the places provider (base address and key), the public web map's host, the address
// template of map pictures, and the position this machine reports ("latitude,longitude").
constexpr const char* kPlacesURL = "QUENTA_PLACES_URL";
constexpr const char* kPlacesKey = "QUENTA_PLACES_KEY";
constexpr const char* kWebMapHost = "QUENTA_WEB_MAP_HOST";
constexpr const char* kMapTiles = "QUENTA_MAP_TILES";
constexpr const char* kPosition = "QUENTA_POSITION";

// Crypto material: a certificate file (PEM or DER) and the symmetric key's 15 characters.
constexpr const char* kCertificateFile = "QUENTA_CERTIFICATE_FILE";
constexpr const char* kSymmetricKey = "QUENTA_SYMMETRIC_KEY";

// How the client describes itself to the service.
constexpr const char* kClientVersionMajor = "QUENTA_CLIENT_VERSION_MAJOR";
constexpr const char* kClientVersionMin = "QUENTA_CLIENT_VERSION_MIN";
constexpr const char* kClientType = "QUENTA_CLIENT_TYPE";
constexpr const char* kClientPlatformVendor = "QUENTA_CLIENT_PLATFORM_VENDOR";
constexpr const char* kClientScreenWidth = "QUENTA_CLIENT_SCREEN_WIDTH";
constexpr const char* kClientScreenHeight = "QUENTA_CLIENT_SCREEN_HEIGHT";

// The password quenta-cli signs in with when none is given on its command line.
constexpr const char* kPassword = "QUENTA_PASSWORD";

// The application key of the speech-recognition kit.
constexpr const char* kSpeechApplicationKey = "QUENTA_SPEECH_APPLICATION_KEY";

// The host's display, for the window program.
constexpr const char* kQtPlatform = "QT_QPA_PLATFORM";
constexpr const char* kDisplay = "DISPLAY";
constexpr const char* kWaylandDisplay = "WAYLAND_DISPLAY";
// The user's runtime folder, where a Wayland display's socket is named relative to.
constexpr const char* kRuntimeFolder = "XDG_RUNTIME_DIR";

// The folder of temporary files (a reply too large to hold in memory is kept there while read).
constexpr const char* kTemporaryFolder = "TMPDIR";

// The web engine's own switches: its sandbox turned off, and its browser's command-line flags.
constexpr const char* kWebEngineSandboxDisabled = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr const char* kWebEngineFlags = "QTWEBENGINE_CHROMIUM_FLAGS";

// The variable's value; none when unset or empty.
std::optional<std::string> value(const char* variable);
// Sets the variable for this process and what it starts (a program's command-line options).
void set(const char* variable, const std::string& text);

}  // namespace quenta::Configuration
