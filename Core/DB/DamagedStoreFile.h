#pragma once

#include <filesystem>
#include <system_error>

namespace quenta::DamagedStoreFile {

// Moves a store file that SQLite found damaged out of the way, so that a fresh one can take its
// place, without losing a byte of it: the file is renamed, never deleted, beside itself under a
// name with the (UTC) time of the clock, "Halvo18.damaged-20261130-000000.db" for "Halvo18.db"
// (with "-2", "-3", ... after the time when that name is taken). Its journal files go with it
// ("-wal", "-shm" after the new name) and go first: a journal left behind would be read into the
// fresh file. Answers the new name; an empty path, with the system's reason in `error`, when the
// file could not be moved (nothing was moved then, or only its journal files).
std::filesystem::path setAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace quenta::DamagedStoreFile
