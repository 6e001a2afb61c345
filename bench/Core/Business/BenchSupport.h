#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Core/Model/RecordTypes.h"
#include "Platform/Foundation/DataLocations.h"

namespace quenta {

// A data folder of the benchmark's own in the temporary folder, removed at the end.
class BenchHome {
public:
    explicit BenchHome(const std::string& name) : path_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        DataLocations::setHome(path_);
    }
    ~BenchHome() {
        DataLocations::setHome({});
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
inline int64_t statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::strtoll(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return 0;
}

// Binds a record's value, or NULL when it is absent. Not named `bind`: for a non-const optional,
// argument-dependent lookup would pick std::bind instead, which binds nothing.
inline void bindOrNull(sqlite3_stmt* statement, int index, const Text& text) {
    if (text) {
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

inline void bindOrNull(sqlite3_stmt* statement, int index, const Number& number) {
    if (number) {
        sqlite3_bind_int64(statement, index, *number);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

}  // namespace quenta
