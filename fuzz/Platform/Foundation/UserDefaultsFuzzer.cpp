// Any bytes as the user-defaults file: reading must not crash, and every value read survives the
// store writing its file back after a change and reading it again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/Foundation/UserDefaults.h"

namespace {

// The keys the seeds and the dictionary use; the store lists none of its own.
const char* const kKeys[] = {"s", "i", "d", "b", "l", "m"};

std::filesystem::path defaultsFile;

using Reading = std::tuple<bool, std::string, int64_t, double, bool, std::vector<std::string>, std::map<std::string, bool>>;

std::vector<Reading> readAll(const quenta::UserDefaults& defaults) {
    std::vector<Reading> readings;
    for (const char* key : kKeys) {
        readings.emplace_back(defaults.contains(key), defaults.getString(key), defaults.getInt(key),
                              defaults.getDouble(key), defaults.getBool(key), defaults.getStringList(key),
                              defaults.getBoolMap(key));
    }
    return readings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when the machine has it: every change is flushed to disk.
    const std::filesystem::path shared = "/dev/shm";
    const auto root = std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
    defaultsFile = root / ("quenta-fuzz-defaults-" + std::to_string(::getpid())) / "UserDefaults.json";
    std::filesystem::create_directories(defaultsFile.parent_path());
    std::atexit([] { std::filesystem::remove_all(defaultsFile.parent_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(defaultsFile, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                          static_cast<std::streamsize>(size));
    quenta::UserDefaults defaults(defaultsFile);
    const auto before = readAll(defaults);
    if (!defaults.setString("written", "yes")) std::abort();
    if (readAll(quenta::UserDefaults(defaultsFile)) != before) std::abort();
    return 0;
}
