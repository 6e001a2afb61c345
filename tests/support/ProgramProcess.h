#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quenta::test {

// A program started by a test: its arguments, its environment (this process's with `settings`
// added in front), standard input and output on /dev/null, standard error into `errors` (or
// /dev/null). Its end is awaited with a deadline: a hang is a failure of the test, not of the run.
class ProgramProcess {
public:
    ProgramProcess(const std::vector<std::string>& command, const std::vector<std::string>& settings,
                   const std::string& errors = "");
    // Kills a program that still runs and reaps it.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The wait status once the program has ended, none when it still runs at `limit` from now.
    std::optional<int> waitForEnd(std::chrono::milliseconds limit);
    bool hasEnded();

private:
    pid_t pid_ = -1;
    int endNotice_ = -1;  // readable once the program has ended
    std::optional<int> status_;
};

}  // namespace quenta::test
