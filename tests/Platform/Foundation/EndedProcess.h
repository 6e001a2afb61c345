#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quenta::test {

// The id of a process that has ended, as a writer killed before its rename leaves it.
inline pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace quenta::test
