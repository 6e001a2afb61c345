#include "Core/Utils/DeviceFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <optional>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace quenta {

namespace {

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
    char host[256] = {};
    return gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string("localhost");
}

std::string systemTimeZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    std::string text;
    zone->getID(id).toUTF8String(text);
    return text;
}

std::mutex mutex;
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
        facts.systemVersion = names.release;
    }
    facts.identifier = machineIdentifier();
    facts.timeZone = systemTimeZone();
    return facts;
}

DeviceFacts DeviceFacts::current() {
    std::lock_guard lock(mutex);
    if (!installed()) installed() = thisMachine();
    return *installed();
}

void DeviceFacts::setCurrent(DeviceFacts facts) {
    std::lock_guard lock(mutex);
    installed() = std::move(facts);
}

void DeviceFacts::resetCurrent() {
    std::lock_guard lock(mutex);
    installed().reset();
}

}  // namespace quenta
