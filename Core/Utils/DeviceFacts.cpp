/*
 * Gathers the facts of the running machine and hands out the set in force. The first read collects
 * them from uname, the machine id and ICU and keeps them; later reads return a copy of what is
 * kept, until other facts are installed or a reset empties the slot. One mutex guards the slot
 * during these operations.
 */
#include "Core/Utils/DeviceFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "Core/Utils/UuidText.h"
#include "Platform/Foundation/ProcessState.h"

namespace quenta {

namespace {

// A missing or unreadable file gives the empty text, which sends the caller on to its next source.
std::string firstLineOf(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

std::string machineIdentifier() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (std::string id = firstLineOf(path); !id.empty()) return id;
    }
    // Zero-filled and written to at most 255 bytes, so the name ends in a NUL even when
    // gethostname truncates it.
    char host[256] = {};
    return gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string("localhost");
}

// HMAC-SHA256 of this application's name under the machine's id, its first 16 bytes written as
// an upper-case UUID: stable on the machine, different for every application, and the id cannot
// be read back from it.
std::string identifierForThisApplication(const std::string& machineId) {
    // Part of the hash input: another text here would change the identifier on every machine.
    constexpr std::string_view kApplication = "quenta-client-native-id";
    std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
         reinterpret_cast<const unsigned char*>(kApplication.data()), kApplication.size(), digest.data(), &length);
    return UuidText::of(std::span(digest).first<16>());
}

std::string systemTimeZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    std::string text;
    zone->getID(id).toUTF8String(text);
    return text;
}

std::mutex mutex;
// Built on first use, so the registration below can take its address during static initialisation.
std::optional<DeviceFacts>& installed() {
    static std::optional<DeviceFacts> facts;
    return facts;
}

}  // namespace

DeviceFacts DeviceFacts::thisMachine() {
    DeviceFacts facts;
    utsname names{};
    if (uname(&names) == 0) {
        facts.model = names.sysname;
        facts.machine = names.machine;
        facts.systemName = names.sysname;
        facts.systemVersion = names.release;
    }
    facts.identifier = identifierForThisApplication(machineIdentifier());
    facts.timeZone = systemTimeZone();
    return facts;
}

DeviceFacts DeviceFacts::current() {
    std::lock_guard lock(mutex);
    // The mutex is held while the facts are gathered, so thisMachine must not call current, which
    // would lock it again.
    if (!installed()) installed() = thisMachine();
    return *installed();
}

void DeviceFacts::setCurrent(DeviceFacts facts) {
    std::lock_guard lock(mutex);
    installed() = std::move(facts);
}

const ProcessState::Registration registration{&installed(), [] { DeviceFacts::resetCurrent(); }};

void DeviceFacts::resetCurrent() {
    std::lock_guard lock(mutex);
    installed().reset();
}

}  // namespace quenta
