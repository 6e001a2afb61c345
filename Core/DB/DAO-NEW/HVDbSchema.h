#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quenta::HVDbSchema {

// The schema version of both per-user files, kept in PRAGMA user_version.
constexpr int32_t kVersion = 95;

// The statements that create the 24 tables and 17 indexes of a new file, in order. Their text is
// the schema as SQLite keeps it in existing files: do not reformat them.
std::span<const std::string_view> createStatements();
// The statements that drop the 24 tables (their indexes go with them), in order.
std::span<const std::string_view> dropStatements();

}  // namespace quenta::HVDbSchema
