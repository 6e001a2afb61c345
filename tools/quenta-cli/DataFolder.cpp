/*
 * Finds out whether the data folder takes writes by making one, and remembers the first failures
 * of a run. watchFailedWrites installs an exception handler on the main loop and an observer for
 * refused writes; they fill firstFailure and firstRefusal, which failedWrite reads. It has to be
 * called before the work it watches, as earlier failures are not recorded.
 */
#include "tools/quenta-cli/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <any>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <vector>

#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/MobileNumber.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/PrivateFolder.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta::cli {

namespace {
// Larger than one block, so that a disk with a few bytes left still counts as full.
constexpr size_t kProbeBytes = 64 * 1024;
constexpr const char* kProbeName = ".quenta-cli-write-check";

std::optional<std::string> firstFailure;
std::optional<std::string> firstRefusal;  // "FILE: SQLite's reason"

std::optional<std::string> probe(const std::filesystem::path& folder) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return made.message();
    const std::filesystem::path file = folder / kProbeName;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    const std::vector<char> bytes(kProbeBytes, 0);
    // A short write counts as a failure, and fsync brings out errors that appear only when the
    // data reaches the disk.
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    // Taken before close and unlink, which may change errno. A failure that left errno at 0 is
    // reported as a full disk.
    const int error = written ? 0 : (errno ? errno : ENOSPC);
    ::close(fd);
    ::unlink(file.c_str());
    if (!written) return std::strerror(error);
    return std::nullopt;
}
}  // namespace

std::optional<std::string> dataFolderProblem(const std::string& mobile) {
    const std::filesystem::path folder = DataLocations::documents();
    if (auto reason = probe(folder)) return folder.string() + ": " + *reason;
    // Without a valid number only the data folder is checked, so no other text becomes part of a
    // path.
    if (!MobileNumber::isValid(mobile)) return std::nullopt;
    const std::filesystem::path userFolder = folder / mobile;
    PrivateFolder::make(userFolder);  // its owner's only, as the stores make it
    if (auto reason = probe(userFolder)) return userFolder.string() + ": " + *reason;
    return std::nullopt;
}

void watchFailedWrites() {
    RunLoop::main().setExceptionHandler([](std::exception_ptr thrown) {
        std::string text = "a task failed";
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            text = e.what();
        } catch (...) {
        }
        const std::string failure = "could not store: " + dataFolderProblem().value_or(text);
        std::fprintf(stderr, "quenta-cli: %s\n", failure.c_str());
        // Each failure is printed, but only the first is kept for failedWrite.
        if (!firstFailure) firstFailure = failure;
    });
    // The store has named itself and the reason on stderr already.
    HVNotificationCenter::addObserver(
            &firstRefusal,
            [](const Notification& notification) {
                if (firstRefusal) return;
                const auto text = [&](const char* key) { return std::any_cast<std::string>(notification.userInfo().at(key)); };
                firstRefusal = text(HVDbHelper::kFileKey) + ": " + text(HVDbHelper::kReasonKey);
            },
            HVDbHelper::kStoreRefusedWrite);
}

// A refusal takes precedence even when a task threw before it, because it names the store's file.
std::optional<std::string> failedWrite() { return firstRefusal ? firstRefusal : firstFailure; }

}  // namespace quenta::cli
