// quenta-cli: runs the client core without screens against a configured service.
//
//   quenta-cli signin [--server HOST:PORT] --mobile M [--password P] [--seconds N]
//   quenta-cli sync   [--server HOST:PORT] --mobile M [--password P] [--seconds N]
//   quenta-cli send   [--server HOST:PORT] --mobile M [--password P] (--to MOBILE | --group ID) [--text T] [--file PATH], one of the two at least
//   quenta-cli listen [--server HOST:PORT] --mobile M [--password P] [--seconds N]
//   quenta-cli import-contacts --file PATH [--server HOST:PORT] --mobile M [--password P] [--seconds N]
//   quenta-cli org    --mobile M --search KEY
//
// signin stores the mobile number and password digest as the sign-in screen does (put back when
// the sign-in does not succeed), connects and signs in by token, prints every session status change
// and every push as one line, stays connected N seconds (5 by default), signs out and exits 0.
// sync signs in the same way with the business services running, lets the start-up
// synchronisation run until each of its steps has ended, kept or failed (or N seconds, 30 by
// default), prints what the local store then holds as "<kind> <count>" lines, signs out, and
// exits 0 when every step ended well; otherwise one line per step that failed or did not end goes
// to stderr and it exits 4. Its contact synchronisation imports the phone book exported to
// $QUENTA_ADDRESS_BOOK (else addressbook.vcf in the data folder); one that holds no vCard exits 2
// before anything is signed in, as import-contacts does.
// import-contacts is sync with the persons of the vCard file as the phone book; each line it
// leaves out is reported on stderr with its number, a file it cannot read or that holds no vCard
// exits 2.
// org prints the first 20 members of M's stored directory that KEY finds, without signing in.
// send and listen: see MessageCommands.h. The password comes from --password, else
// $QUENTA_PASSWORD, else a prompt without echo on a terminal. The service address is
// $QUENTA_SERVICE_HOST / $QUENTA_SERVICE_PORT unless --server names one. A SIGINT or SIGTERM ends
// any command within a second (signed in: after the sign-out) with 130. The exit codes: ExitCode.h.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Core/Business/SynchManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/PushHandler.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/MobileNumber.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StopSignals.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "QuentaVersion.h"
#include "tools/quenta-cli/CliSession.h"
#include "tools/quenta-cli/ContactSync.h"
#include "tools/quenta-cli/DataFolder.h"
#include "tools/quenta-cli/ExitCode.h"
#include "tools/quenta-cli/ImportContacts.h"
#include "tools/quenta-cli/MessageCommands.h"
#include "tools/quenta-cli/OrganisationCommands.h"
#include "tools/quenta-cli/PasswordPrompt.h"
#include "tools/quenta-cli/SyncSteps.h"

namespace quenta::cli {
namespace {

// The longest stay a command takes: a year.
constexpr long kMaxSeconds = 366L * 24 * 3600;
// How long the end waits for a catch-up being applied to stop (within a piece of its reply or the
// transaction under way).
constexpr auto kUndoLimit = std::chrono::seconds(1);

struct Options {
    std::string server;
    std::string mobile;
    std::string password;
    long seconds = 0;
};

// Applies --server to the environment the client core reads; the reason when it is malformed.
std::string applyServer(const std::string& server) {
    const auto colon = server.rfind(':');
    if (colon == std::string::npos || colon == 0) return "HOST:PORT expected";
    const std::string port = server.substr(colon + 1);
    char* end = nullptr;
    const unsigned long number = std::strtoul(port.c_str(), &end, 10);
    if (port.empty() || *end || number == 0 || number > 65535) return "a port of 1 to 65535 expected";
    quenta::Configuration::set(quenta::Configuration::kServiceHost, server.substr(0, colon));
    quenta::Configuration::set(quenta::Configuration::kServicePort, port);
    return "";
}

std::string checkSeconds(const std::string& text) {
    const bool digits = !text.empty() && text.size() <= 8 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stol(text) > kMaxSeconds) return "a number of seconds of 0 or more expected (at most a year)";
    return "";
}

// A mobile number names the user's folder of stores: only what the sign-in takes for one does.
std::string checkMobile(const std::string& mobile) {
    return MobileNumber::isValid(mobile) ? "" : "a mobile number expected, not \"" + mobile + "\"";
}

// The options every subcommand that signs in shares; --seconds where the command stays signed in.
void addSharedOptions(CLI::App& command, Options& options, std::optional<long> defaultSeconds) {
    command.add_option("--server", options.server, "the service as HOST:PORT (else $QUENTA_SERVICE_HOST:$QUENTA_SERVICE_PORT)")
        ->check(applyServer);
    command.add_option("--mobile", options.mobile, "the mobile number to sign in with")
        ->required()
        ->check(CLI::Validator(checkMobile, "MOBILE"));
    command.add_option("--password", options.password, "the password (else $QUENTA_PASSWORD or a prompt)");
    if (!defaultSeconds) return;
    options.seconds = *defaultSeconds;
    command.add_option("--seconds", options.seconds, "how long to stay signed in at most")
        ->check(CLI::Validator(checkSeconds, "SECONDS"))
        ->capture_default_str();
}

// Prints each push as one line.
class PrintingPushHandler : public PushHandler {
public:
    void dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) override {
        const int32_t code = packet->getProtocolType();
        RunLoop::main().post([code] { say("push " + std::to_string(code)); });
    }
};

int runSignIn(const Options& options, const std::string& password) {
    MessageManager::getInstance()->setDispatcher(std::make_shared<PrintingPushHandler>());
    cli::CliSession session;
    if (const int failed = session.signIn(options.mobile, password)) return failed;
    cli::stayConnected(std::chrono::seconds(options.seconds));
    session.signOut();
    return stopRequested() ? kInterrupted : kDone;
}

void printStore() {
    const auto store = HVDatabaseManager::getInstance();
    const auto groups = store->getMessageGroupDatabase().loadRawMessageGroupList();
    int64_t members = 0;
    for (const auto& group : groups) members += HVMessageGroupBuzManager().getMemberCount(group->msgGroupID);
    say("groups " + std::to_string(groups.size()));
    say("group members " + std::to_string(members));
    say("conferences " + std::to_string(store->getAudioConferenceDatabase().getConferenceList().size()));
    say(cli::storedMessagesLine());
    cli::printOrganisation();
}

// A step whose store is not open failed for that reason, whatever it waited for.
StepEnd unlessStoreClosed(const std::shared_ptr<HVDatabaseQueue>& store, const char* fileName, const StepEnd& end) {
    if (store) return end;
    return StepEnd::failed(std::string("its store ") + fileName + " is not open");
}

int runSync(const Options& options, const std::string& password) {
    HVServiceInit::install();
    HVAudioConferenceRequest::install();
    HVServiceSyncManager::install();
    const auto services = HVServiceInit::getInstance();
    services->setCanSync(true);  // no window to wait for
    // The group synchronisation is over once it is kept or has failed.
    StepEnd groups;
    const int observer = 0;
    HVNotificationCenter::addObserver(&observer, [&](const Notification&) { groups = StepEnd::done(); },
                                      HVMessageGroupBuzManager::kSyncGroupEnd);
    HVNotificationCenter::addObserver(
        &observer, [&](const Notification&) { groups = StepEnd::failed("the service did not deliver the groups"); },
        HVSyncConversationGroupReq::kFailed);
    // A lost connection ends the steps under way as failed; the next sign-in runs the start-up
    // synchronisation again, and the steps of that one count.
    bool startupBegun = true;
    NotificationCenter::defaultCenter().addObserver(
        &observer, MessageManager::kDisconnectNotification, [&](const Notification& notification) {
            const auto* manager = std::any_cast<MessageManager*>(&notification.object());
            if (manager && *manager == MessageManager::getInstance().get()) startupBegun = false;
        });
    HVNotificationCenter::addObserver(
        &observer,
        [&](const Notification&) {
            startupBegun = true;
            groups = StepEnd{};
        },
        HVServiceInit::kSyncBegin);
    const cli::MessageCatchUpWatch messages;
    const cli::OrganisationDownloadWatch organisation;
    cli::CliSession session;
    int exitCode = session.signIn(options.mobile, password);
    if (exitCode == kDone) {
        RunLoop& loop = RunLoop::main();
        const TimePoint deadline = loop.clock().now() + std::chrono::seconds(options.seconds);
        // A store another program keeps locked holds no write past the limit.
        SQLiteDatabase::endLockWaitsAt(loop.sharedClock(), deadline);
        const auto cutShort = [&] { return stopRequested() || session.lostForGood(); };
        loop.runUntil(
                [&] {
                    return (startupBegun && groups.ended && messages.end().ended && organisation.end().ended) ||
                           cutShort();
                },
                deadline);
        // As they ended: a connection lost during the contacts starts the other steps again. While
        // the service is lost, what ended with the lost connection has not finished.
        const auto asEnded = [&](const StepEnd& end) { return startupBegun ? end : StepEnd{}; };
        const StepEnd groupsEnd = asEnded(groups), messagesEnd = asEnded(messages.end()),
                      organisationEnd = asEnded(organisation.end());
        const StepEnd contacts = cutShort() ? StepEnd{} : cli::synchroniseContacts(deadline, session);
        // What is printed is what the store keeps: a catch-up still being applied stops first.
        const StepEnd caughtUp = messagesEnd.ended ? messagesEnd : asEnded(messages.end());
        SynchManager& synch = SynchManager::getInstance();
        synch.stop();
        loop.runUntil([&] { return !synch.applying(); }, loop.clock().now() + kUndoLimit);
        printStore();
        cli::printContacts();
        const auto mainStore = HVDatabaseManager::getInstance()->innerDatabase();
        const auto directory = HVOrganizaionManager::getInstance()->dbQueue();
        const char* mainFile = HVDatabaseManager::kMainFileName;
        const bool allWell = reportSteps(
                {{"groups", unlessStoreClosed(mainStore, mainFile, groupsEnd)},
                 {"messages", unlessStoreClosed(mainStore, mainFile, caughtUp)},
                 {"organisation directory", unlessStoreClosed(directory, HVOrganizaionManager::kFileName, organisationEnd)},
                 {"contacts", unlessStoreClosed(mainStore, mainFile, contacts)}},
                stopRequested()         ? ": interrupted"
                : session.lostForGood() ? ": lost the service: " + *session.lostService()
                                        : " within " + std::to_string(options.seconds) + " s");
        session.signOut();
        exitCode = stopRequested() ? kInterrupted : (allWell && !failedWrite()) ? kDone : kWorkFailed;
    }
    HVNotificationCenter::removeObserver(&observer);
    NotificationCenter::defaultCenter().removeObserver(&observer);
    services->clearAllOperationQueue();
    return exitCode;
}

// Runs a command that signs in: the service address, the data folder and the password first.
int runSignedIn(const CLI::App* signIn, const CLI::App* send, const CLI::App* listen, const Options& options,
                const SendOptions& message) {
    if (options.server.empty()) {
        if (const auto error = ServiceAddress::portSettingError()) {
            std::fprintf(stderr, "quenta-cli: %s\n", error->c_str());
            return kBadInput;
        }
    }
    if (const auto problem = dataFolderProblem(options.mobile)) {
        std::fprintf(stderr, "quenta-cli: the data folder cannot be written: %s\n", problem->c_str());
        return kWorkFailed;
    }
    const auto password = resolvePassword(options.password);
    if (stopRequested()) return kInterrupted;
    if (!password) {
        std::fprintf(stderr, "quenta-cli: no password: give --password, set $QUENTA_PASSWORD or run on a terminal\n");
        return kBadInput;
    }
    watchFailedWrites();
    return signIn->parsed() ? runSignIn(options, *password)
           : send->parsed() ? cli::runSend(options.mobile, *password, message)
           : listen->parsed() ? cli::runListen(options.mobile, *password, options.seconds)
                              : runSync(options, *password);  // sync and import-contacts
}

}  // namespace
}  // namespace quenta::cli

int main(int argc, char** argv) {
    using namespace quenta;
    using namespace quenta::cli;
    StopSignals::install(cli::requestStop);
    CLI::App app{"quenta-cli: the client core without screens"};
    app.footer(kExitCodeTable);
    app.set_version_flag("--version", std::string("quenta-cli ") + kQuentaVersion);
    app.require_subcommand(1);
    Options signInOptions;
    Options syncOptions;
    CLI::App* signIn = app.add_subcommand("signin", "sign in, print statuses and pushes, sign out");
    addSharedOptions(*signIn, signInOptions, 5);
    CLI::App* sync = app.add_subcommand("sync", "sign in, synchronise, print what the store holds, sign out");
    addSharedOptions(*sync, syncOptions, 30);
    Options sendOptions;
    cli::SendOptions message;
    CLI::App* send = app.add_subcommand("send", "sign in, send one message, print its server id, sign out");
    addSharedOptions(*send, sendOptions, std::nullopt);
    cli::addSendOptions(*send, message);
    Options listenOptions;
    CLI::App* listen = app.add_subcommand("listen", "sign in, print each message received, sign out");
    addSharedOptions(*listen, listenOptions, 30);
    Options importOptions;
    std::string vCardFile;
    CLI::App* importContacts = app.add_subcommand("import-contacts", "sync with the persons of a vCard file as the phone book");
    addSharedOptions(*importContacts, importOptions, 30);
    importContacts->add_option("--file", vCardFile, "the vCard file the phone's contacts were exported to")->required();
    std::string orgMobile;
    std::string orgKey;
    CLI::App* org = app.add_subcommand("org", "search the stored directory of a user without signing in");
    org->add_option("--mobile", orgMobile, "whose directory")->required()->check(CLI::Validator(checkMobile, "MOBILE"));
    org->add_option("--search", orgKey, "what to find in mobiles or names")->required();
    for (CLI::App* command : {signIn, sync, send, listen, importContacts, org}) command->footer(kExitCodeTable);
    const CLI::App* const commands[] = {signIn, sync, send, listen, importContacts, org};
    const auto isCommand = [&](const char* word) {
        return std::any_of(std::begin(commands), std::end(commands), [&](const CLI::App* command) { return command->check_name(word); });
    };
    if (argc > 1 && argv[1][0] != '-' && !isCommand(argv[1])) {
        std::fprintf(stderr, "quenta-cli: unknown command \"%s\" (see --help)\n", argv[1]);
        return kBadInput;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version exit 0; every error of the command line exits 2.
        return app.exit(error) == 0 ? kDone : kBadInput;
    }
    const int exitCode = [&] {
        if (org->parsed()) return cli::runOrganisationSearch(orgMobile, orgKey);
        if (importContacts->parsed() && !cli::useVCardFile(vCardFile)) return static_cast<int>(kBadInput);
        if (sync->parsed() && !cli::usePhoneBookFile()) return static_cast<int>(kBadInput);
        const Options& options = signIn->parsed()   ? signInOptions
                                 : sync->parsed()   ? syncOptions
                                 : send->parsed()   ? sendOptions
                                 : listen->parsed() ? listenOptions
                                                    : importOptions;
        return runSignedIn(signIn, send, listen, options, message);
    }();
    ProgramShutdown::run();
    return exitCode;
}
