/*
 * Signs the user in and out over the main connection, keeps the session that results, and asks for
 * a client update after a sign-in reply. A sign-in is either one token request or two steps, a
 * random number and then the encrypted password; both ways go out through sendAttempt and end in
 * loginCallback. Each request carries a LoginAttempt with the maintainer, its identifier, the
 * session key and the expected command, so a late reply can be told from a current one. Failures
 * go to SessionMaintainer, which paces the next attempt. session_ and allowAutoLogin_ are guarded
 * by mutex_, signedInConnection_ by applyMutex_.
 */
#include "Core/Network/Session/SessionManager.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ResendTable.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionServices.h"
#include "Core/Protocol/ProtocolGetRandom.h"
#include "Core/Protocol/ProtocolLogin.h"
#include "Core/Protocol/ProtocolLoginWithToken.h"
#include "Core/Protocol/ProtocolLogout.h"
#include "Core/Protocol/ProtocolQueryUpdatePackage.h"
#include "Core/Protocol/ProtocolUpdateDeviceToken.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/CryptoFun.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ProgramShutdown.h"

namespace quenta {

namespace {
// Guards both the shared manager and the shared services. The static functions that take it must
// not be called while it is held, because a std::mutex cannot be locked twice by one thread.
std::mutex sessionManagerMutex;
// The pointer is a function-local static, so it exists from the first call and does not depend on
// the initialisation order of other globals.
std::shared_ptr<SessionManager>& sharedSessionManager() {
    static std::shared_ptr<SessionManager> instance;
    return instance;
}
std::shared_ptr<SessionServices>& sharedServices() {
    static std::shared_ptr<SessionServices> services;
    return services;
}

// With a stored token the client has registered for remote notifications.
constexpr uint32_t kNotificationsEnabled = 1;
}  // namespace

// Creates the manager on the first call and again on the first call after a reset. The object must
// be owned by a shared_ptr, since sendAttempt and queryUpdatePackageInfo use shared_from_this.
std::shared_ptr<SessionManager> SessionManager::getInstance() {
    std::lock_guard lock(sessionManagerMutex);
    auto& instance = sharedSessionManager();
    if (!instance) {
        instance.reset(new SessionManager());
        // Both hooks are registered under the address of the static pointer, which is the same for
        // each later instance. They lock sessionManagerMutex themselves, so they can only run once
        // this call has released it.
        ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &instance, [] { resetInstance(); });
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

// Drops the shared reference only: a delegate of a pending request holds its own, so the object
// lives until that is released. The services set by setServices stay.
void SessionManager::resetInstance() {
    std::lock_guard lock(sessionManagerMutex);
    sharedSessionManager().reset();
}

void SessionManager::setServices(std::shared_ptr<SessionServices> services) {
    std::lock_guard lock(sessionManagerMutex);
    sharedServices() = std::move(services);
}

// Hands out a copy of the pointer, so the caller uses the services outside the lock. Null until
// setServices is called, which loginResponse allows for.
std::shared_ptr<SessionServices> SessionManager::services() {
    std::lock_guard lock(sessionManagerMutex);
    return sharedServices();
}

// Looked up on each call instead of stored, so that a maintainer replaced through setInstance is
// used from the next message on.
std::shared_ptr<MessageManager> SessionManager::manager() const {
    return SessionMaintainer::getInstance()->messageManager();
}

// True after login() or a successful sign-in, false after the service refuses one with a status
// other than 0. A lost or unreadable reply leaves it as it was.
bool SessionManager::getAllowAutoLogin() const {
    std::lock_guard lock(mutex_);
    return allowAutoLogin_;
}

// Returns the session only while the stored mobile number is still the one it was made for. Though
// const, the call can change state: on a mismatch it clears the session and the stored key. The
// inner block ends first because forgetSession locks mutex_ again.
std::optional<SessionManager::HeldSession> SessionManager::heldSession() const {
    const std::string user = HVSettings::getInstance()->loginMobileNumber();
    {
        std::lock_guard lock(mutex_);
        if (!session_ || session_->user == user) return session_;
    }
    // Another user now: the session is forgotten for good, also when the user comes back.
    forgetSession();
    return std::nullopt;
}

// Empty without a session. After a good reply that named no id, the result is an empty string
// instead, so the two cases differ for callers.
std::optional<std::string> SessionManager::currentSessionId() const {
    const auto session = heldSession();
    return session ? std::optional<std::string>(session->id) : std::nullopt;
}

// Returns the key as it was derived for the attempt, with no encoding done here; empty bytes mean
// that no session is held.
Bytes SessionManager::base64SessionKey() const {
    const auto session = heldSession();
    return session ? session->key : Bytes{};
}

// Clears the key in the settings as well as the held session. It is const so that heldSession can
// call it, and it releases mutex_ before it calls into the settings.
void SessionManager::forgetSession() const {
    {
        std::lock_guard lock(mutex_);
        session_.reset();
    }
    HVSettings::getInstance()->setSessionKey({});
}

void SessionManager::login() {
    {
        std::lock_guard lock(mutex_);
        allowAutoLogin_ = true;
    }
    HVSettings::getInstance()->updateStatusWithLogining();
    loginWithToken();
}

// Signs in with one request. The token encrypts random, time and digest joined by semicolons, for
// example R;1700000000000;<base64 digest>, and the same random and time are set on the message
// beside it.
void SessionManager::loginWithToken() {
    const auto settings = HVSettings::getInstance();
    const std::string mobile = settings->loginMobileNumber();
    const auto digest = settings->pwdMD5();
    const auto maintainer = SessionMaintainer::getInstance();
    // Read before the token is built, so a disconnect at any later point makes this attempt stale.
    const auto identifier = maintainer->currindentifier();
    if (mobile.empty() || !digest) {
        // Nothing was sent, so no reply or error would ever arrive for this attempt; the
        // maintainer has to be told here.
        maintainer->onConnectOrLoginError(identifier);
        return;
    }
    const std::string random = CoreUtils::getUUID();
    const int64_t time = Clock::current()->wallMillis();
    const auto token = EncryptUtils::getEncryptAuthToken(random + ";" + std::to_string(static_cast<uint64_t>(time)) +
                                                         ";" + CryptoFun::base64EncodeData(*digest));
    // Derived from the same random as the token. It travels with the attempt and becomes the
    // session key only when a good reply is applied.
    const auto sessionKey = EncryptUtils::getSessionKeyForPassWord(*digest, random);
    if (!token || !sessionKey) {
        maintainer->onConnectOrLoginError(identifier);
        return;
    }

    auto message = std::make_shared<ProtocolLoginWithToken>();
    message->setLoginName(mobile);
    message->setRandom(random);
    message->setTimestamp(time);
    message->setAuthToken(*token);
    message->pack();
    sendAttempt(std::move(message), ResendTables::kTokenLogin,
                LoginAttempt{maintainer, identifier, *sessionKey, ProtocolLoginWithToken::kCode},
                &SessionManager::loginCallback);
}

// Packs the attempt into the delegate's context, which both handlers get back with the outcome.
// The handlers hold the manager strongly, while the attempt refers to the maintainer weakly, so a
// pending request does not keep a replaced maintainer alive.
void SessionManager::sendAttempt(std::shared_ptr<ProtocolBase> message, const ResendTable& intervals,
                                 LoginAttempt attempt, ReplyHandler onReply) {
    auto delegate = std::make_shared<MessageManagerDelegate>(
        shared_from_this(),
        [self = shared_from_this()](const Error& error, const std::any& context) { self->onError(error, context); },
        [self = shared_from_this(), onReply](const std::shared_ptr<ProtocolBase>& packet, const std::any& context) {
            ((*self).*onReply)(packet, context);
        },
        std::move(attempt));
    manager()->sendMessage(std::move(message), intervals, std::move(delegate));
}

// Returns the maintainer only if the reply belongs to the present session attempt and has the
// expected command. Example: a request sent under identifier A is answered after disConnect has
// put B in its place; A differs from B, so the result is null and the caller must stop.
std::shared_ptr<SessionMaintainer> SessionManager::maintainerOfCurrentAttempt(const std::shared_ptr<ProtocolBase>& packet,
                                                                              const std::any& context) {
    const auto* attempt = std::any_cast<LoginAttempt>(&context);
    auto maintainer = attempt ? attempt->maintainer.lock() : nullptr;
    // Without an attempt or a living maintainer there is no guard to end, so nothing is reported.
    if (!maintainer) return nullptr;
    // A reply to an attempt made before the last disconnect, or of another command, is no outcome
    // of a sign-in: it only ends the guard.
    if (attempt->identifier != maintainer->currindentifier() ||
        packet->getProtocolType() != static_cast<int32_t>(attempt->command)) {
        onError(Error{MessageManager::kErrorDomain, 0, "reply of another sign-in"}, context);
        return nullptr;
    }
    return maintainer;
}

// First step of the password sign-in. The attempt's session key stays empty because it depends on
// the random number still to come; login(loginName, pass) derives it.
void SessionManager::getRandom(const std::string& loginName) {
    const auto maintainer = SessionMaintainer::getInstance();
    auto message = std::make_shared<ProtocolGetRandom>();
    message->setLoginName(loginName);
    message->pack();
    sendAttempt(std::move(message), ResendTables::kDefault,
                LoginAttempt{maintainer, maintainer->currindentifier(), {}, ProtocolGetRandom::kCode},
                &SessionManager::getRandomCallback);
}

void SessionManager::getRandomCallback(const std::shared_ptr<ProtocolBase>& packet, const std::any& context) {
    // A random number asked for before the last disconnect signs nothing in.
    if (!maintainerOfCurrentAttempt(packet, context)) return;
    ProtocolGetRandom reply;
    reply.parseBody(packet->body());
    const auto settings = HVSettings::getInstance();
    const auto digest = settings->pwdMD5();
    // A refusal, a reply without a number and a missing password digest all end the step the same
    // way, before anything is stored.
    if (reply.stateCode() != 0 || !reply.randomNumString() || !digest) {
        onError(Error{MessageManager::kErrorDomain, static_cast<int>(reply.stateCode()), "no random number"}, {});
        return;
    }
    const auto pass = EncryptUtils::getPasswordAES(*digest, *reply.randomNumString());
    if (!pass) {
        onError(Error{MessageManager::kErrorDomain, 0, "no random number"}, {});
        return;
    }
    // Must come before login, which reads the random number back from the settings to derive the
    // session key. In the other order the key would be made from an earlier number.
    settings->setLoginRandom(*reply.randomNumString());
    login(settings->loginMobileNumber(), *pass);
}

// Second step of the password sign-in: pass is already encrypted with the random number, and the
// session key is derived from the stored digest and that same number. If either is unusable,
// nothing is sent and the maintainer is told at once.
void SessionManager::login(const std::string& loginName, const std::string& pass) {
    const auto settings = HVSettings::getInstance();
    const auto digest = settings->pwdMD5();
    const auto sessionKey = digest ? EncryptUtils::getSessionKeyForPassWord(*digest, settings->loginRandom())
                                   : std::nullopt;
    const auto maintainer = SessionMaintainer::getInstance();
    if (!sessionKey) {
        maintainer->onConnectOrLoginError(maintainer->currindentifier());
        return;
    }
    auto message = std::make_shared<ProtocolLogin>();
    message->setLoginName(loginName);
    message->setPwd(pass);
    message->pack();
    sendAttempt(std::move(message), ResendTables::kDefault,
                LoginAttempt{maintainer, maintainer->currindentifier(), *sessionKey, ProtocolLogin::kCode},
                &SessionManager::loginCallback);
}

// Reports a failed attempt to the maintainer it was made for, whatever the error was. For a
// refused random number the identifier is null and the shared maintainer is used.
void SessionManager::onError(const Error&, const std::any& context) {
    // Without an attempt (a refused random number) the maintainer only ends its guard.
    const auto* attempt = std::any_cast<LoginAttempt>(&context);
    std::weak_ptr<SessionMaintainer> maintainer =
        attempt ? attempt->maintainer : std::weak_ptr<SessionMaintainer>(SessionMaintainer::getInstance());
    std::shared_ptr<const void> identifier = attempt ? attempt->identifier : nullptr;
    // Runs on the main thread, where the maintainer's state lives. The weak pointer is locked only
    // then, and a maintainer already online is left alone, so the late failure of one attempt
    // cannot disturb a sign-in that another completed.
    HVNotificationCenter::performBlockOnMainThead([maintainer = std::move(maintainer), identifier = std::move(identifier)] {
        const auto current = maintainer.lock();
        if (current && !current->isOnline()) current->onConnectOrLoginError(identifier);
    });
}

// Handles the replies of both sign-in ways, reading either with the token reply's parser. Stale
// and unreadable replies return early; a refusal, an applied reply and a second good reply on the
// same connection all go on to record the status, announce it and ask for an update.
void SessionManager::loginCallback(const std::shared_ptr<ProtocolBase>& packet, const std::any& context) {
    const auto maintainer = maintainerOfCurrentAttempt(packet, context);
    if (!maintainer) return;
    const auto* attempt = std::any_cast<LoginAttempt>(&context);
    ProtocolLoginWithToken reply;
    reply.parseBody(packet->body());
    if (!reply.hasStateCode()) {
        // No readable status is no outcome: the attempt failed like a lost reply, and is retried.
        onError(Error{MessageManager::kErrorDomain, 0, "unreadable reply"}, context);
        return;
    }
    if (reply.stateCode() != 0) {
        {
            std::lock_guard lock(mutex_);
            allowAutoLogin_ = false;
        }
        onError(Error{MessageManager::kErrorDomain, static_cast<int>(reply.stateCode()), "refused"}, context);
    } else if (std::lock_guard apply(applyMutex_);
               !maintainer->isOnline() && signedInConnection_ != maintainer->connectionNumber()) {
        // One good reply per connection: the maintainer goes online on the main loop, so a second
        // reply may come before it has.
        signedInConnection_ = maintainer->connectionNumber();
        // applyMutex_ stays locked to the end of this branch and mutex_ is taken inside it; keep
        // that order. A missing id becomes an empty string, with which updateDeviceToken sends
        // nothing.
        const std::string sessionId = reply.sessionID().value_or("");
        {
            std::lock_guard lock(mutex_);
            // The user is kept with the session so that heldSession can notice a later change of
            // the mobile number.
            session_ = HeldSession{sessionId, attempt->sessionKey, HVSettings::getInstance()->loginMobileNumber()};
        }
        const auto settings = HVSettings::getInstance();
        settings->setSessionKey(attempt->sessionKey);
        // Before anything goes out in the new session: requests of an earlier one end here.
        maintainer->messageManager()->signedIn(sessionId);
        updateDeviceToken(sessionId);
        loginResponse(reply.contactSynchFlag() == 1);
    }

    const auto settings = HVSettings::getInstance();
    settings->setLastErrorDesc(reply.stateDesc().value_or(""));
    settings->setLastErrorCode(static_cast<int32_t>(reply.stateCode()));
    HVNotificationCenter::postNotificationName(kLoginAnnouncement, {}, Outcome::of(reply).dictionary());
    queryUpdatePackageInfo();
}

// Sends the push token for the new session, or nothing when either value is empty. With no
// delegate, the outcome is not handled here.
void SessionManager::updateDeviceToken(const std::string& sessionId) {
    const Bytes token = HVSettings::getInstance()->deviceToken();
    if (token.empty() || sessionId.empty()) return;
    auto message = std::make_shared<ProtocolUpdateDeviceToken>();
    message->setSessionID(sessionId);
    message->setDeviceToken(deviceTokenText(token));
    message->setStatus(kNotificationsEnabled);
    message->pack();
    manager()->sendMessage(std::move(message), ResendTables::kDefault, nullptr);
}

// Writes the token as lower-case hex with a space between groups of four bytes: 01 02 03 04 a0 b1
// c2 ff becomes "01020304 a0b1c2ff". Index 0 is excluded, so the text never starts with a space.
std::string SessionManager::deviceTokenText(const Bytes& token) {
    std::string text;
    // Two hex digits and the terminating null that snprintf writes.
    char digits[3];
    for (size_t i = 0; i < token.size(); ++i) {
        if (i > 0 && i % 4 == 0) text += ' ';
        std::snprintf(digits, sizeof digits, "%02x", token[i]);
        text += digits;
    }
    return text;
}

void SessionManager::loginResponse(bool syncAllContacts) {
    {
        std::lock_guard lock(mutex_);
        allowAutoLogin_ = true;
    }
    // The after-sign-in work first: after a change of user it opens the new user's file, where the
    // reply's values belong.
    if (const auto services = SessionManager::services()) services->afterLogin();
    if (syncAllContacts) {
        try {
            HVSettings::getInstance()->setPrivateSettings(kSyncIsAllKey, 1);
        } catch (const NamedException&) {
            // No private storage yet: the business services ask for the full synchronisation.
        }
    }
    // Posted last: the session, its key and the after-sign-in work are in place when observers
    // run.
    NotificationCenter::defaultCenter().post(Notification(kLoginNotification, this, {}));
}

// Ends the session locally whether or not the service can be reached. The id is copied first
// because forgetSession clears it and the closing message still needs it.
void SessionManager::logout() {
    // Forgotten before "logout" is heard, so nothing goes out on the old session afterwards.
    const auto sessionId = currentSessionId();
    forgetSession();
    {
        // A later sign-in on this same connection is applied again.
        std::lock_guard apply(applyMutex_);
        // No live connection has number 0. After a sign-in on connection 7, a further good reply
        // on 7 would fail the comparison in loginCallback; with 0 stored it passes.
        signedInConnection_ = 0;
    }
    NotificationCenter::defaultCenter().post(Notification(kLogoutNotification, this, {}));
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolLogout>();
    message->setSessionID(sessionId);
    message->pack();
    manager()->sendMessage(std::move(message), ResendTables::kDefault, nullptr);
}

void SessionManager::queryUpdatePackageInfo() {
    auto message = std::make_shared<ProtocolQueryUpdatePackage>();
    message->setLoginName(HVSettings::getInstance()->loginMobileNumber());
    message->pack();
    auto delegate = std::make_shared<MessageManagerDelegate>(
        shared_from_this(), [self = shared_from_this()](const Error&, const std::any&) { self->queryUpdatePackageInfoOnError(); },
        [self = shared_from_this()](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            self->queryUpdatePackageInfoCallback(packet);
        },
        std::any());
    manager()->sendMessage(std::move(message), ResendTables::kDefault, std::move(delegate));
}

// Decides whether an update is offered: the reply must have the expected command, status 0 and an
// update flag of 1. Anything else counts as no update.
void SessionManager::queryUpdatePackageInfoCallback(const std::shared_ptr<ProtocolBase>& packet) {
    const auto settings = HVSettings::getInstance();
    // Cleared first, so a forced update from an earlier reply does not outlast this one;
    // storeUpdatePackage sets it again for update type 1.
    settings->setIsForce(false);
    ProtocolQueryUpdatePackage reply;
    reply.parseBody(packet->body());
    if (packet->getProtocolType() != static_cast<int32_t>(ProtocolQueryUpdatePackage::kCode) ||
        reply.stateCode() != 0 || reply.needUpdate() != 1) {
        settings->setNeedUpdate(false);
        return;
    }
    storeUpdatePackage(reply);
}

// Stores the details only when the reply names a package address; otherwise those already stored
// remain. The update is marked and announced in both cases.
void SessionManager::storeUpdatePackage(const ProtocolQueryUpdatePackage& reply) {
    const auto settings = HVSettings::getInstance();
    const auto& package = reply.updatePackageInfo();
    if (package && package->packageUrl) {
        settings->setUpdatePackageUrl(*package->packageUrl);
        settings->setIsForce(package->updateType == 1);
        // Major version 3 with description "Fixes" gives "版本号V3", a blank line, "Fixes" and three
        // line breaks. A missing part shows as the text (null).
        settings->setPackageDesc("版本号V" + package->versionMajor.value_or("(null)") + "\n\n" +
                                 package->packageDesc.value_or("(null)") + "\n\n\n");
        settings->setVersionMin(package->versionMin.value_or(""));
    }
    // Set before the announcement, so that observers already read the new value.
    settings->setNeedUpdate(true);
    HVNotificationCenter::postNotificationName(kVersionUpdateAnnouncement);
}

// A query that fails counts as no update; the forced flag is not touched.
void SessionManager::queryUpdatePackageInfoOnError() { HVSettings::getInstance()->setNeedUpdate(false); }

}  // namespace quenta
