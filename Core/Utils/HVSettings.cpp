/*
 * Reads and writes the settings through three routes. Global switches go to the user defaults,
 * with one table supplying the fallback for those not stored. Private values are read through a
 * memory cache and written to the registered storage, after which the cached text is dropped; a
 * value chosen on a screen is held in the cache until its queued write has run. The login is a
 * number in the user defaults and a digest in its own file, and a login held in memory hides both
 * until it is kept or dropped. The sound player must be registered before the shared object is
 * built, because the constructor creates the sound.
 */
#include "Core/Utils/HVSettings.h"

#include <cstdlib>

#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVInviteNames.h"
#include "Core/Utils/HVPrivateSettingsStorage.h"
#include "Core/Utils/MobileNumber.h"
#include "Core/Utils/SafeFileName.h"
#include "Core/Utils/SecretFile.h"
#include "Core/Utils/SystemSoundPlayer.h"
#include "Core/Utils/TextFlag.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/PrivateFolder.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/Foundation/UserDefaults.h"

namespace quenta {

namespace {

// Global settings keys.
constexpr const char* kPhoneNumber = "phoneNumber";
constexpr const char* kSoftVersionKey = "soft_version";
constexpr const char* kUserGuideAddBtn = "userGuide20701_addBtn";
constexpr const char* kUserGuideActivity = "userGuide20701_activity";
constexpr const char* kUserGuideFlingPhoto = "userGuide_flingPhoto";
// A single map from function name to bool is stored under this key, so changing one function
// rewrites the whole map.
constexpr const char* kVersionFunctionControl = "versionFunctionControl";
constexpr const char* kLastLoginAddress = "lastLoginAddress";
constexpr const char* kHadRemoveRefreshLocalContactsInfoView = "hadRemoveRefreshLocalContactsInfoView";
// Unlike the keys above, this one is looked up in the private settings of the signed-in user, by
// isFirstLogin(), so resetSettings() does not remove it.
constexpr const char* kFirstSyncSucced = "firstSyncSucced";

// One table serves two uses: defaultSettings() writes the missing entries from it, and
// registeredBool() answers from it while nothing is stored. A new switch that should default to
// true must be listed here, or it reads as false.
struct BoolDefault {
    const char* key;
    bool value;
};
constexpr BoolDefault kBoolDefaults[] = {
    {HVSettings::kSoundEnable, true},
    {HVSettings::kShakeEnable, false},
    {HVSettings::kPushNotificationEnable, true},
    {kUserGuideAddBtn, true}, {kUserGuideActivity, true}, {kUserGuideFlingPhoto, true},
};

bool registeredBool(const char* key) {
    for (const BoolDefault& entry : kBoolDefaults) {
        // Compares the characters. Comparing the two pointers would miss a key that comes from a
        // std::string, as globalSwitch() passes it.
        if (std::string_view(entry.key) == key) return entry.value;
    }
    return false;
}

// The fallback is looked up on each read, so a switch reads correctly even before
// defaultSettings() has run: with nothing stored, "sound_enable" gives true and "shake_enable"
// false.
bool globalBool(const char* key) { return UserDefaults::standard().getBool(key, registeredBool(key)); }

// The hooks that the platform and the upper layers register.
struct Hooks {
    std::mutex mutex;
    std::shared_ptr<const HVPrivateSettingsStorage> storage;
    std::shared_ptr<SystemSoundPlayer> soundPlayer;
    std::shared_ptr<const HVInviteNames> inviteNames;
};
// A function-local static is built on first use, so a hook can be registered during start-up
// whatever the order in which other static objects are built.
Hooks& hooks() {
    static Hooks instance;
    return instance;
}
// Returns a copy of the shared pointer taken under the lock. The caller then uses the hook without
// the lock, and the hook stays alive for that use even if another thread registers a replacement
// meanwhile.
template <class Hook>
Hook registered(Hook Hooks::*member) {
    std::lock_guard lock(hooks().mutex);
    return hooks().*member;
}
template <class Hook>
void registerHook(Hook Hooks::*member, Hook hook) {
    std::lock_guard lock(hooks().mutex);
    hooks().*member = std::move(hook);
}

// For writers: a missing storage throws before anything is written. Readers use readStorage()
// below, where a missing storage looks the same as a key that is not stored.
std::shared_ptr<const HVPrivateSettingsStorage> requireStorage(const std::string& key) {
    auto storage = registered(&Hooks::storage);
    if (!storage) throw NamedException("HVSettings exception", "no private settings storage for key:" + key);
    return storage;
}

std::optional<std::string> readStorage(const std::string& key) {
    const auto storage = registered(&Hooks::storage);
    return storage ? storage->valueForKey(key) : std::nullopt;
}

// 0 stands for "no sound", both here and in the test in notifyNewMsg().
uint32_t createNewMessageSound() {
    const auto player = registered(&Hooks::soundPlayer);
    return player ? player->createSystemSound("message", "wav") : 0;
}

SecretFile passwordDigestFile() { return SecretFile(DataLocations::documents() / HVSettings::kPasswordDigestFileName); }

// Drops a private key from the cache when a write ends, thrown out of or not.
class InvalidateOnExit {
public:
    // Keeps references, not copies, so the cache and the key string must outlive this object. In
    // storePrivate() both are parameters of the enclosing call.
    InvalidateOnExit(PrivateSettingsCache& cache, const std::string& key) : cache_(cache), key_(key) {}
    ~InvalidateOnExit() { cache_.invalidate(key_); }

private:
    PrivateSettingsCache& cache_;
    const std::string& key_;
};

// Stores a private value of `owner`, whose cache is `cache`, in `storage`. The cached text is
// dropped when the write ends, thrown out of or not, and again once other threads see the write
// (inside a transaction: when it ends), so that a read in between cannot keep the older text.
void storePrivate(const HVPrivateSettingsStorage& storage, const std::weak_ptr<HVSettings>& owner,
                  PrivateSettingsCache& cache, const std::string& key, const std::string& text) {
    // Declared before the write so that its destructor runs last, after setValue() and the
    // registration below, and also when either of them throws.
    InvalidateOnExit invalidate(cache, key);
    storage.setValue(text, key);
    // The callback may run after reset() has replaced the settings object. It therefore holds the
    // owner weakly, and touches the raw cache pointer, which points into that owner, only while
    // lock() keeps the owner alive. An owner that no shared_ptr manages gives an empty weak
    // pointer, and the callback then does nothing.
    storage.afterWriteIsSeen([owner, cache = &cache, key] {
        if (const auto alive = owner.lock()) cache->invalidate(key);
    });
}

// Guards the shared pointer itself, not the fields of the object, which have their own mutex. It
// is not recursive: code that runs while it is held must not call getInstance() or reset().
std::mutex instanceMutex;
std::shared_ptr<HVSettings>& sharedInstance() {
    static std::shared_ptr<HVSettings> instance;
    return instance;
}

}  // namespace

// Shared object and hooks ---------------------------------------------------------------------

std::shared_ptr<HVSettings> HVSettings::getInstance() {
    std::lock_guard lock(instanceMutex);
    if (!sharedInstance()) {
        // Must be a shared_ptr, since the private writes rely on weak_from_this() and
        // shared_from_this(). The constructor calls the sound player while instanceMutex is held,
        // so createSystemSound() must not come back to getInstance().
        sharedInstance() = std::make_shared<HVSettings>();
        // Unlike reset(), a test's end keeps nothing, the device token neither.
        ProcessState::addReset(&sharedInstance(), [] {
            std::lock_guard lock(instanceMutex);
            // Leaves the pointer null, so the next getInstance() builds a new object and registers
            // this reset again.
            sharedInstance().reset();
        });
    }
    // The caller shares ownership: an object obtained before a reset() stays valid but is no
    // longer the shared one, so code that must follow a change of user has to call getInstance()
    // again.
    return sharedInstance();
}

// The token is copied out before the old object is replaced; with no object yet it is empty. A
// held login is lost with the old object, so it has to be kept before this call if it is to
// survive. Locks are taken in the order instanceMutex, then fieldsMutex_.
void HVSettings::reset() {
    std::lock_guard lock(instanceMutex);
    Bytes token = sharedInstance() ? sharedInstance()->deviceToken() : Bytes();
    sharedInstance() = std::make_shared<HVSettings>();
    sharedInstance()->setDeviceToken(std::move(token));
}

std::string HVSettings::webHost() {
    return Configuration::value(Configuration::kWebHost).value_or(kDefaultWebHost);
}

// Leaves the cache of the shared object as it is; loadPrivateSettings() is what empties it.
void HVSettings::setPrivateSettingsStorage(std::shared_ptr<const HVPrivateSettingsStorage> storage) {
    registerHook(&Hooks::storage, std::move(storage));
}

void HVSettings::setSystemSoundPlayer(std::shared_ptr<SystemSoundPlayer> player) {
    registerHook(&Hooks::soundPlayer, std::move(player));
}

void HVSettings::setInviteNames(std::shared_ptr<const HVInviteNames> names) {
    registerHook(&Hooks::inviteNames, std::move(names));
}

// The sound id is const and made once here. Without a player it stays 0 for the life of this
// object, and a player registered later can vibrate for it but not play the message sound.
HVSettings::HVSettings() : soundFileObject_(createNewMessageSound()) {}

// Global settings --------------------------------------------------------------------------------

void HVSettings::defaultSettings() {
    UserDefaults& defaults = UserDefaults::standard();
    for (const BoolDefault& entry : kBoolDefaults) {
        // Only missing keys are written, so a user's choice survives later starts: a stored false
        // for "sound_enable" stays false although the table says true.
        if (!defaults.contains(entry.key)) defaults.setBool(entry.key, entry.value);
    }
    if (!defaults.contains(kVersionFunctionControl)) {
        defaults.setBoolMap(kVersionFunctionControl, {{kFunctionAudioConference, false}});
    }
    // Runs whether or not the map was just created, so a stored false for the audio conference
    // becomes true on each call, while entries for other names are kept.
    changeVersionFunction(kFunctionAudioConference, true);
    const std::filesystem::path resources = DataLocations::documents() / "res";
    // The folder must exist before it is marked, because the marking below returns false for a
    // path that is not a directory.
    PrivateFolder::make(resources);
    addSkipBackupAttributeToItemAtURL(resources);
}

bool HVSettings::addSkipBackupAttributeToItemAtURL(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path answer false instead of throwing.
    // A regular file gives false too.
    if (!std::filesystem::is_directory(path, error)) return false;
    // The cache-directory tag that backup tools honour.
    return AtomicFile::write(path / "CACHEDIR.TAG",
                             std::string_view("Signature: 8a477f597d28d172789f06886806bc55\n"
                                              "# Downloaded resources of Quenta; they are fetched again when missing.\n"),
                             {.ownerOnly = true, .flushToDisk = false});
}

// Accepts a key that is not in the table; such a key reads as false until a value is stored.
bool HVSettings::globalSwitch(const std::string& key) { return globalBool(key.c_str()); }

bool HVSettings::setGlobalSwitch(const std::string& key, bool on) { return UserDefaults::standard().setBool(key, on); }

bool HVSettings::isVersionFunctionEnable(const std::string& name) {
    const auto functions = UserDefaults::standard().getBoolMap(kVersionFunctionControl);
    const auto it = functions.find(name);
    // A name without an entry counts as enabled, so a function has to be switched off explicitly.
    return it == functions.end() || it->second;
}

void HVSettings::changeVersionFunction(const std::string& name, bool enable) {
    // The map is read first because setBoolMap() stores it whole; writing just the one entry would
    // lose the others.
    auto functions = UserDefaults::standard().getBoolMap(kVersionFunctionControl);
    functions[name] = enable;
    UserDefaults::standard().setBoolMap(kVersionFunctionControl, functions);
}

// A held login hides the stored number. The lock covers just the look at the held login and is
// released before the user defaults are read.
std::string HVSettings::loginMobileNumber() const {
    {
        std::lock_guard lock(fieldsMutex_);
        if (heldLogin_) return heldLogin_->mobile;
    }
    return UserDefaults::standard().getString(kPhoneNumber);
}

// Writes the stored number even while a login is held, and loginMobileNumber() goes on answering
// the held one until it is dropped. keepHeldLogin() relies on this.
void HVSettings::setLoginMobileNumber(const std::string& mobile) {
    UserDefaults::standard().setString(kPhoneNumber, mobile);
}

std::optional<Bytes> HVSettings::pwdMD5(Error* error) const {
    {
        std::lock_guard lock(fieldsMutex_);
        if (heldLogin_) return heldLogin_->digest;
    }
    std::optional<Bytes> digest = passwordDigestFile().read(error);
    // Passes on both plain outcomes: no digest, with whatever error read() set, and one of exactly
    // 16 bytes. A file of 15 bytes falls through and is reported as an error.
    if (!digest || digest->size() == kPasswordDigestSize) return digest;
    if (error) *error = Error{"HVSettings", 1, "the stored password digest is not 16 bytes long"};
    return std::nullopt;
}

bool HVSettings::setPwdMD5(const std::optional<Bytes>& digest, Error* error) {
    // An empty digest means the same as none: the file is removed, and the result is that of the
    // removal.
    if (!digest || digest->empty()) return passwordDigestFile().remove(error);
    // Checked before the file is touched, so a digest of, say, 20 bytes is refused and the stored
    // one remains.
    if (digest->size() != kPasswordDigestSize) {
        if (error) *error = Error{"HVSettings", 1, "a password digest is 16 bytes long"};
        return false;
    }
    return passwordDigestFile().write(*digest, error);
}

int64_t HVSettings::softVersion() const { return UserDefaults::standard().getInt(kSoftVersionKey); }
void HVSettings::setSoftVersion(int64_t version) { UserDefaults::standard().setInt(kSoftVersionKey, version); }
bool HVSettings::showUserGuideAddBtn() const { return globalBool(kUserGuideAddBtn); }
void HVSettings::setShowUserGuideAddBtn(bool show) { UserDefaults::standard().setBool(kUserGuideAddBtn, show); }
bool HVSettings::showUserGuideActivity() const { return globalBool(kUserGuideActivity); }
void HVSettings::setShowUserGuideActivity(bool show) { UserDefaults::standard().setBool(kUserGuideActivity, show); }
bool HVSettings::showFlingPhotoGuide() const { return globalBool(kUserGuideFlingPhoto); }
void HVSettings::setShowFlingPhotoGuide(bool show) { UserDefaults::standard().setBool(kUserGuideFlingPhoto, show); }

void HVSettings::loadGlobalSettings() {
    // Tests for a difference, not for an older version: with kSoftVersion 120, a stored 119 and a
    // stored 121 both count as a first start, and a stored 120 does not.
    const bool firstStartOfThisVersion = softVersion() != kSoftVersion;
    write(needShowNewcomerGuide_, firstStartOfThisVersion);
    if (!firstStartOfThisVersion) return;
    UserDefaults::standard().remove(kLastLoginAddress);
    // Stored last: if the process ends before this line, the next start takes the first-start path
    // again.
    setSoftVersion(kSoftVersion);
}

void HVSettings::synchronizeSettings() { UserDefaults::standard().reload(); }

void HVSettings::resetSettings() {
    // The keys are removed before defaultSettings() runs, because that fills in only what is
    // missing; in the other order the new defaults would be deleted again. The software version
    // goes too, so the next loadGlobalSettings() finds none stored.
    for (const char* key : {kSoundEnable, kShakeEnable, kPushNotificationEnable, kSoftVersionKey, kUpdateVersion,
                            kLastLoginAddress, kUserGuideAddBtn, kUserGuideActivity, kUserGuideFlingPhoto,
                            kHadRemoveRefreshLocalContactsInfoView, kVersionFunctionControl}) {
        UserDefaults::standard().remove(key);
    }
    defaultSettings();
    loadPrivateSettings();
}

// Private settings ---------------------------------------------------------------------------------

void HVSettings::loadPrivateSettings() { privateSettings_.reset(); }

// readStorage is handed over as the source for a key the cache cannot answer.
std::string HVSettings::getPrivateSettings(const std::string& key) { return privateSettings_.get(key, readStorage); }

void HVSettings::setPrivateSettings(const std::string& key, std::optional<int64_t> value) {
    // Without a value the storage is not even asked for, so the call does not throw when none is
    // registered. The pointer from requireStorage() lives until the end of the statement, which
    // keeps the storage alive through the write.
    if (value) storePrivate(*requireStorage(key), weak_from_this(), privateSettings_, key, std::to_string(*value));
}

std::optional<Bytes> HVSettings::getEncodeObjectInPrivateSettings(const std::string& key) const {
    // A text held for a queued write comes first; without this step a screen would read its old
    // archive back until the write had run.
    std::optional<std::string> text = privateSettings_.held(key);
    if (!text) text = readStorage(key);
    return text ? Base64::decode(*text) : std::nullopt;
}

void HVSettings::setEncodePrivateSettings(const std::string& key, const Bytes& archive) {
    storePrivate(*requireStorage(key), weak_from_this(), privateSettings_, key, Base64::encode(archive));
}

void HVSettings::queuePrivateSettings(const std::string& key, int64_t value, std::function<void()> refused) {
    queuePrivate(key, std::to_string(value), std::move(refused));
}

void HVSettings::queueEncodePrivateSettings(const std::string& key, const Bytes& archive, std::function<void()> refused) {
    queuePrivate(key, Base64::encode(archive), std::move(refused));
}

// The steps depend on their order: pick the user's storage, hold the text so that reads answer it,
// queue the write, and in the queue write, release the hold and report a refusal.
void HVSettings::queuePrivate(const std::string& key, std::string text, std::function<void()> refused) {
    // Taken now: another user may have signed in by the time the write runs.
    const auto storage = registered(&Hooks::storage);
    // Null when no storage is registered. The queued step then counts as refused, so the caller is
    // still told and the held text is still released.
    auto chooserStorage = storage ? storage->ofSignedInUser() : nullptr;
    // Held before the write is queued, so the release cannot run ahead of the hold. The returned
    // number goes back to letGo(), which thereby releases this hold and not simply whatever is
    // held for the key.
    const uint64_t holding = privateSettings_.hold(key, text);
    // Captures a strong pointer, so the object and its cache last until the write has run, even
    // after reset(). The object must already be owned by a shared_ptr.
    ScreenWrites::queue([self = shared_from_this(), chooserStorage = std::move(chooserStorage), key,
                         text = std::move(text), holding, refused = std::move(refused)] {
        bool written = chooserStorage != nullptr;
        // A failed write is turned into a refusal here. An exception leaving the step would skip
        // letGo(), and reads would go on answering the refused text.
        try {
            if (chooserStorage) storePrivate(*chooserStorage, self, self->privateSettings_, key, text);
        } catch (const std::exception&) {
            written = false;
        }
        // Comes after the write, so reads move from the held text straight to the stored one, and
        // before `refused` is sent off, so a screen that reads again there gets the stored value.
        self->privateSettings_.letGo(key, holding);
        if (!written && refused) Dispatch::async_main(refused);
    });
}

bool HVSettings::isFirstLogin() { return !textIsTrue(getPrivateSettings(kFirstSyncSucced)); }

// Both parts come from the accessors, so a held login counts as well. A digest file that cannot be
// read or has the wrong size counts as no digest.
bool HVSettings::canAutoLogin() const {
    const std::optional<Bytes> digest = pwdMD5();
    return !loginMobileNumber().empty() && digest && !digest->empty();
}

bool HVSettings::loginWithName(const std::string& mobile, const std::string& password) {
    return storeLogin(mobile, EncryptUtils::getPasswordMD5(password), nullptr);
}

// On failure the new number stays stored but no digest does, so a stored login cannot pair one
// user's number with another's digest. The removal is given no `error`, which keeps the reason for
// the first failure. A missing digest returns false without setting `error`.
bool HVSettings::storeLogin(const std::string& mobile, const std::optional<Bytes>& digest, Error* error) {
    setLoginMobileNumber(mobile);
    if (digest && setPwdMD5(digest, error)) return true;
    setPwdMD5(std::nullopt);  // never leave the previous user's digest beside the new number
    return false;
}

bool HVSettings::holdLogin(const std::string& mobile, const std::string& password) {
    // Made before the lock is taken and before anything changes: if it fails, a login held earlier
    // stays held.
    std::optional<Bytes> digest = EncryptUtils::getPasswordMD5(password);
    if (!digest) return false;
    std::lock_guard lock(fieldsMutex_);
    heldLogin_ = HeldLogin{mobile, std::move(*digest)};
    return true;
}

bool HVSettings::keepHeldLogin(Error* error) {
    std::optional<HeldLogin> held;
    {
        std::lock_guard lock(fieldsMutex_);
        // Copied, not moved out, so readers still get the held login while it is being stored. The
        // lock ends with this block because dropHeldLogin() takes the same non-recursive mutex.
        held = heldLogin_;
    }
    // Stored before it stops being held, so no reader meanwhile sees the login stored before.
    const bool stored = !held || storeLogin(held->mobile, held->digest, error);
    // Runs after a failed store too; from then on the accessors answer the new number with no
    // digest.
    dropHeldLogin();
    return stored;
}

void HVSettings::dropHeldLogin() {
    std::lock_guard lock(fieldsMutex_);
    heldLogin_.reset();
}

// Folders, texts and sounds ------------------------------------------------------------------------

std::string HVSettings::getCurrDataPath() const { return DataLocations::documents().string(); }

// Follows loginMobileNumber(), so while a login is held the folder is that of the held number.
std::optional<std::string> HVSettings::getCurrDBPath() const {
    const std::string mobile = loginMobileNumber();
    // The number becomes a folder name, so it is checked first; an empty one would otherwise lead
    // to the documents folder itself.
    if (!MobileNumber::isValid(mobile)) return std::nullopt;
    const std::filesystem::path folder = DataLocations::documents() / mobile;
    PrivateFolder::make(folder);  // a folder that cannot be made shows when a file in it is opened
    return folder.string();
}

std::optional<std::string> HVSettings::getDocumentFullName(const std::string& fileName) const {
    const std::optional<std::string> folder = getCurrDBPath();
    if (!folder) return std::nullopt;
    const std::filesystem::path file = SafeFileName::inFolder(*folder, fileName);
    // An empty path means the name was not accepted as a file in this folder. The file itself is
    // neither created nor looked for.
    if (file.empty()) return std::nullopt;
    return file.string();
}

std::string HVSettings::getInviteSMSText(const std::string& mobile) const {
    // May be null; the member's name and the sender's alias are then left empty and the rest of
    // the text is still built.
    const auto names = registered(&Hooks::inviteNames);
    // Without a number the text goes to several people at once and greets none of them by name.
    const std::string greeting =
        mobile.empty() ? "您好！" : "您好，" + (names ? names->organizationMemberName(mobile) : std::string()) + "。";
    return greeting + "一起来用“Quenta”吧，掌握公司通讯录，与同事便捷联系和沟通。 点击:http://" + webHost() + " 来自" +
           (names ? names->mySelfCardAlias() : std::string());
}

void HVSettings::notifyNewMsg(bool playSound) {
    const auto player = registered(&Hooks::soundPlayer);
    if (!player) return;
    // `playSound` governs the sound alone. With playSound false and both switches on, the device
    // still vibrates; with the default switches and playSound true, it plays the sound and does
    // not vibrate.
    if (playSound && globalBool(kSoundEnable) && soundFileObject_ != 0) player->playSystemSound(soundFileObject_);
    if (globalBool(kShakeEnable)) player->playSystemSound(SystemSoundPlayer::kVibrate);
}

}  // namespace quenta
