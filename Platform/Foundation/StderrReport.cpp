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

std::string grouped(uint64_t count) {
    std::string digits = std::to_string(count);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

}  // namespace quenta::StderrReport
