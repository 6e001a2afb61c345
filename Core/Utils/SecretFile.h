#pragma once

#include <filesystem>
#include <optional>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

// A small file that holds a secret (a password digest, a key). It is readable and writable by
// its owner only (mode 0600) and replaced atomically, so a crash leaves the old or the new
// secret, never a part of one. Error texts name the file and the failure, never the secret.
class SecretFile {
public:
    // Larger files are not secrets of this program and are not read.
    static constexpr size_t kMaxSize = 4096;

    explicit SecretFile(std::filesystem::path path) : path_(std::move(path)) {}

    // The stored bytes; none without an error when there is no file, none with `error` set when
    // the file cannot be read or is too large.
    std::optional<Bytes> read(Error* error = nullptr) const;
    // Replaces the file with one holding the bytes (creating its folder when missing).
    bool write(const Bytes& secret, Error* error = nullptr) const;
    // Removes the file; true when it is gone (also when there was none).
    bool remove(Error* error = nullptr) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quenta
