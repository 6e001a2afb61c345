#pragma once

#include <filesystem>
#include <string>

#include "Platform/Foundation/DataLocations.h"

namespace quenta::bench {

// A data folder of the benchmark's own under the temporary folder, made empty, set as the program's
// for as long as it lives and removed afterwards.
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

}  // namespace quenta::bench
