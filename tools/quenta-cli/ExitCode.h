#pragma once

// How quenta-cli ends, the same table in --help and the README.
namespace quenta::cli {

enum ExitCode : int {
    kDone = 0,           // the command did all it was asked
    kRefused = 1,        // the service refused the sign-in
    kBadInput = 2,       // a bad command line or input file
    kNoSignIn = 3,       // no sign-in: the service could not be reached or did not answer
    kWorkFailed = 4,     // the command's own work failed: a send, a sync step, a store write
    kInterrupted = 130,  // ended by Ctrl-C or SIGTERM
};

inline constexpr const char* kExitCodeTable =
    "Exit codes:\n"
    "  0    the command did all it was asked\n"
    "  1    the service refused the sign-in (its text on stderr)\n"
    "  2    a bad command line or input file\n"
    "  3    could not sign in: the address and the reason on stderr\n"
    "  4    the command's own work failed: a send, a sync step, a store write (each on stderr)\n"
    "  130  interrupted by Ctrl-C or SIGTERM\n";

}  // namespace quenta::cli
