/*
 * Keeps accounts, sessions and spent sign-in tokens in memory behind one mutex and answers the
 * requests whose handlers the constructor registers. Both sign-ins check the caller against the
 * stored password digest, derive a session key from the random number and that digest, and end in
 * openSession and signedIn. Later requests reach their session through sessionOf, which also
 * checks the connection. Handlers and public accessors take the lock, while the private helpers
 * expect it held, because the mutex is not recursive. Sessions are marked signed out but never
 * erased, so an index into the list stays valid.
 */
#include "tools/local-service/SessionDesk.h"

#include <memory>

#include <openssl/evp.h>

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
// The buffer starts at OpenSSL's largest digest size and is cut to the length reported, which is
// 16 bytes for MD5.
Bytes md5(const uint8_t* data, size_t length) {
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    EVP_Digest(data, length, digest.data(), &size, EVP_md5(), nullptr);
    digest.resize(size);
    return digest;
}
Bytes md5(const std::string& text) { return md5(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
Bytes md5(const Bytes& bytes) { return md5(bytes.data(), bytes.size()); }

std::string base64(const Bytes& bytes) {
    // Base64 turns each started group of 3 bytes into 4 characters: 16 bytes give 4 * (18 / 3) =
    // 24. EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(written < 0 ? 0 : static_cast<size_t>(written));
    return text;
}

std::optional<Bytes> fromBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    Bytes bytes(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    size_t padding = 0;
    // EVP_DecodeBlock counts padding as decoded zero bytes, so its length must be reduced by the
    // trailing "=" signs. For example, 24 characters ending in "==" decode to 18 bytes, of which
    // 16 are data.
    for (auto at = text.rbegin(); at != text.rend() && *at == '=' && padding < 2; ++at) ++padding;
    bytes.resize(static_cast<size_t>(written) - padding);
    return bytes;
}

// A password digest is 16 bytes.
std::optional<Bytes> digestOrNone(std::optional<Bytes> bytes) {
    if (!bytes || bytes->size() != 16) return std::nullopt;
    return bytes;
}

// A body that is not an object, a missing key and a value of another type all read as an empty
// string, so handlers can test for emptiness instead of catching JSON exceptions.
std::string textField(const nlohmann::json& body, const char* key) {
    if (!body.is_object()) return {};
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

using DeskReply::answer;
using DeskReply::refusal;
using DeskReply::success;
}  // namespace

SessionDesk::SessionDesk(LocalService& service) : randoms_(service), startedMillis_(Clock::current()->wallMillis()) {
    service.on(3106, [this](const ReceivedFrame& request) { return signIn(request); });
    service.on(3101, [this](const ReceivedFrame& request) { return signInWithPassword(request); });
    service.on(3103, [this](const ReceivedFrame& request) { return signOut(request); });
    service.on(1106, [this](const ReceivedFrame& request) { return reportDeviceToken(request); });
    service.on(7102, [this](const ReceivedFrame& request) { return queryUpdate(request); });
    // A closing connection loses only its bindings. The sessions stay live, and the connection
    // recorded as having signed in is left unchanged.
    service.onConnectionClosed([this](uint64_t connection) {
        std::lock_guard lock(mutex_);
        for (auto& session : sessions_) session.boundConnections.erase(connection);
    });
}

// Each round hashes the raw 16 bytes of the round before, not their hexadecimal text.
Bytes SessionDesk::passwordDigest(const std::string& password) { return md5(md5(md5(password))); }

// The timestamp enters the hash as decimal text, so both sides must format it alike: random "ab"
// and timestamp 1000 hash "ab;1000;" followed by the encoded secret.
std::string SessionDesk::authToken(const std::string& random, uint64_t timestamp, const Bytes& secret) {
    return base64(md5(random + ";" + std::to_string(timestamp) + ";" + base64(secret)));
}

// The outer hash covers 32 bytes, 16 from the hashed random number and then the 16 of the digest.
// Swapping the two halves would give another key.
Bytes SessionDesk::sessionKey(const std::string& random, const Bytes& digest) {
    Bytes joined = md5(random);
    joined.insert(joined.end(), digest.begin(), digest.end());
    return md5(joined);
}

std::optional<std::string> SessionDesk::aesBase64(const Bytes& data, const Bytes& key) {
    // The cipher reads 16 key bytes without knowing the vector's length, so a shorter key must be
    // turned away first.
    if (key.size() < 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, hence the spare block. A 16-byte digest encrypts to 32 bytes,
    // which become 44 Base64 characters.
    Bytes out(data.size() + 16);
    int written = 0;
    int finished = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &finished) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + finished));
    return base64(out);
}

std::optional<Bytes> SessionDesk::digestFromAES(const std::string& text, const Bytes& key) {
    const auto data = fromBase64(text);
    if (!data || key.size() < 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Bytes out(data->size() + 16);
    int written = 0;
    int finished = 0;
    // The final step checks the padding, so damaged data or a wrong key usually fails here; what
    // still passes must have the length of a digest.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr) != 1 ||
        EVP_DecryptUpdate(context.get(), out.data(), &written, data->data(), static_cast<int>(data->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out.data() + written, &finished) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + finished));
    return digestOrNone(std::move(out));
}

const ServiceKeyPair& SessionDesk::serviceKey() const {
    // Concurrent first callers wait for the same key pair. This has its own once flag and does not
    // need the desk's mutex, so it can be called with or without that lock.
    std::call_once(serviceKeyMade_, [this] { serviceKey_ = std::make_unique<ServiceKeyPair>(); });
    return *serviceKey_;
}

std::optional<Bytes> SessionDesk::digestFromRSA(const std::string& text) const {
    const auto blocks = fromBase64(text);
    return blocks ? digestOrNone(serviceKey().decrypt(*blocks)) : std::nullopt;
}

void SessionDesk::addAccount(const std::string& mobile, const std::string& password) {
    setPasswordDigest(mobile, passwordDigest(password));
}

void SessionDesk::setPasswordDigest(const std::string& mobile, Bytes digest) {
    // Replacing a digest affects later sign-ins only: open sessions keep the keys they were given.
    std::lock_guard lock(mutex_);
    accounts_[mobile] = std::move(digest);
}

void SessionDesk::setUpdatePackage(std::optional<nlohmann::json> package) {
    std::lock_guard lock(mutex_);
    updatePackage_ = std::move(package);
}

void SessionDesk::addSession(const std::string& sessionId, const std::string& mobile, Bytes key, uint64_t connection) {
    std::lock_guard lock(mutex_);
    // Only a live session is updated, and it keeps its mobile and its bound connections. If the id
    // belongs to a signed-out session, a new entry is added instead.
    if (Session* session = liveSession(sessionId)) {
        session->sessionKey = std::move(key);
        session->connection = connection;
        return;
    }
    sessions_.push_back({sessionId, mobile, std::move(key), connection});
}

std::vector<SessionDesk::Session> SessionDesk::sessions() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

std::optional<Bytes> SessionDesk::sessionKeyOf(const std::string& sessionId) const {
    std::lock_guard lock(mutex_);
    const Session* session = liveSession(sessionId);
    if (!session) return std::nullopt;
    return session->sessionKey;
}

bool SessionDesk::bindConnection(const std::string& sessionId, uint64_t connection) {
    std::lock_guard lock(mutex_);
    Session* session = liveSession(sessionId);
    if (!session) return false;
    session->boundConnections.insert(connection);
    return true;
}

std::optional<std::string> SessionDesk::accountOf(const ReceivedFrame& request) const {
    std::lock_guard lock(mutex_);
    const Session* session = sessionOf(request);
    if (!session) return std::nullopt;
    return session->mobile;
}

std::optional<Bytes> SessionDesk::keyOf(const ReceivedFrame& request) const {
    std::lock_guard lock(mutex_);
    const Session* session = sessionOf(request);
    if (!session) return std::nullopt;
    return session->sessionKey;
}

bool SessionDesk::isBoundConnection(const ReceivedFrame& request) const {
    std::lock_guard lock(mutex_);
    const Session* session = sessionOf(request);
    // The connection that signed in does not count here unless it was also bound.
    return session && session->boundConnections.contains(request.connection);
}

bool SessionDesk::hasAccount(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    return accounts_.count(mobile) > 0;
}

const SessionDesk::Session* SessionDesk::liveSession(const std::string& sessionId) const {
    // Casting away const selects the overload below, which only searches, so both versions share
    // one lookup.
    return const_cast<SessionDesk*>(this)->liveSession(sessionId);
}

// The pointer refers into the vector, so use it only under the lock and before another session is
// added, as growth may move the elements. Callers that hand data out copy it first.
SessionDesk::Session* SessionDesk::liveSession(const std::string& sessionId) {
    for (auto& session : sessions_) {
        if (session.sessionId == sessionId && !session.signedOut) return &session;
    }
    return nullptr;
}

const SessionDesk::Session* SessionDesk::sessionOf(const ReceivedFrame& request) const {
    return const_cast<SessionDesk*>(this)->sessionOf(request);
}

SessionDesk::Session* SessionDesk::sessionOf(const ReceivedFrame& request) {
    Session* session = liveSession(textField(request.packet.body, "sessionId"));
    if (!session) return nullptr;
    const bool belongs = session->connection == request.connection || session->boundConnections.contains(request.connection);
    return belongs ? session : nullptr;
}

std::vector<nlohmann::json> SessionDesk::deviceTokenReports() const {
    std::lock_guard lock(mutex_);
    return deviceTokenReports_;
}

std::vector<ServiceReply> SessionDesk::signIn(const ReceivedFrame& request) {
    const auto& body = request.packet.body;
    const std::string mobile = textField(body, "loginName");
    const std::string random = textField(body, "random");
    const std::string token = textField(body, "authToken");
    const auto timestamp = body.is_object() ? body.find("timestamp") : body.end();
    std::lock_guard lock(mutex_);
    const auto account = accounts_.find(mobile);
    if (account == accounts_.end()) return refusal(kStateUnknownUser, kUnknownUserText);
    // The timestamp must be an unsigned JSON integer before it is read, so negative, fractional or
    // textual values are refused. The expected token is then rebuilt from the stored digest and
    // compared.
    if (random.empty() || timestamp == body.end() || !timestamp->is_number_unsigned() ||
        token != authToken(random, timestamp->get<uint64_t>(), account->second)) {
        return refusal(kStateBadToken, kBadTokenText);
    }
    // Spent tokens are looked up before the age check, so a repeat with the same connection and
    // sequence number gets its first session again even after the token has aged out. Checking age
    // first would refuse such a retry.
    if (const auto redeemed = redeemedTokens_.find(token); redeemed != redeemedTokens_.end()) {
        const Redemption& first = redeemed->second;
        if (first.connection != request.connection || first.seq != request.packet.seq) {
            return refusal(kStateBadToken, kBadTokenText);
        }
        return signedIn(first.session);
    }
    if (!isFreshToken(timestamp->get<uint64_t>())) return refusal(kStateBadToken, kBadTokenText);
    // The current size is the index that openSession is about to fill, so this must run before it
    // and under the same lock. Refused tokens never reach this line and are not recorded.
    redeemedTokens_[token] = {request.connection, request.packet.seq, sessions_.size()};
    return openSession(mobile, sessionKey(random, account->second), request.connection);
}

bool SessionDesk::isFreshToken(uint64_t timestamp) const {
    const int64_t tolerance = std::chrono::milliseconds(kTokenTimeTolerance).count();
    const int64_t now = Clock::current()->wallMillis();
    // The comparison is made unsigned, so a value too large for int64_t is refused before the cast
    // below.
    if (timestamp > static_cast<uint64_t>(now + tolerance)) return false;
    const auto made = static_cast<int64_t>(timestamp);
    // The later of the two lower bounds decides. With a tolerance of 300000 ms, a clock at 1000000
    // and a start at 800000, timestamps from 800000 to 1300000 are accepted.
    return made >= startedMillis_ && made >= now - tolerance;
}

std::vector<ServiceReply> SessionDesk::signInWithPassword(const ReceivedFrame& request) {
    const auto& body = request.packet.body;
    const std::string mobile = textField(body, "loginName");
    const std::string password = textField(body, "password");
    std::lock_guard lock(mutex_);
    const auto account = accounts_.find(mobile);
    if (account == accounts_.end()) return refusal(kStateUnknownUser, kUnknownUserText);
    // The random number is asked for only once the account is known, so an unknown user is refused
    // without touching it.
    const auto random = randoms_.take(request.connection);
    if (!random) return refusal(kStateBadToken, kBadTokenText);
    const Bytes key = sessionKey(*random, account->second);
    // ECB gives the same text for the same data and key, so the expected value is encrypted and
    // compared, with no decryption. If encryption yields none, the comparison counts as unequal
    // and the sign-in is refused.
    if (password.empty() || password != aesBase64(account->second, key)) return refusal(kStateBadToken, kBadTokenText);
    return openSession(mobile, key, request.connection);
}

std::vector<ServiceReply> SessionDesk::openSession(const std::string& mobile, Bytes key, uint64_t connection) {
    // Numbering follows the list's size, which never shrinks: with two sessions held, mobile "100"
    // gets "S3-100". Sessions put in by addSession count too.
    sessions_.push_back({"S" + std::to_string(sessions_.size() + 1) + "-" + mobile, mobile, std::move(key), connection});
    return signedIn(sessions_.size() - 1);
}

std::vector<ServiceReply> SessionDesk::signedIn(size_t index) const {
    return answer({{"stateCode", 0},
                   {"stateDesc", kSignedInText},
                   {"userId", static_cast<int64_t>(index + 1)},
                   {"sessionId", sessions_[index].sessionId},
                   {"contactSynchFlag", 0}});
}

std::vector<ServiceReply> SessionDesk::signOut(const ReceivedFrame& request) {
    std::lock_guard lock(mutex_);
    Session* session = sessionOf(request);
    if (!session) return refusal(kStateNoSession, kNoSessionText);
    // The entry is flagged and kept, because redeemed tokens refer to sessions by index and new
    // ids are numbered from the list's size.
    session->signedOut = true;
    return success();
}

std::vector<ServiceReply> SessionDesk::reportDeviceToken(const ReceivedFrame& request) {
    std::lock_guard lock(mutex_);
    if (!sessionOf(request)) return refusal(kStateNoSession, kNoSessionText);
    deviceTokenReports_.push_back(request.packet.body);
    return success();
}

// No session is looked up, so a client can ask before signing in.
std::vector<ServiceReply> SessionDesk::queryUpdate(const ReceivedFrame&) {
    std::lock_guard lock(mutex_);
    if (!updatePackage_) return answer({{"stateCode", 0}, {"needUpdate", 0}});
    return answer({{"stateCode", 0}, {"needUpdate", 1}, {"updatePackageInfo", *updatePackage_}});
}

}  // namespace quenta::service
