#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Core/DB/DAO-NEW/HVAudioConferenceDatabase.h"
#include "Core/DB/DAO-NEW/HVMediaLibraryDatabase.h"
#include "Core/DB/DAO-NEW/HVMessageGroupDatabase.h"
#include "Core/DB/DAO-NEW/HVMsgGroupMemberDatabase.h"
#include "Core/DB/DAO-NEW/HVMsgGroupMessageDatabase.h"
#include "Core/DB/DAO-NEW/HVPersonalMessageDatabase.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabase.h"
// Contact, own card, activity, advertisement and system message stores.
#include "Core/DB/DAO-NEW/HVActivityDatabase.h"
#include "Core/DB/DAO-NEW/HVAdInfoDatabase.h"
#include "Core/DB/DAO-NEW/HVContacterDatabase.h"
#include "Core/DB/DAO-NEW/HVMyselfCardDatabase.h"
#include "Core/DB/DAO-NEW/HVSysMessageDatabase.h"
// The organisation directory.
#include "Core/DB/DAO-NEW/HVOrganizationDatabase.h"
#include "Core/DB/HVDatabaseQueue.h"

namespace quenta {

// The process-wide owner of the signed-in user's main file, "Halvo18.db" in the user's folder (the
// documents folder joined with the login mobile number). It hands out a new data-access object
// per call, all on its current queue, and runs the transactions of the business services: data
// access called inside the callback joins the transaction (a write that fails throws, which rolls
// it back). Without a usable file (nobody signed in, a mobile number that cannot name a folder, a
// file that cannot be opened) it keeps no queue: reads find nothing, writes fail.
class HVDatabaseManager {
public:
    static constexpr const char* kMainFileName = "Halvo18.db";
    static constexpr const char* kOrganizationFileName = "HalvoOrg.db";
    // Answers the login mobile number of the signed-in user, empty when nobody is signed in.
    using LoginMobileSource = std::function<std::string()>;

    // Posted on the main thread when an opening begun by openOffTheMainThread() has ended: the
    // shared manager is made (its file opened, or found unusable and named by HVDbHelper).
    static constexpr const char* kOpened = "HVNOTIFY_MESSAGE_STORE_OPENED";

    // The shared manager, opened on the current user's file at first use. The file opens outside
    // the lock that guards the shared manager, so a task on a store's queue may ask for it while
    // another thread opens a file. Opening may wait for another writer of the file (its indexes),
    // and a second caller waits for an opening under way: the main thread's work asks only once
    // isOpen() (StoreWaitCheck names a wait for the opening).
    static std::shared_ptr<HVDatabaseManager> getInstance();
    // Whether the shared manager is made, so that getInstance() answers at once.
    static bool isOpen();
    // Makes the shared manager on the queue of blocking waits (sign-in, a screen that needs it
    // first), once while none is made; kOpened follows on the main thread, also when it was made
    // already (at once when called there).
    static void openOffTheMainThread();
    // Drops the shared manager, so the next getInstance() opens the current user's file again
    // (tests; the program switches users with resetDatabase()). A manager taken before stays
    // usable by its holder, on the file it had.
    static void resetInstance();
    // Where the login mobile number comes from (the settings store); none by default.
    static void setLoginMobileSource(LoginMobileSource source);
    // Where the queue of the organisation file comes from (the organisation store, which opens
    // that file); none by default.
    using OrganizationQueueSource = std::function<std::shared_ptr<HVDatabaseQueue>()>;
    static void setOrganizationQueueSource(OrganizationQueueSource source);
    // The signed-in user's folder, created when missing; none when nobody is signed in or the
    // login is no mobile number (MobileNumber::isValid), so that no other name makes a folder.
    static std::optional<std::filesystem::path> currentUserFolder();

    // Opens the main file of the current user's folder.
    HVDatabaseManager();

    // Opens the current user's main file again, after a change of signed-in user. Data-access
    // objects taken before keep working on the previous file.
    void resetDatabase();
    std::shared_ptr<HVDatabaseQueue> innerDatabase() const;

    HVSettingsDatabase getSettingsDatabase() const { return HVSettingsDatabase(innerDatabase()); }

    // Stores of groups, members, group and personal messages, media libraries and conferences.
    HVMessageGroupDatabase getMessageGroupDatabase() const { return HVMessageGroupDatabase(innerDatabase()); }
    HVMsgGroupMemberDatabase getMsgGroupMemberDatabase() const { return HVMsgGroupMemberDatabase(innerDatabase()); }
    HVMsgGroupMessageDatabase getMsgGroupMessageDatabase() const { return HVMsgGroupMessageDatabase(innerDatabase()); }
    HVPersonalMessageDatabase getPersonalMessageDatabase() const { return HVPersonalMessageDatabase(innerDatabase()); }
    HVMediaLibraryDatabase getMediaLibraryDatabase() const { return HVMediaLibraryDatabase(innerDatabase()); }
    // Its own conferences are those created by the login mobile of the login-mobile source.
    HVAudioConferenceDatabase getAudioConferenceDatabase() const;
    // Contact, own card, activity, advertisement and system message stores.
    HVContacterDatabase getContacterDatabase() const { return HVContacterDatabase(innerDatabase()); }
    HVMyselfCardDatabase getMyselfCardDatabase() const { return HVMyselfCardDatabase(innerDatabase()); }
    HVActivityDatabase getActivityDatabase() const { return HVActivityDatabase(innerDatabase()); }
    HVAdInfoDatabase getAdInfoDatabase() const { return HVAdInfoDatabase(innerDatabase()); }
    HVSysMessageDatabase getSysMessageDatabase() const { return HVSysMessageDatabase(innerDatabase()); }
    // On the organisation file's queue; its home branch is that of the login mobile.
    HVOrganizationDatabase getOrganizationDatabase() const;

    // Runs the work in one transaction. A NamedException thrown by the work rolls it back and
    // goes no further; any other exception rolls it back and is thrown on. Answers true when the
    // transaction committed; false when it was rolled back or there is no database. Run inside
    // another one it joins it as a savepoint; when its work failed because the file cannot be
    // written, the NamedException is thrown on after the undo, so that the outermost one fails.
    bool inTransactionCatchException(const std::function<void()>& work);
    // The same, but a transaction that did not commit throws
    // NamedException("HVDatabaseManager exception").
    void inTransaction(const std::function<void()>& work);

private:
    static std::shared_ptr<HVDatabaseQueue> openCurrentUserFile();

    mutable std::mutex mutex_;
    std::shared_ptr<HVDatabaseQueue> innerDatabase_;
};

}  // namespace quenta
