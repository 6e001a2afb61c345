/*
 * Renames a database file and its journal files to one new name in the same directory. The name
 * joins the file's stem, the clock's time and, if needed, a number. It is settled before the first
 * rename, since SQLite finds a journal by the name of its database file.
 */
#include "Core/DB/DamagedStoreFile.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "Platform/Foundation/Clock.h"

namespace quenta::DamagedStoreFile {

namespace {
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

// The clock's UTC time as "YYYYMMDD-HHMMSS", worked out by the calendar alone: the C library's time
// functions share its time zone state with the main thread's reading of the zone.
std::string timeText() {
    using namespace std::chrono;
    const sys_seconds now{seconds{Clock::current()->wallMillis() / 1000}};
    // The whole days give the date and the remainder the time of day: 90061 seconds is one day and
    // 3661 seconds, so the text is "19700102-010101".
    const sys_days day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02u-%02ld%02ld%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text;
}

// Appends to the name itself, where operator/ would add a path component: "Halvo18.db" becomes
// "Halvo18.db-wal". The path is taken by value, so the caller's stays unchanged.
std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

bool taken(const std::filesystem::path& file) {
    std::error_code ignored;
    // The link itself is looked at, not its target, so a dangling symbolic link also counts as
    // taken.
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
    // The first try has no number; the second ends in "-2". A leftover journal alone is enough to
    // move on to the next number.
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
        // A missing journal is normal and skipped. The lookup has its own error variable, so
        // `error` reports failed renames only.
        if (!std::filesystem::exists(std::filesystem::symlink_status(journal, missing))) continue;
        std::filesystem::rename(journal, withSuffix(kept, suffix), error);
        // Stops before the main file is touched; a journal renamed earlier in the loop is not
        // moved back.
        if (error) return {};
    }
    std::filesystem::rename(file, kept, error);
    if (error) return {};
    return kept;
}

}  // namespace quenta::DamagedStoreFile
