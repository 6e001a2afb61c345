/*
 * Reads, replaces and deletes one small file, reporting failures through an optional Error. A
 * missing file is no failure: read() answers none and leaves the error untouched, and remove()
 * succeeds.
 */
#include "Core/Utils/SecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Platform/Foundation/AtomicFile.h"

namespace quenta {

namespace {
constexpr const char* kDomain = "SecretFile";

bool failWithSystemError(Error* error, const std::string& what, int code) {
    if (error) *error = Error{kDomain, code, what + ": " + std::strerror(code)};
    return false;
}
}  // namespace

std::optional<Bytes> SecretFile::read(Error* error) const {
    const int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT) failWithSystemError(error, "cannot open " + path_.string(), errno);
        return std::nullopt;
    }
    // The extra byte tells a file of exactly kMaxSize bytes from a larger one without reading the
    // rest of it.
    Bytes bytes(kMaxSize + 1);
    size_t size = 0;
    int readError = 0;
    while (size < bytes.size()) {
        // One call may deliver less than asked for, so the loop goes on until the end of the file,
        // an error or a full buffer.
        const ssize_t count = ::read(descriptor, bytes.data() + size, bytes.size() - size);
        // A signal interrupted the call before it delivered anything; it is simply repeated.
        if (count < 0 && errno == EINTR) continue;
        // Kept aside because close() may change errno.
        if (count < 0) readError = errno;
        if (count <= 0) break;
        size += static_cast<size_t>(count);
    }
    ::close(descriptor);
    if (readError != 0) {
        failWithSystemError(error, "cannot read " + path_.string(), readError);
        return std::nullopt;
    }
    if (size > kMaxSize) {
        if (error) *error = Error{kDomain, EFBIG, path_.string() + " is larger than a secret"};
        return std::nullopt;
    }
    // An empty file therefore gives empty bytes, which differs from the none of a missing one.
    bytes.resize(size);
    return bytes;
}

bool SecretFile::write(const Bytes& secret, Error* error) const {
    return AtomicFile::write(path_, secret, {.ownerOnly = true}, error);
}

bool SecretFile::remove(Error* error) const {
    if (::unlink(path_.c_str()) == 0 || errno == ENOENT) return true;
    return failWithSystemError(error, "cannot remove " + path_.string(), errno);
}

}  // namespace quenta
