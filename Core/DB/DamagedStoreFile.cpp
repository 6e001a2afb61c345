#include "Core/DB/DamagedStoreFile.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "Platform/Foundation/Clock.h"

namespace quenta::DamagedStoreFile {

namespace {
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

std::string timeText() {
    const std::time_t seconds = static_cast<std::time_t>(Clock::current()->wallMillis() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

bool taken(const std::filesystem::path& file) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ignored))) return true;
    for (const char* suffix : kJournalSuffixes) {
        if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(file, suffix), ignored))) return true;
    }
    return false;
}

// A name beside the file that neither it nor its journal files have yet.
std::filesystem::path freeName(const std::filesystem::path& file) {
    const std::string stem = file.stem().string() + ".damaged-" + timeText();
    const std::string extension = file.extension().string();
    std::filesystem::path name = file.parent_path() / (stem + extension);
    for (int number = 2; taken(name); ++number) {
        name = file.parent_path() / (stem + "-" + std::to_string(number) + extension);
    }
    return name;
}
}  // namespace

std::filesystem::path setAside(const std::filesystem::path& file, std::error_code& error) {
    error.clear();
    const std::filesystem::path kept = freeName(file);
    for (const char* suffix : kJournalSuffixes) {
        const std::filesystem::path journal = withSuffix(file, suffix);
        std::error_code missing;
        if (!std::filesystem::exists(std::filesystem::symlink_status(journal, missing))) continue;
        std::filesystem::rename(journal, withSuffix(kept, suffix), error);
        if (error) return {};
    }
    std::filesystem::rename(file, kept, error);
    if (error) return {};
    return kept;
}

}  // namespace quenta::DamagedStoreFile
