/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target.
 * Once the temporary file exists, a failing step of write() unlinks it and reports the errno of
 * that step. The process id in each temporary name lets removeStaleTemporaries() tell the files of
 * ended processes from those of running ones, and a sequence shared by the threads of the process
 * keeps the names of concurrent writers apart.
 */
#include "Platform/Foundation/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "Platform/Foundation/PrivateFolder.h"

namespace quenta::AtomicFile {

namespace {

constexpr const char* kDomain = "AtomicFile";
// A temporary file is named ".tmp-<process id>-<sequence>".
constexpr std::string_view kTemporaryPrefix = ".tmp-";
constexpr int kCreateAttempts = 100;

// Answers false whatever it is given, so a caller can report and return in one statement; `code`
// is an errno value.
bool fail(Error* error, const std::string& what, int code) {
    if (error) *error = Error{kDomain, code, what + ": " + std::strerror(code)};
    return false;
}

bool writeAll(int descriptor, ByteView bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        // A signal may interrupt the call before any byte is taken, and a call may also take fewer
        // bytes than asked; the loop then goes on from `written`.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

// Creates a new temporary file beside `path` and answers its descriptor (-1 with errno set).
int createTemporary(const std::filesystem::path& path, bool ownerOnly, std::string& temporary) {
    static std::atomic<uint64_t> sequence{0};
    const mode_t mode = ownerOnly ? 0600 : 0666;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::string name = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                                 std::to_string(sequence.fetch_add(1));
        temporary = (path.parent_path() / name).string();
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // O_EXCL refuses a name already in use, such as one left by an ended process that had the
        // same id. Only then is the next sequence number tried; any other error is final.
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

bool isDecimal(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in the name of a temporary file; 0 when it names no process.
pid_t writerOf(std::string_view temporaryName) {
    const std::string_view suffix = temporaryName.substr(kTemporaryPrefix.size());
    pid_t writer = 0;
    // For ".tmp-412-7" the number read is 412. The name must have passed isTemporary(), which
    // makes sure of the dash that ends the number. A number too large for pid_t gives 0, which
    // isRunning() takes as not running.
    const std::from_chars_result read = std::from_chars(suffix.data(), suffix.data() + suffix.find('-'), writer);
    return read.ec == std::errc() ? writer : 0;
}

bool isRunning(pid_t process) {
    // Signal 0 only asks whether the process exists. A refusal for lack of permission still means
    // that it does, so ESRCH alone counts as gone.
    return process > 0 && (process == ::getpid() || ::kill(process, 0) == 0 || errno != ESRCH);
}

}  // namespace

bool write(const std::filesystem::path& path, ByteView contents, Options options, Error* error) {
    if (path.empty() || !path.has_filename()) return fail(error, "no file name in \"" + path.string() + "\"", EINVAL);
    // A folder that cannot be made shows when the file is created.
    if (options.ownerOnly) {
        PrivateFolder::make(path.parent_path());
    } else {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    std::string temporary;
    const int descriptor = createTemporary(path, options.ownerOnly, temporary);
    if (descriptor < 0) return fail(error, "cannot create a file beside " + path.string(), errno);
    // The umask may take the owner's bits away too; a secret's file must stay its owner's only.
    const bool written = (!options.ownerOnly || ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0) &&
                         writeAll(descriptor, contents) && (!options.flushToDisk || ::fsync(descriptor) == 0);
    // Kept before close(), which may set errno itself, so that the first failure is the one
    // reported.
    const int writeError = errno;
    if (::close(descriptor) != 0 || !written) {
        const int closeError = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot write " + path.string(), written ? closeError : writeError);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot replace " + path.string(), renameError);
    }
    return true;
}

bool isTemporary(std::string_view fileName) {
    if (!fileName.starts_with(kTemporaryPrefix)) return false;
    const std::string_view suffix = fileName.substr(kTemporaryPrefix.size());
    const size_t dash = suffix.find('-');
    // ".tmp-412-7" passes; ".tmp-412", ".tmp--7" and ".tmp-412-7-1" do not.
    return dash != std::string_view::npos && isDecimal(suffix.substr(0, dash)) && isDecimal(suffix.substr(dash + 1));
}

void removeStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that cannot be opened gives an empty iteration, so a missing one is no error.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!isTemporary(name) || isRunning(writerOf(name))) continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

}  // namespace quenta::AtomicFile
