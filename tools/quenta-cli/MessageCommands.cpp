/*
 * Sends one message, prints pushed ones for a time, and follows the message catch-up of a sign-in.
 * A send is stored first and then handed to the service, and the main loop runs until the stored
 * row leaves the sending state, so the database carries the answer back. Listening puts its own
 * push services behind the dispatcher before the sign-in, and each stored message comes back
 * through a callback as a line posted to the main loop. The catch-up watch turns the run states of
 * SynchManager into a StepEnd that its owner polls.
 */
#include "tools/quenta-cli/MessageCommands.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include <CLI/CLI.hpp>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVPushServices.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/SynchManager.h"
#include "Core/Business/UserMessageManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/AttachmentName.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "tools/quenta-cli/CliSession.h"
#include "tools/quenta-cli/DataFolder.h"
#include "tools/quenta-cli/DataLine.h"
#include "tools/quenta-cli/ExitCode.h"

namespace quenta::cli {

namespace {
namespace fs = std::filesystem;
using Message = std::shared_ptr<HVModelMessage>;

// The send road ends within the message manager's time-out; this only bounds a stuck run.
constexpr auto kAnswerLimit = std::chrono::seconds(90);
// A string_view leaves out the closing null, so the size compared in isAmr() is the six bytes of
// the text.
constexpr std::string_view kAmrHeader = "#!AMR\n";

// The suffix alone is enough, whatever the file holds, and is compared with its case: "note.AMR"
// counts only when its data starts with the header. The size test keeps std::equal from reading
// past the end of a shorter file.
bool isAmr(const fs::path& path, const Bytes& data) {
    if (path.extension() == ".amr") return true;
    return data.size() >= kAmrHeader.size() && std::equal(kAmrHeader.begin(), kAmrHeader.end(), data.begin());
}

// Puts the file into the resource cache under a new id and names it on the message.
void attach(HVModelMessage& message, const fs::path& path, const Bytes& data) {
    HVResourceInfo info;
    info.setResID(CoreUtils::getUUID());
    info.setResName(path.filename().string());
    // The message and the cached file are tied by this id alone, so both must take it from the
    // same info.
    message.attachResID = info.resID();
    // "name,size" as the conversation screens name an attachment.
    message.attachmentName = path.filename().string() + "," + CoreUtils::getDocFileSizeString(static_cast<int64_t>(data.size()));
    // Replaces the 0 that compose() sets, so attach() has to run after compose().
    message.contentType = 1;
    const std::string mime = CoreUtils::getMimeByFilename(path);
    // A picture is stored under its id alone, while the other files go through the info with their
    // name and type. This comes before the AMR test, so a name with an image type stays a picture
    // even if its data starts like AMR.
    if (mime.starts_with("image/")) {
        message.mimeType = mime;
        CoreUtils::writeToFileWithMsgImgData(data, *info.resID());
        return;
    }
    // The voice type overrides what the name suggests: "note.bin" starting with the AMR header
    // goes out as voice.
    message.mimeType = isAmr(path, data) ? std::string(HVUserMessageBuzManager::kVoiceMimeType) : mime;
    info.setResMimeType(message.mimeType);
    CoreUtils::writeToDocFileWithData(data, info);
}

// The message as the conversation screens make it: from the user, sending, read.
Message compose(const std::string& self, const SendOptions& options) {
    auto message = std::make_shared<HVModelMessage>();
    const bool group = options.group != 0;
    message->setKind(group ? MessageKind::group : MessageKind::personal);
    message->dialogId = (group ? DialogId::group(options.group) : DialogId::personal(options.to)).text();
    // In a personal dialog the address is the other side; in a group it is the sender, here the
    // user, and the group is named by dialogId and groupID.
    message->address = group ? self : options.to;
    if (group) message->groupID = options.group;
    message->flags = 1;
    // runSend() waits for the stored row to leave this state, so the message must start in it.
    message->setSendState(SendState::sending);
    message->readed = 1;
    message->msgText = options.text;
    message->contentType = 0;
    message->date = CoreUtils::getLongFormatWithNowDate();
    return message;
}

// The attachment wins over the text: a message with both shows only the file name in brackets.
std::string shownText(const HVModelMessage& message) {
    if (message.attachResID && !message.attachResID->empty()) {
        return "[" + AttachmentName::parse(message.attachmentName.value_or("")).fileName + "]";
    }
    return message.msgText.value_or("");
}

// The pushed messages go to the business services as usual; those stored are printed.
class PrintingPushServices : public HVPushServices {
public:
    void addMessage(const Message& message, uint32_t mute) override {
        HVPushServices::addMessage(message, mute, print);
    }
    void addMessages(const std::vector<Message>& messages) override {
        HVPushServices::addMessages(messages, print);
    }

private:
    // What was stored, as it was stored (a text too large to keep as the line that says so).
    static void print(const Message& message) {
        // With flags at 1 the message is the user's own, and its address may be the recipient (see
        // compose()), so the login number is printed as the sender.
        const std::string sender =
                message->flags == 1 ? HVSettings::getInstance()->loginMobileNumber() : message->address.value_or("");
        const std::string line = dataLine({message->dialogId.value_or(""), sender, shownText(*message)});
        // The line is built first and captured by value, so the posted task needs nothing of the
        // message when it runs.
        RunLoop::main().post([line] { say(line); });
    }
};
}  // namespace

// The parser keeps references to the fields and fills them while parsing, so `options` must
// outlive the parse. Giving both --to and --group is a parse error; giving neither passes here and
// is refused by runSend().
void addSendOptions(CLI::App& command, SendOptions& options) {
    auto* to = command.add_option("--to", options.to, "the mobile number to send to");
    auto* group = command.add_option("--group", options.group, "the group to send to")->check(CLI::PositiveNumber);
    to->excludes(group);
    command.add_option("--text", options.text, "the text");
    command.add_option("--file", options.file, "a file to attach")->check(CLI::ExistingFile);
}

int runSend(const std::string& mobile, const std::string& password, const SendOptions& options) {
    if (options.to.empty() && options.group == 0) {
        std::fprintf(stderr, "quenta-cli: give --to or --group\n");
        return kBadInput;
    }
    if (options.text.empty() && options.file.empty()) {
        std::fprintf(stderr, "quenta-cli: give --text or --file\n");  // an empty message says nothing
        return kBadInput;
    }
    // The whole file is read before the sign-in, so an unreadable or empty one ends the command
    // without a session.
    Bytes data;
    if (!options.file.empty()) {
        std::ifstream in(options.file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "quenta-cli: cannot read %s\n", options.file.c_str());
            return kBadInput;
        }
        data.assign(std::istreambuf_iterator<char>(in), {});
        if (data.empty()) {
            std::fprintf(stderr, "quenta-cli: %s is empty: there is nothing to send\n", options.file.c_str());
            return kBadInput;
        }
    }
    HVServiceInit::install();
    // The recorder takes the place of a screen: the last toast raised during the send becomes the
    // failure text below.
    const auto toasts = std::make_shared<RecordingToastPresenter>();
    ToastPresenter::install(toasts);
    CliSession session;
    if (const int failed = session.signIn(mobile, password)) return failed;
    auto message = compose(mobile, options);
    if (!options.file.empty()) attach(*message, options.file, data);
    HVUserMessageBuzManager manager;
    // Stored before it is sent, because answered() looks for the row and takes a missing one as
    // the end of the wait.
    manager.addMessage(message, 1);
    UserMessageManager::getInstance().sendInstantMsg(message);
    Message stored;
    // Each call reads the row again and leaves it in `stored`, which the code after the loop uses
    // for the outcome. A row that is gone ends the wait as well and is reported as a failure.
    const auto answered = [&] {
        stored = manager.getMessageByID(message->msgID, message->kind());
        return !stored || stored->sendState() != SendState::sending;
    };
    RunLoop& loop = RunLoop::main();
    // answered() stands first so that `stored` is refreshed even in the round that sees a stop
    // request or a lost service.
    loop.runUntil([&] { return answered() || stopRequested() || session.lostForGood(); }, loop.clock().now() + kAnswerLimit);
    loop.runPending();  // the failure's toast
    const auto shown = toasts->toasts();
    std::string failure = shown.empty() ? std::string() : shown.back().text;
    ToastPresenter::install(nullptr);
    int exitCode = kDone;
    // A sent message counts as done even when a stop was requested meanwhile, so the caller still
    // gets its server id.
    if (stored && stored->sendState() == SendState::sent) {
        say("sent " + std::to_string(stored->serverID.value_or(0)));
    } else if (stopRequested()) {
        std::fprintf(stderr, "quenta-cli: interrupted before the service answered\n");
        exitCode = kInterrupted;
    } else {
        // The lost service is the cause of whatever the send reported since.
        if (session.lostService()) failure = "send failed: lost the service: " + *session.lostService();
        // Without a toast or a lost service the state number is all there is to tell; a run that
        // hits the limit while still sending ends here too.
        if (failure.empty()) failure = stored ? "send failed (state " + std::to_string(stored->state.value_or(0)) + ")" : "send failed";
        std::fprintf(stderr, "quenta-cli: %s\n", failure.c_str());
        exitCode = kWorkFailed;
    }
    session.signOut();
    return exitCode;
}

int runListen(const std::string& mobile, const std::string& password, long seconds) {
    HVServiceInit::install();
    const auto services = HVServiceInit::getInstance();
    // Set before the sign-in, so that messages pushed right after it are printed too.
    SessionMaintainer::getInstance()->messageManager()->setDispatcher(
        std::make_shared<MessageDispatcher>(services, std::make_shared<PrintingPushServices>()));
    services->setCanSync(true);  // no window to wait for
    CliSession session;
    if (const int failed = session.signIn(mobile, password)) return failed;
    stayConnected(std::chrono::seconds(seconds));
    // Taken before the sign-out, so that it tells how the service stood at the end of the stay.
    const std::optional<std::string> lost = session.lostService();
    session.signOut();
    services->clearAllOperationQueue();
    // An interruption outranks a lost service, and both outrank a refused store write.
    if (stopRequested()) return kInterrupted;
    if (lost) {
        std::fprintf(stderr, "quenta-cli: the service was lost and not back by the end: %s\n", lost->c_str());
        return kWorkFailed;
    }
    return failedWrite() ? kWorkFailed : kDone;
}

// Personal and group messages lie in separate databases: 12 and 30 give "messages 42".
std::string storedMessagesLine() {
    const auto store = HVDatabaseManager::getInstance();
    const int64_t count =
        store->getPersonalMessageDatabase().getMessageCount() + store->getMsgGroupMessageDatabase().getMessageCount();
    return "messages " + std::to_string(count);
}

// Only changes after this point are seen, so the watch must exist before the sign-in starts the
// catch-up. The observer is registered under `this`, which is why the class cannot be copied and
// the destructor has to remove it.
MessageCatchUpWatch::MessageCatchUpWatch() {
    HVNotificationCenter::addObserver(this, [this](const Notification&) { runStateChanged(); },
                                      SynchManager::kRunStateChanged);
}

MessageCatchUpWatch::~MessageCatchUpWatch() { HVNotificationCenter::removeObserver(this); }

void MessageCatchUpWatch::runStateChanged() {
    SynchManager& synch = SynchManager::getInstance();
    if (synch.runState() == SynchManager::RunState::Stored) {
        // An order the service sent after that page joins this one instead of asking twice.
        synch.syncUserMsgWithLastSyncTime(
            std::strtoll(HVSettings::getInstance()->getPrivateSettings(HVServiceInit::kSyncMsgTimeKey).c_str(), nullptr, 10));
    }
    // Read again instead of reusing the first answer, so that a change made by the request above
    // counts.
    const SynchManager::RunState state = synch.runState();
    if (state == SynchManager::RunState::CaughtUp || state == SynchManager::RunState::Capped) {
        end_ = StepEnd::done();
    } else if (state == SynchManager::RunState::Failed) {
        end_ = StepEnd::failed(synch.localFailure().value_or("the service did not deliver the messages"));
    } else {
        // Any other state takes back an earlier end: when the service orders again after CaughtUp,
        // the step is open until that run ends.
        end_ = StepEnd{};
    }
}

}  // namespace quenta::cli
