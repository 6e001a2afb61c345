#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

// Replacing a whole file so that a reader, or the file after a crash, holds either the old contents
// or the new ones, never a part: the bytes go to a temporary file beside the target, are flushed to
// the disk (unless the caller can lose the file), and the temporary file is renamed over the target.
namespace quenta::AtomicFile {

struct Options {
    // Readable and writable by its owner only (mode 0600), for secrets and every file of the data
    // home, with the folders made for it private (PrivateFolder); otherwise the usual mode of a
    // new file (read and write as the process's umask allows).
    bool ownerOnly = false;
    // Flushes the bytes to the disk before the rename, so that even a power cut leaves a whole
    // file. Files that may be lost (caches, downloads) skip it: it costs milliseconds a write.
    bool flushToDisk = true;
};

// Writes `contents` to `path`, creating its folder when missing. False when a step fails, with
// `error` (when given) naming the file and the failure; no temporary file is left behind then.
// Writers of one path may run at once: each has its own temporary file, the last rename wins.
bool write(const std::filesystem::path& path, ByteView contents, Options options = {}, Error* error = nullptr);
inline bool write(const std::filesystem::path& path, std::string_view contents, Options options = {},
                  Error* error = nullptr) {
    return write(path, ByteView(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()), options, error);
}

// True when `fileName` names one of the temporary files of write() (left by a crash before its
// rename). They are hidden files of a short name of their own, so the temporary file of a target
// whose name is near the longest a folder takes can still be made. Lets the owner of a folder
// clear what crashed writes left.
bool isTemporary(std::string_view fileName);

// Removes from the folder the temporary files whose writing process is gone: what a kill or a
// crash left before a rename, possibly a copy of a secret. Files of this process and of any
// running process (a write in progress) stay. The owner of a folder calls it when it opens.
void removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace quenta::AtomicFile
