#include "Platform/Foundation/StderrReport.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace quenta::StderrReport {

void line(std::string_view text) {
    // One write per line, so lines of several threads do not interleave.
    const std::string whole = std::string(program_invocation_short_name) + ": " + std::string(text) + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::fflush(stderr);
}

}  // namespace quenta::StderrReport
