#pragma once

#include <optional>
#include <string>

namespace quenta::cli {

// The password of a command: the one given on the command line, else $QUENTA_PASSWORD, else one
// typed at a prompt without echo when standard input is a terminal; none otherwise, and none when a
// stop is requested at the prompt (its echo is back on then and stopRequested() tells).
std::optional<std::string> resolvePassword(const std::string& given);

}  // namespace quenta::cli
