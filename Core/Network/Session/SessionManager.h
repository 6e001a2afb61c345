#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Core/Network/ResendTable.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class MessageManager;
class ProtocolBase;
class ProtocolQueryUpdatePackage;
class SessionMaintainer;
class SessionServices;

// Signs in on the main connection by token (3106) or, when asked, by password (7101 then 3101), keeps the session identifier and key of the
// good reply, reports the device token (1106), announces the result ("HVNOTIFY_LOGIN"), queries
// the update package (7102) and signs out (3103).
//
// Each sign-in attempt carries its own session key: the key is stored only when that attempt's
// success reply is applied, so overlapping attempts never leave the key of another one.
// Every operation may be called from any thread; replies arrive on the high-priority global queue.
class SessionManager : public std::enable_shared_from_this<SessionManager> {
public:
    static constexpr const char* kLoginNotification = "login";
    static constexpr const char* kLogoutNotification = "logout";
    static constexpr const char* kLoginAnnouncement = "HVNOTIFY_LOGIN";
    static constexpr const char* kVersionUpdateAnnouncement = "HVNOTIFY_VERSION_UPDATE";
    static constexpr const char* kSyncIsAllKey = "syncIsAll";

    // What one sign-in attempt keeps until its outcome: the maintainer and its identifier at the
    // attempt's start, the session key derived from the attempt's random value and the command
    // whose reply is the attempt's outcome.
    struct LoginAttempt {
        std::weak_ptr<SessionMaintainer> maintainer;
        std::shared_ptr<const void> identifier;
        Bytes sessionKey;
        uint32_t command = 0;
    };

    static std::shared_ptr<SessionManager> getInstance();
    // Forgets the shared object (tests).
    static void resetInstance();
    // The start-up object of the business services; without one, sign-ins are applied without
    // after-sign-in work.
    static void setServices(std::shared_ptr<SessionServices> services);
    static std::shared_ptr<SessionServices> services();

    // Allows retries, publishes the status 1 and sends the token login.
    void login();
    void loginWithToken();
    // Password sign-in, which the automatic sign-in never uses: asks the service for a random number
    // for `loginName`; its reply stores it ("loginRandom") and sends login(name, pass) with the
    // stored digest encrypted under it.
    void getRandom(const std::string& loginName);
    void getRandomCallback(const std::shared_ptr<ProtocolBase>& packet, const std::any& context);
    // Sends the password login (3101); its session key is derived from the stored digest and the
    // stored "loginRandom", and is stored only when this attempt's good reply is applied.
    void login(const std::string& loginName, const std::string& pass);
    void loginCallback(const std::shared_ptr<ProtocolBase>& packet, const std::any& context);
    void onError(const Error& error, const std::any& context);
    // Runs the after-sign-in work, then stores the reply's request for a full contact
    // synchronisation ("syncIsAll") in the signed-in user's settings, then posts "login".
    void loginResponse(bool syncAllContacts);
    // Forgets the session (identifier and key, also the settings' sessionKey), posts "logout" and
    // sends the sign-out with the forgotten identifier when one was held.
    void logout();
    void queryUpdatePackageInfo();
    void queryUpdatePackageInfoCallback(const std::shared_ptr<ProtocolBase>& packet);
    // Keeps the package of an update answer (address, forced flag, description, minor version)
    // when it names an address, marks the update as needed and announces it.
    static void storeUpdatePackage(const ProtocolQueryUpdatePackage& reply);
    void queryUpdatePackageInfoOnError();

    bool getAllowAutoLogin() const;
    // The session of the last good sign-in while its user is the settings' login mobile number:
    // after a sign-out or a change of user there is none (no identifier, an empty key).
    std::optional<std::string> currentSessionId() const;
    Bytes base64SessionKey() const;

    // The text form of device token bytes less its angle brackets: groups of eight hexadecimal
    // digits separated by blanks.
    static std::string deviceTokenText(const Bytes& token);

private:
    SessionManager() = default;
    std::shared_ptr<MessageManager> manager() const;
    using ReplyHandler = void (SessionManager::*)(const std::shared_ptr<ProtocolBase>&, const std::any&);
    // Sends a request of a sign-in attempt: its reply goes to `onReply`, its failure to onError, both
    // with `attempt`.
    void sendAttempt(std::shared_ptr<ProtocolBase> message, const ResendTable& intervals, LoginAttempt attempt,
                     ReplyHandler onReply);
    // The maintainer of the attempt in `context` when `packet` is that attempt's reply and no
    // disconnect came since; otherwise none, and the guard is ended.
    std::shared_ptr<SessionMaintainer> maintainerOfCurrentAttempt(const std::shared_ptr<ProtocolBase>& packet,
                                                                  const std::any& context);
    // Sends the device token when one is stored and a session identifier is held.
    void updateDeviceToken(const std::string& sessionId);

    struct HeldSession {
        std::string id;
        Bytes key;
        std::string user;  // the login mobile number it was signed in with
    };
    std::optional<HeldSession> heldSession() const;
    void forgetSession() const;

    std::mutex applyMutex_;  // one good reply applied at a time
    uint64_t signedInConnection_ = 0;  // the maintainer's connection the last good reply was applied on
    mutable std::mutex mutex_;
    bool allowAutoLogin_ = true;
    mutable std::optional<HeldSession> session_;  // forgotten by the readers on a change of user
};

}  // namespace quenta
