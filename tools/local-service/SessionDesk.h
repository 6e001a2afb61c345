#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Bytes.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/RandomDesk.h"
#include "tools/local-service/ServiceKeyPair.h"

namespace quenta::service {

// The service's accounts and sessions: the token sign-in (3106) verified against the stored
// password digest, the password sign-in (3101) with the random number given on its connection
// (7101, its RandomDesk), sessions with their keys, the device token report of a signed-in session
// (1106), the update query (7102) and the sign-out (3103). A token signs in once: the same request
// written again is answered again, the token in any other request is refused. A token's timestamp
// is that of its making: one more than kTokenTimeTolerance from the desk's clock, or older than the
// desk itself, is refused, so a sign-in overheard before a restart cannot be replayed after it (the
// tokens spent are known only since the start). A session belongs to
// the connection that signed in and to the resource connections bound to it (3105): a request that
// names it on any other connection is treated as naming no session, as if it were signed out. It
// installs its handlers on a LocalService; its state is read and changed on the service's run loop
// (and guarded for readers elsewhere).
class SessionDesk {
public:
    static constexpr int64_t kStateUnknownUser = 1;
    static constexpr int64_t kStateBadToken = 2;
    static constexpr int64_t kStateNoSession = 3;
    static constexpr const char* kUnknownUserText = "用户不存在";
    static constexpr const char* kBadTokenText = "用户名或密码错误";
    static constexpr const char* kNoSessionText = "会话不存在";
    static constexpr const char* kSignedInText = "登录成功";
    static constexpr auto kTokenTimeTolerance = std::chrono::minutes(5);

    struct Session {
        std::string sessionId;
        std::string mobile;
        Bytes sessionKey;
        uint64_t connection = 0;  // the one that signed in
        std::set<uint64_t> boundConnections;
        bool signedOut = false;
    };

    explicit SessionDesk(LocalService& service);

    void addAccount(const std::string& mobile, const std::string& password);
    // Creates the account, or gives it a new password, by the digest the client keeps.
    void setPasswordDigest(const std::string& mobile, Bytes digest);
    // The answer to the update query: a package description, or none (no update).
    void setUpdatePackage(std::optional<nlohmann::json> package);

    // Opens (or gives a new key to) a session signed in elsewhere, as on another front of the
    // service, held by `connection` (0: by none) and by the connections bound to it by 3105.
    void addSession(const std::string& sessionId, const std::string& mobile, Bytes key, uint64_t connection = 0);

    std::vector<Session> sessions() const;
    // The key of a session that is signed in and not signed out, wherever it is asked from: what a
    // resource connection's bind proves it knows.
    std::optional<Bytes> sessionKeyOf(const std::string& sessionId) const;
    // Binds the connection to a live session (after its bind proved the key); false when the
    // session is unknown or signed out. The binding ends when the connection closes.
    bool bindConnection(const std::string& sessionId, uint64_t connection);
    // The mobile and the key of the live session the request's "sessionId" names, when the request
    // came on a connection the session belongs to; none otherwise.
    std::optional<std::string> accountOf(const ReceivedFrame& request) const;
    std::optional<Bytes> keyOf(const ReceivedFrame& request) const;
    // Whether the request came on a resource connection bound to the live session it names.
    bool isBoundConnection(const ReceivedFrame& request) const;
    bool hasAccount(const std::string& mobile) const;
    // The bodies of the device token reports accepted.
    std::vector<nlohmann::json> deviceTokenReports() const;

    // The digest the client keeps: MD5 applied three times to the password.
    static Bytes passwordDigest(const std::string& password);
    // Base64 of MD5("<random>;<timestamp>;<Base64 of the secret>").
    static std::string authToken(const std::string& random, uint64_t timestamp, const Bytes& secret);
    // MD5 of MD5(random) followed by the password digest.
    static Bytes sessionKey(const std::string& random, const Bytes& digest);
    // Base64 of AES-128-ECB (PKCS#7) of `data` under the first 16 bytes of `key`; none when the key
    // is shorter or the cipher fails.
    static std::optional<std::string> aesBase64(const Bytes& data, const Bytes& key);

    // The service's key pair, made on first use; the client encrypts passwords for it with its
    // certificate.
    const ServiceKeyPair& serviceKey() const;
    // A password digest as the client sends it: Base64 of RSA under the service's key, or Base64 of
    // AES under a session key. None unless it reads as a 16-byte digest.
    std::optional<Bytes> digestFromRSA(const std::string& text) const;
    static std::optional<Bytes> digestFromAES(const std::string& text, const Bytes& key);

    // The random numbers of this service, which a resource bind may use too.
    RandomDesk& randoms() { return randoms_; }

    // The handler of 3106, for scripts that wrap it.
    std::vector<ServiceReply> signIn(const ReceivedFrame& request);

private:
    std::vector<ServiceReply> signInWithPassword(const ReceivedFrame& request);
    // Opens a session (under the lock) and answers the sign-in.
    std::vector<ServiceReply> openSession(const std::string& mobile, Bytes key, uint64_t connection);
    // The answer of a good sign-in to the session at `index` (under the lock).
    std::vector<ServiceReply> signedIn(size_t index) const;
    // The session named, when it is signed in and not signed out (under the lock).
    const Session* liveSession(const std::string& sessionId) const;
    Session* liveSession(const std::string& sessionId);
    // The live session the request names, when the request's connection belongs to it (under the lock).
    const Session* sessionOf(const ReceivedFrame& request) const;
    Session* sessionOf(const ReceivedFrame& request);
    std::vector<ServiceReply> signOut(const ReceivedFrame& request);
    std::vector<ServiceReply> reportDeviceToken(const ReceivedFrame& request);
    std::vector<ServiceReply> queryUpdate(const ReceivedFrame& request);

    // Whether a token made at `timestamp` (milliseconds since 1970) may still sign in.
    bool isFreshToken(uint64_t timestamp) const;

    RandomDesk randoms_;
    const int64_t startedMillis_;  // the desk's clock when it was made
    mutable std::once_flag serviceKeyMade_;
    mutable std::unique_ptr<ServiceKeyPair> serviceKey_;
    mutable std::mutex mutex_;
    std::map<std::string, Bytes> accounts_;  // mobile -> password digest
    std::vector<Session> sessions_;
    // The request that signed in with each token, and the session it opened.
    struct Redemption {
        uint64_t connection = 0;
        uint16_t seq = 0;
        size_t session = 0;
    };
    std::map<std::string, Redemption> redeemedTokens_;
    std::vector<nlohmann::json> deviceTokenReports_;
    std::optional<nlohmann::json> updatePackage_;
};

}  // namespace quenta::service
