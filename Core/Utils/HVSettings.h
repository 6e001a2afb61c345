#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Core/Utils/PrivateSettingsCache.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class HVInviteNames;
class HVPrivateSettingsStorage;
class SystemSoundPlayer;

// The one shared settings object. It keeps
//  - global settings that outlive any user, in the standard user defaults; the password digest,
//    which works like the password, in a file of its own readable by the owner only;
//  - private settings of the signed-in user, in the storage the database layer registers, behind
//    a memory cache;
//  - session state in memory: the session status with its texts (announced as
//    "HVNOTIFY_SYS_STATUS"), the session key, the device token, the update information.
// Every operation may be called from any thread.
class HVSettings : public std::enable_shared_from_this<HVSettings> {
public:
    static constexpr const char* kSysStatusNotification = "HVNOTIFY_SYS_STATUS";
    static constexpr int32_t kStatusOnline = 2;
    static constexpr int32_t kStatusLogining = 1;
    static constexpr int32_t kStatusOffline = 0;
    static constexpr int32_t kStatusNetworkError = -1;
    // The software version whose first start shows the newcomer guide.
    static constexpr int64_t kSoftVersion = 120;
    // A closed connection within this time of the start of a sign-in is not reported.
    static constexpr int64_t kLoginGraceMillis = 3000;
    static constexpr const char* kFunctionAudioConference = "functionAudioConference";
    // Global switches of the user defaults: the new-message sound and vibration, and whether the
    // platform delivers the service's notifications.
    static constexpr const char* kSoundEnable = "sound_enable";
    static constexpr const char* kShakeEnable = "shake_enable";
    static constexpr const char* kPushNotificationEnable = "push_notification_enable";
    // The minimum version whose update notice the user asked not to see again.
    static constexpr const char* kUpdateVersion = "updateVersion";
    // The password digest file in the documents folder.
    static constexpr const char* kPasswordDigestFileName = "PasswordDigest";
    static constexpr size_t kPasswordDigestSize = 16;
    // The service's web host (its pages, the help, the advertisements, the invitation text, the
    // payment report), unless $QUENTA_WEB_HOST names another.
    static constexpr const char* kDefaultWebHost = "quenta.example.com";
    static std::string webHost();

    // The shared object, created on first use.
    static std::shared_ptr<HVSettings> getInstance();
    // Replaces the shared object with a new one that keeps only the device token (a change of
    // user; also gives each test a fresh object).
    static void reset();

    // Platform and upper-layer hooks, registered at start-up (before the first getInstance() for
    // the sound player). Without storage private reads find nothing and writes throw.
    static void setPrivateSettingsStorage(std::shared_ptr<const HVPrivateSettingsStorage> storage);
    static void setSystemSoundPlayer(std::shared_ptr<SystemSoundPlayer> player);
    static void setInviteNames(std::shared_ptr<const HVInviteNames> names);

    // Writes the defaults of the global settings that are not stored, switches the telephone
    // conference on and creates "res/" in the documents folder, left out of backups.
    static void defaultSettings();
    // Marks a folder to be left out of backups (a CACHEDIR.TAG in it); false when nothing exists
    // at the path or the mark cannot be written.
    static bool addSkipBackupAttributeToItemAtURL(const std::filesystem::path& path);
    // True when "versionFunctionControl" holds no boolean entry for the name, else the entry.
    static bool isVersionFunctionEnable(const std::string& name);
    static void changeVersionFunction(const std::string& name, bool enable);
    // A global switch of the user defaults ("sound_enable", "shake_enable",
    // "push_notification_enable", ...): the stored value, else its registered default. Setting one
    // writes the user defaults at once; false when they could not be written.
    static bool globalSwitch(const std::string& key);
    static bool setGlobalSwitch(const std::string& key, bool on);

    HVSettings();
    HVSettings(const HVSettings&) = delete;
    HVSettings& operator=(const HVSettings&) = delete;

    // Global settings ---------------------------------------------------------------------
    std::string loginMobileNumber() const;
    void setLoginMobileNumber(const std::string& mobile);
    // The 16-byte password digest; none when none is stored, and none with `error` set when the
    // stored one cannot be read or is not 16 bytes.
    std::optional<Bytes> pwdMD5(Error* error = nullptr) const;
    // Stores the digest (none removes it); false with `error` set when the file cannot be
    // written or the digest is not 16 bytes.
    bool setPwdMD5(const std::optional<Bytes>& digest, Error* error = nullptr);
    int64_t softVersion() const;
    void setSoftVersion(int64_t version);
    bool showUserGuideAddBtn() const;
    void setShowUserGuideAddBtn(bool show);
    bool showUserGuideActivity() const;
    void setShowUserGuideActivity(bool show);
    bool showFlingPhotoGuide() const;
    void setShowFlingPhotoGuide(bool show);

    // Asks for the newcomer guide on the first start of this software version (and forgets the
    // last server address then).
    void loadGlobalSettings();
    // Reads the user defaults file again.
    void synchronizeSettings();
    // Forgets the global switches (not the mobile number and the password digest), writes their
    // defaults again and empties the private-settings cache.
    void resetSettings();

    // Private settings of the signed-in user -----------------------------------------------
    // Creates the cache when there is none and empties it.
    void loadPrivateSettings();
    // The stored text, the empty text when the key is not stored.
    std::string getPrivateSettings(const std::string& key);
    // Stores the number's decimal text (true as "1"); no value stores nothing. Throws the
    // storage's NamedException when the write fails.
    void setPrivateSettings(const std::string& key, std::optional<int64_t> value);
    // An archive stored as Base64 text, read from the storage on every call (unless a screen's write
    // of it is under way); none when none is stored or the text is not Base64.
    std::optional<Bytes> getEncodeObjectInPrivateSettings(const std::string& key) const;
    void setEncodePrivateSettings(const std::string& key, const Bytes& archive);
    // A private setting chosen on a screen, stored as the two above store it: every read answers it
    // at once, and its write is queued with the screens' writes (ScreenWrites), so that another
    // writer holding the user's file holds back no tap. The write lands in the storage of the user
    // signed in at the call, also when another has signed in since. A write the store refuses is
    // let go, so that reads answer the stored value again (the store names the refusal), and
    // `refused` runs on the main loop, for the screen to show that value again.
    void queuePrivateSettings(const std::string& key, int64_t value, std::function<void()> refused);
    void queueEncodePrivateSettings(const std::string& key, const Bytes& archive, std::function<void()> refused);

    // True unless the first contact synchronisation succeeded.
    bool isFirstLogin();
    // True when a login mobile number and a password digest are stored and not empty.
    bool canAutoLogin() const;
    // Stores the mobile number and the digest of the password; false when the digest could not
    // be made or stored (no digest is kept then).
    bool loginWithName(const std::string& mobile, const std::string& password);
    // A login held in memory only: while held, loginMobileNumber() and pwdMD5() answer it and the
    // stored ones stay as they are, so a sign-in that is refused, or a process killed before the
    // service answers, leaves them untouched. false when no digest can be made of the password.
    bool holdLogin(const std::string& mobile, const std::string& password);
    // Stores the held login as loginWithName() does and stops holding it; false with `error` set
    // when it cannot be stored (nothing is held then either).
    bool keepHeldLogin(Error* error = nullptr);
    // Forgets the held login: the stored one answers again.
    void dropHeldLogin();

    // Folders and texts ----------------------------------------------------------------------
    // The documents folder.
    std::string getCurrDataPath() const;
    // The signed-in user's folder "<documents>/<mobile>", created when missing; none while no
    // mobile number that can name one folder is stored.
    std::optional<std::string> getCurrDBPath() const;
    std::optional<std::string> getDocumentFullName(const std::string& fileName) const;
    std::string getInviteSMSText(const std::string& mobile) const;

    // Plays the new-message sound (when `playSound` and "sound_enable") and vibrates (when
    // "shake_enable").
    void notifyNewMsg(bool playSound);

    // Session status ---------------------------------------------------------------------------
    void updateSysStatusLoginSuccess();
    void updateSysStatusLogout();
    void updateStatusWithLogining();
    // Sets the status -1 and announces it 0.5 s later on the main loop, if it is still -1 then.
    void updateStatusWithLoginError();
    // As updateStatusWithLoginError with the text of a connection that failed while the network is up.
    void updateStatusWithConnectionFailure(const std::string& desc);
    // As updateStatusWithLoginError, except while offline and in the first 3 s of a sign-in.
    void updateStatusWithClosedSocket();
    // Announces the status when it still is `status`.
    void postNotificationDelay(int32_t status);

    int32_t sysStatus() const { return read(sysStatus_); }
    std::string sysDesc() const { return read(sysDesc_); }
    std::string lastErrorDesc() const { return read(lastErrorDesc_); }
    void setLastErrorDesc(std::string text) { write(lastErrorDesc_, std::move(text)); }
    // Seconds since 1970 when the last sign-in attempt started.
    double lastLoginTime() const { return static_cast<double>(read(lastLoginMillis_)) / 1000.0; }

    // Session fields ---------------------------------------------------------------------------
    bool needShowNewcomerGuide() const { return read(needShowNewcomerGuide_); }
    std::string loginRandom() const { return read(loginRandom_); }
    void setLoginRandom(std::string random) { write(loginRandom_, std::move(random)); }
    Bytes deviceToken() const { return read(deviceToken_); }
    void setDeviceToken(Bytes token) { write(deviceToken_, std::move(token)); }
    Bytes sessionKey() const { return read(sessionKey_); }
    void setSessionKey(Bytes key) { write(sessionKey_, std::move(key)); }
    int32_t lastErrorCode() const { return read(lastErrorCode_); }
    void setLastErrorCode(int32_t code) { write(lastErrorCode_, code); }
    uint32_t soundFileObject() const { return soundFileObject_; }
    bool isContacterSyncing() const { return read(isContacterSyncing_); }
    void setIsContacterSyncing(bool syncing) { write(isContacterSyncing_, syncing); }
    std::optional<int64_t> beginSyncTime() const { return read(beginSyncTime_); }
    void setBeginSyncTime(std::optional<int64_t> time) { write(beginSyncTime_, time); }
    std::optional<int64_t> lastSyncTime() const { return read(lastSyncTime_); }
    void setLastSyncTime(std::optional<int64_t> time) { write(lastSyncTime_, time); }
    std::optional<int64_t> maxServerID() const { return read(maxServerID_); }
    void setMaxServerID(std::optional<int64_t> id) { write(maxServerID_, id); }
    std::optional<int64_t> responseServerSyncTime() const { return read(responseServerSyncTime_); }
    void setResponseServerSyncTime(std::optional<int64_t> time) { write(responseServerSyncTime_, time); }
    std::string versionMin() const { return read(versionMin_); }
    void setVersionMin(std::string version) { write(versionMin_, std::move(version)); }
    bool isForce() const { return read(isForce_); }
    void setIsForce(bool force) { write(isForce_, force); }
    std::string alipayOrderId() const { return read(alipayOrderId_); }
    void setAlipayOrderId(std::string id) { write(alipayOrderId_, std::move(id)); }
    bool needUpdate() const { return read(needUpdate_); }
    void setNeedUpdate(bool update) { write(needUpdate_, update); }
    std::string updatePackageUrl() const { return read(updatePackageUrl_); }
    void setUpdatePackageUrl(std::string url) { write(updatePackageUrl_, std::move(url)); }
    std::string packageDesc() const { return read(packageDesc_); }
    void setPackageDesc(std::string text) { write(packageDesc_, std::move(text)); }

private:
    template <class Value>
    Value read(const Value& field) const {
        std::lock_guard lock(fieldsMutex_);
        return field;
    }
    template <class Value>
    void write(Value& field, Value value) {
        std::lock_guard lock(fieldsMutex_);
        field = std::move(value);
    }
    // The one road of the two queued writes above.
    void queuePrivate(const std::string& key, std::string text, std::function<void()> refused);
    // The mobile number and digest stored together: none, or one that cannot be written, removes the
    // stored digest.
    bool storeLogin(const std::string& mobile, const std::optional<Bytes>& digest, Error* error);
    // Sets the status and its texts (the error text only when given) under the lock.
    void setStatusLocked(int32_t status, const char* desc, const char* errorDesc = nullptr);
    // Announces the error status 0.5 s later on the main loop, if it is still the status then.
    void announceErrorLater();
    static void postStatus();

    PrivateSettingsCache privateSettings_;
    const uint32_t soundFileObject_;

    mutable std::mutex fieldsMutex_;  // guards every field below
    struct HeldLogin {
        std::string mobile;
        Bytes digest;
    };
    std::optional<HeldLogin> heldLogin_;
    bool needShowNewcomerGuide_ = false;
    std::string loginRandom_;
    Bytes deviceToken_;
    Bytes sessionKey_;
    int64_t lastLoginMillis_ = 0;  // wall time, kept whole so the grace period compares exactly
    int32_t sysStatus_ = kStatusOffline;
    std::string sysDesc_;
    int32_t lastErrorCode_ = 0;
    std::string lastErrorDesc_;
    bool isContacterSyncing_ = false;
    std::optional<int64_t> beginSyncTime_;
    std::optional<int64_t> lastSyncTime_;
    std::optional<int64_t> maxServerID_;
    std::optional<int64_t> responseServerSyncTime_;
    std::string versionMin_;
    bool isForce_ = false;
    std::string alipayOrderId_;
    bool needUpdate_ = false;
    std::string updatePackageUrl_;
    std::string packageDesc_;
};

}  // namespace quenta
