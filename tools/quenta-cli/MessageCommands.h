#pragma once

#include <cstdint>
#include <string>

#include "tools/quenta-cli/SyncSteps.h"

namespace CLI {
class App;
}

namespace quenta::cli {

// What `send` sends: to a mobile or a group, a text and a file (a picture by its MIME type, an AMR
// file as voice, any other file as a file).
struct SendOptions {
    std::string to;
    int64_t group = 0;
    std::string text;
    std::string file;
};

void addSendOptions(CLI::App& command, SendOptions& options);

// Signs in, sends one message, waits for the service's answer and prints "sent <server id>": 0;
// a failure prints its text on stderr: 4. A refused sign-in: as the sign-in; a file that cannot be
// read or is empty: 2.
int runSend(const std::string& mobile, const std::string& password, const SendOptions& options);
// Signs in with the business services running and prints each pushed message as it is stored,
// "<dialog id>\t<sender mobile>\t<text or [attachment file name]>", for `seconds`; signs out: 0,
// or kWorkFailed when the service was lost and not back at the end (the reason on stderr).
int runListen(const std::string& mobile, const std::string& password, long seconds);
// "messages <count>": every message the store holds.
std::string storedMessagesLine();

// Watches the message catch-up of a sign-in. The service sends a backlog in pages and orders the
// next page after each one, so the catch-up has ended only once a synchronisation brings nothing
// new: after one that brought messages and was not followed by an order, one more is asked here.
// Done then, or once the run has ended at its cap; failed once one has failed (nothing follows it
// unless the service orders again). Main loop.
class MessageCatchUpWatch {
public:
    MessageCatchUpWatch();
    ~MessageCatchUpWatch();
    MessageCatchUpWatch(const MessageCatchUpWatch&) = delete;
    MessageCatchUpWatch& operator=(const MessageCatchUpWatch&) = delete;
    const StepEnd& end() const { return end_; }

private:
    void runStateChanged();

    StepEnd end_;
};

}  // namespace quenta::cli
