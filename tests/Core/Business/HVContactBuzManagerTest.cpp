/*
 * Tests the contact manager as two layers that have to agree: the stored contacts and a cache
 * shared by all manager objects, which finds them by id, server id and mobile. Changes come in as
 * local inserts, updates and deletes or as batches of commands from the service, and are checked
 * in the store, in the cache, in the sync settings and in the number of update notifications.
 * Several tests write to the store directly with SQL, to tell cached values from stored ones or to
 * make a write fail. The remaining tests cover sorting, registered and added mobiles, the contact
 * displayed for a number or login name, and readers running beside batches.
 */
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HalvoCompare.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "tests/Core/Business/BusinessStoreFixture.h"
#include "tests/Core/Business/ScopedServices.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using SyncContactCommand = HVPTModelSyncContactCmd;

class HVContactBuzManagerTest : public test::BusinessStoreFixture {
protected:
    HVContactBuzManagerTest() {
        // The cache is static and outlives a test's manager, so it is emptied before and after
        // each test; otherwise contacts of one test would turn up in the next.
        HVContactBuzManager::resetCache();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++updates; },
                                          HVContactBuzManager::kContacterUpdate);
    }
    ~HVContactBuzManagerTest() override {
        HVContactBuzManager::resetCache();
    }

    // Gives distinct numbers of eleven digits, for example 13900000001 for 1. Distinct matters
    // because the cache is looked up by mobile.
    static std::string mobileOf(int64_t n) { return std::to_string(13900000000 + n); }

    // A contact whose local card holds one mobile way.
    static std::shared_ptr<HVModelContact> contact(const std::string& alias, const std::string& mobile) {
        auto result = std::make_shared<HVModelContact>();
        // Only the local card is filled. The tests read its alias back through name().
        result->setInActivedCard(HVModelContactCard::cardWithMobile(mobile, alias));
        return result;
    }

    // Stores `count` synchronised contacts "c<i>" with server ids 1000+i and mobiles; answers their ids.
    std::vector<int64_t> storeSynchronised(int count) {
        std::vector<int64_t> ids;
        HVBuzTransaction::run([&] {
            for (int i = 0; i < count; ++i) {
                auto stored = contact("c" + std::to_string(i), mobileOf(i));
                stored->setServerID(1000 + i);
                // The mark that contacts carry after a sync, as TheCommandTable checks; local
                // inserts get 0 and local updates 2.
                stored->setMark(-1);
                ids.push_back(*HVContacterDataManager().insertContact(*stored));
            }
        });
        // The inserts went through the data manager, past the cache, so the cache has to be
        // dropped for the next lookup to find them.
        HVContactBuzManager::resetCache();
        return ids;
    }

    static std::shared_ptr<SyncContactCommand> command(int32_t action, int64_t clientId, int64_t serverId,
                                            std::shared_ptr<HVModelContact> record) {
        // An id of 0 stands for "not given": a command with clientId 0 is matched by its server
        // id, and the other way round.
        auto result = std::make_shared<SyncContactCommand>();
        result->action = action;
        result->clientRecID = clientId;
        result->serverRecID = serverId;
        result->contact = std::move(record);
        return result;
    }

    static int64_t setting(const char* key) {
        // Text that does not start with a number reads as 0, so a key that was never set looks the
        // same as one reset to 0.
        return std::strtoll(HVSettings::getInstance()->getPrivateSettings(key).c_str(), nullptr, 10);
    }

    // Every stored contact is cached, found by id, server id and each mobile as it is stored.
    void expectCacheAgreesWithStore() {
        // A manager of its own, which shows that the cache does not belong to the object that made
        // the change.
        const HVContactBuzManager manager;
        const auto stored = HVContacterDataManager().getAllContact();
        const auto cached = manager.getAllContact();
        ASSERT_TRUE(cached);
        // Equal sizes catch cached contacts that the store no longer has; the loop below catches
        // the opposite, stored contacts missing from the cache.
        EXPECT_EQ(cached->size(), stored.size());
        for (const auto& contact : stored) {
            const auto byId = manager.findContactWithID(contact->contactID());
            ASSERT_TRUE(byId) << *contact->contactID();
            EXPECT_EQ(byId->name(), contact->name());
            EXPECT_EQ(byId->serverID(), contact->serverID());
            if (contact->serverID()) {
                // Compares pointers, not contents: each index has to lead to the same object, or a
                // change made through one lookup would be missed by another. Contacts without a
                // server id are left out, as there is nothing to look up.
                EXPECT_EQ(manager.findContactWithServerID(contact->serverID()), byId);
            }
            for (const auto& way : contact->inActivedCard()->contactWayList()) {
                // Holds only while no two stored contacts share a mobile, since a number leads to
                // one contact.
                EXPECT_EQ(manager.findContactWithMobile(way->value()), byId);
            }
        }
    }

    // Renames contact `id` in the store behind the manager's back.
    static void renameInStore(int64_t id, const std::string& alias) {
        executeOnStore("update contact_card set alias='" + alias + "' where contact_id=" + std::to_string(id));
    }

    // Keeps a value read by a reader thread from being optimised away.
    static void touch(const Text& value) { volatile size_t size = value ? value->size() : 0; (void)size; }

    HVContactBuzManager manager;
    int updates = 0;
};

TEST_F(HVContactBuzManagerTest, ABatchOf100ChangesPatchesTheCacheAnd101ReloadIt) {
    const auto ids = storeSynchronised(102);
    // The 102 contacts are c0 to c101, and the larger batch changes c0 to c100, so c101 is in
    // neither batch.
    const int64_t untouched = ids.back();
    for (const size_t batch : {size_t{100}, size_t{101}}) {
        // Changes the store alone. If the cached name of the untouched contact follows, the cache
        // was read again as a whole; if it stays "c101", only the batch was patched in.
        renameInStore(untouched, "behind " + std::to_string(batch));
        HVContactBuzManager::Commands commands;
        for (size_t i = 0; i < batch; ++i) {
            commands.push_back(command(2, ids[i], 1000 + static_cast<int64_t>(i),
                                       contact("new" + std::to_string(i), mobileOf(static_cast<int64_t>(i)))));
        }

        ASSERT_TRUE(manager.processSyncContactCmdArray(commands, false, 5));

        const auto seen = manager.findContactWithID(untouched)->name();
        // A patch reads only the changed contacts; a reload reads the untouched one too.
        EXPECT_EQ(seen, batch == 100 ? "c101" : "behind 101") << batch;
        EXPECT_EQ(manager.findContactWithID(ids[0])->name(), "new0");
        // Checked only after the reload: after the patch the cache still holds the old name of the
        // untouched contact, so the comparison would fail by design of this test.
        if (batch == 101) expectCacheAgreesWithStore();
    }
    // One notification for each batch, however many commands it holds.
    EXPECT_EQ(updates, 2);
}

TEST_F(HVContactBuzManagerTest, TheCommandTable) {
    const auto ids = storeSynchronised(4);
    // Starts from four contacts with server ids 1000 to 1003. Two are updated, 1002 and 1003 are
    // deleted and 2000 is added, which leaves three; the commands that name no contact, carry no
    // record or have an unknown action do not fail the batch.
    HVContactBuzManager::Commands commands{
        command(0, ids[0], 0, contact("by client id", mobileOf(0))),     // updates, not inserts
        command(0, 0, 1001, contact("by server id", mobileOf(1))),       // updates the contact of server id 1001
        command(1, 0, 1002, nullptr),                                    // deletes by server id
        command(1, ids[3], 0, nullptr),                                  // deletes by client id
        command(1, 0, 777, nullptr),                                     // names no contact: nothing
        command(3, 0, 2000, contact("new from the service", mobileOf(9))),  // inserts
        command(7, ids[0], 0, contact("ignored", mobileOf(0))),          // unknown action
        command(2, 0, 1500, nullptr),                                    // no record: nothing
    };

    ASSERT_TRUE(manager.processSyncContactCmdArray(commands, false, 42));

    const auto stored = HVContacterDataManager().getAllContact();
    std::vector<std::string> names;
    for (const auto& contact : stored) {
        names.push_back(contact->name().value_or("") + " " + std::to_string(contact->serverID().value_or(0)) + " " +
                        std::to_string(contact->mark().value_or(9)));
    }
    // The first command gave server id 0, yet the contact still has 1000: an id that is not given
    // does not overwrite the stored one.
    EXPECT_EQ(names, (std::vector<std::string>{"by client id 1000 -1", "by server id 1001 -1",
                                               "new from the service 2000 -1"}));
    EXPECT_EQ(stored[0]->contactID(), ids[0]);
    EXPECT_EQ(stored[1]->contactID(), ids[1]);
    // The largest server id counts only over commands without a client id.
    EXPECT_EQ(setting(HVContactBuzManager::kSyncContactServerIDKey), 2000);
    // The batch is not the last one, so the time it was given is kept as the begin time of a run
    // still under way.
    EXPECT_EQ(setting(HVContactBuzManager::kSyncBeginTimeKey), 42);
    expectCacheAgreesWithStore();
}

TEST_F(HVContactBuzManagerTest, TheLastBatchEndsTheRunAndClearsTheCursor) {
    // Puts the settings in the state an earlier, unfinished batch would have left, so that the
    // zeros below show a real reset.
    HVSettings::getInstance()->setPrivateSettings(HVContactBuzManager::kSyncContactServerIDKey, 3000);
    HVSettings::getInstance()->setPrivateSettings(HVContactBuzManager::kSyncBeginTimeKey, 42);
    ASSERT_TRUE(HVSettings::getInstance()->isFirstLogin());

    ASSERT_TRUE(manager.processSyncContactCmdArray({command(0, 0, 5000, contact("x", mobileOf(1)))}, true, 42));

    // Not 5000, the server id of the command in this batch: with the last batch the run is over
    // and no position is kept. The time 42 moves from the begin time to the time of the last sync.
    EXPECT_EQ(setting(HVContactBuzManager::kSyncContactServerIDKey), 0);
    EXPECT_EQ(setting(HVContactBuzManager::kSyncBeginTimeKey), 0);
    EXPECT_EQ(setting(HVContactBuzManager::kSyncContactTimeKey), 42);
    EXPECT_FALSE(HVSettings::getInstance()->isFirstLogin());
}

TEST_F(HVContactBuzManagerTest, AnUnknownClientIdWithAKnownServerIdUpdatesTheStoredContactWithoutOrphanCards) {
    const auto ids = storeSynchronised(1);

    // Client id 999999 matches no contact, so the command has to fall back on server id 1000 and
    // update that contact instead of inserting a second one.
    ASSERT_TRUE(manager.processSyncContactCmdArray({command(2, 999999, 1000, contact("renamed", mobileOf(0)))}, false, 1));

    const auto stored = HVContacterDataManager().getAllContact();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->contactID(), ids[0]);
    EXPECT_EQ(stored[0]->name(), "renamed");
    // Cards are stored under their contact's id, so a card written with the id from the command
    // would belong to no contact.
    EXPECT_EQ(HVDatabaseManager::getInstance()->getContacterDatabase().findAllContactCard().objectForKey(999999), nullptr);
    expectCacheAgreesWithStore();
}

TEST_F(HVContactBuzManagerTest, AFailedBatchChangesNeitherStoreCacheNorCursorAndAnnouncesNothing) {
    const auto ids = storeSynchronised(2);
    HVSettings::getInstance()->setPrivateSettings(HVContactBuzManager::kSyncContactServerIDKey, 7);
    // Refuses just the card with alias "boom", which lets the first command of the batch be valid
    // while the second one fails.
    executeOnStore("create trigger refuse before insert on contact_card when new.alias='boom' "
                   "begin select raise(abort, 'refused'); end");

    EXPECT_FALSE(manager.processSyncContactCmdArray(
        {command(2, ids[0], 1000, contact("changed", mobileOf(0))), command(0, 0, 3000, contact("boom", mobileOf(5)))},
        false, 99));

    EXPECT_EQ(HVContacterDataManager().getContactByContactId(ids[0])->name(), "c0");
    // The cache may be changed only once the whole batch is committed; patched command by command,
    // it would show "changed" here although the store has gone back to "c0".
    EXPECT_EQ(manager.findContactWithID(ids[0])->name(), "c0");
    // Neither 3000 nor the time 99 may be kept, or the next sync would carry on from a batch that
    // was never stored.
    EXPECT_EQ(setting(HVContactBuzManager::kSyncContactServerIDKey), 7);
    EXPECT_EQ(setting(HVContactBuzManager::kSyncBeginTimeKey), 0);
    EXPECT_EQ(updates, 0);
}

TEST_F(HVContactBuzManagerTest, InsertUpdateAndDeleteReachTheCacheOnlyAfterTheirCommit) {
    auto added = contact("Zed", mobileOf(1));
    const Number id = manager.insertContact(added);
    ASSERT_TRUE(id);
    // The cache holds the very object that was passed in, so the later edits of added act on the
    // cached contact too.
    EXPECT_EQ(manager.findContactWithMobile(mobileOf(1)), added);
    // A local insert is stored with mark 0 and the update below turns it into 2, unlike the -1 of
    // synchronised contacts.
    EXPECT_EQ(HVContacterDataManager().getContactByContactId(id)->mark(), 0);

    added->inActivedCard()->setAlias("Amy");
    ASSERT_TRUE(manager.updateContact(added));
    EXPECT_EQ(HVContacterDataManager().getContactByContactId(id)->mark(), 2);
    EXPECT_EQ(manager.findContactWithID(id)->name(), "Amy");

    ASSERT_TRUE(manager.deleteContactWithID(id));
    EXPECT_FALSE(manager.findContactWithID(id));
    // Reads the raw list to show that the row itself is gone and not just hidden from the lookups.
    EXPECT_EQ(HVDatabaseManager::getInstance()->getContacterDatabase().loadRawContactList().size(), 0u);
    EXPECT_EQ(updates, 3);

    EXPECT_FALSE(manager.insertContact(std::make_shared<HVModelContact>()));  // no way: nothing stored
    // The refused insert still sends a notification, whereas the refused update below sends none;
    // the count therefore stays at 4 to the end.
    EXPECT_EQ(updates, 4);

    // A new contact saved from the form without any way is not stored, and says so.
    auto wayless = contact("Nobody", mobileOf(2));
    wayless->inActivedCard()->setContactWayList({});
    EXPECT_FALSE(manager.updateContact(wayless));
    EXPECT_EQ(HVDatabaseManager::getInstance()->getContacterDatabase().loadRawContactList().size(), 0u);
    EXPECT_EQ(updates, 4);
}

TEST_F(HVContactBuzManagerTest, TheListIsSortedByNameWithNumbersByValue) {
    for (const auto& [name, n] : std::vector<std::pair<std::string, int>>{
             {"item 10", 1}, {"Item 9", 2}, {"apple", 3}, {"张三", 4}, {"Banana", 5}}) {
        manager.insertContact(contact(name, mobileOf(n)));
    }
    std::vector<std::string> names;
    for (const auto& contact : *manager.getAllContact()) names.push_back(contact->name().value_or(""));

    // Case aside and numbers by value; the Chinese name where the locale's order puts it.
    std::vector<std::string> latin = names;
    // The position of the Chinese name depends on the locale, so it is taken out before the fixed
    // order is compared. Compared digit by digit, "item 10" would come before "Item 9", as 1 sorts
    // before 9.
    std::erase(latin, "张三");
    EXPECT_EQ(latin, (std::vector<std::string>{"apple", "Banana", "Item 9", "item 10"}));
    // Checks the full list, Chinese name included, with the locale's own comparison. The names all
    // differ, so each has to be strictly smaller than the next.
    for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(HalvoCompare::localizedStandardCompare(names[i - 1], names[i]), 0);
}

TEST_F(HVContactBuzManagerTest, RegisteredMobilesAreMarkedInStoreAndCacheAndTheTimeKeptOnlyWithNumbers) {
    const auto ids = storeSynchronised(2);

    // With no numbers the call succeeds but neither stores the time nor sends a notification.
    EXPECT_TRUE(manager.updateContactWayRegTagWithMobileArray({}, 77));
    EXPECT_EQ(setting(HVContactBuzManager::kQueryMobileTimeKey), 0);
    EXPECT_EQ(updates, 0);

    // The first number belongs to ids[1]. The second belongs to no contact and is passed over
    // without failing the call.
    EXPECT_TRUE(manager.updateContactWayRegTagWithMobileArray({mobileOf(1), "10000000000"}, 77));

    EXPECT_EQ(setting(HVContactBuzManager::kQueryMobileTimeKey), 77);
    EXPECT_TRUE(manager.findContactWithID(ids[1])->isRegister());
    EXPECT_FALSE(manager.findContactWithID(ids[0])->isRegister());
    EXPECT_TRUE(HVContacterDataManager().getContactByContactId(ids[1])->isRegister());
    EXPECT_EQ(updates, 1);
}

TEST_F(HVContactBuzManagerTest, AddedMobilesAreTheLocalNumbersOfContactsChangedSinceTheTime) {
    auto older = contact("a", mobileOf(1));
    auto newer = contact("b", mobileOf(2));
    newer->inActivedCard()->contactWayList().push_back(HVModelContactWay::initWithType(1));  // a mobile way without value
    manager.insertContact(older);
    manager.insertContact(newer);
    // Sets known update times in place of those from the inserts. The cache was filled before
    // this, so it has to be reset below for the new times to be seen.
    executeOnStore("update contact set update_time=100 where id=" + std::to_string(*older->contactID()));
    executeOnStore("update contact set update_time=300 where id=" + std::to_string(*newer->contactID()));
    HVContactBuzManager::resetCache();

    // Without a time all contacts count, and the mobile way without a value adds no entry.
    EXPECT_EQ(manager.getAddedContactMobiles(std::nullopt), (std::vector<std::string>{mobileOf(1), mobileOf(2)}));
    // The limit is inclusive: the contact changed at exactly 300 is found with 300 and no longer
    // with 301.
    EXPECT_EQ(manager.getAddedContactMobiles(300), (std::vector<std::string>{mobileOf(2)}));
    EXPECT_TRUE(manager.getAddedContactMobiles(301).empty());
}

// A directory that knows one member and one administrator, and records what it is asked.
class KnownPeopleDirectory : public DirectoryServices {
public:
    std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByMobile(const std::string& mobile) override {
        // Noted before the answer is decided, so that lookups without a result are recorded as
        // well.
        asked.push_back("member " + mobile);
        if (mobile != "13900000001") return nullptr;
        auto member = std::make_shared<HVModelOrganizationMember>();
        member->setName(std::string("Org Ann"));
        member->setPhotoResId(std::string("res1"));
        member->setSign(std::string("hello"));
        return member;
    }
    std::shared_ptr<HVModelOrgAdmin> getOrgAdminByLoginName(const std::string& name) override {
        asked.push_back("admin " + name);
        if (name != "boss") return nullptr;
        auto admin = std::make_shared<HVModelOrgAdmin>();
        admin->name = "The Boss";
        admin->loginName = "boss";
        return admin;
    }
    void queryOrgEntityByOrgLoginName(const std::vector<std::string>& names) override {
        // Keeps the first name of a call only, and at(0) throws if the list is empty; the test
        // expects each unknown name in a call of its own.
        std::lock_guard lock(queriedMutex);
        queried.push_back(names.at(0));
    }

    std::vector<std::string> asked;
    std::mutex queriedMutex;  // asked from the background queue
    std::vector<std::string> queried;
};

TEST_F(HVContactBuzManagerTest, TheDisplayContactOfANumberOrLoginName) {
    const auto directory = std::make_shared<KnownPeopleDirectory>();
    const test::ScopedServices<DirectoryServices> directoryInPlace(directory);

    struct Case {
        std::string text, alias, sign;
    } cases[] = {
        {"13900000001", "Org Ann", "hello"},
        {"13900000002", "13900000002", ""},
        {"+8613900000003", "+8613900000003", ""},
        {"8613900000004", "8613900000004", ""},
        {"boss", "The Boss", "boss"},
        {"stranger", "stranger", ""},
    };
    // A person found supplies alias and sign, otherwise the text itself becomes the alias. With
    // its plus sign the number starting with 86 is looked up as a member, without it as a login
    // name.
    for (const auto& [text, alias, sign] : cases) {
        const auto shown = HVContactBuzManager::getContactByMobile(text);
        EXPECT_EQ(shown->inActivedCard()->alias(), alias) << text;
        EXPECT_EQ(shown->inActivedCard()->sign().value_or(""), sign) << text;
    }
    EXPECT_EQ(directory->asked, (std::vector<std::string>{"member 13900000001", "member 13900000002", "member +8613900000003",
                                               "admin 8613900000004", "admin boss", "admin stranger"}));
    // Without a number the answer is still a contact object, but one that has no local card.
    EXPECT_FALSE(HVContactBuzManager::getContactByMobile(std::nullopt)->inActivedCard());

    // Offline, the unknown login names are asked about two seconds later.
    advance(1900ms);
    // Lets the background queue finish first, so that the empty list below means "not due yet" and
    // not "not run yet". The two steps, 1900ms and 100ms, add up to the two seconds.
    settleBackgroundWork();
    EXPECT_TRUE(directory->queried.empty());
    advance(100ms);
    settleBackgroundWork();
    std::lock_guard lock(directory->queriedMutex);
    // The order in which the queries arrive is not part of the check. "boss" is absent because it
    // was found, and the unknown numbers looked up as members are not queried either.
    std::sort(directory->queried.begin(), directory->queried.end());
    EXPECT_EQ(directory->queried, (std::vector<std::string>{"8613900000004", "stranger"}));
}

TEST_F(HVContactBuzManagerTest, ReadersNeverSeeAContactMissingWhileBatchesPatchOrReloadTheCache) {
    const auto ids = storeSynchronised(50);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 8; ++r) {
        // Takes r by value, because the loop variable changes while the thread is already running.
        readers.emplace_back([&, r] {
            while (!stop) {
                const auto all = manager.getAllContact();
                // The batches only update the 50 stored contacts, so a list of any other size
                // would be a state halfway through a change.
                if (!all || all->size() != 50) ++torn;
                for (const auto& contact : *all) touch(contact->name());
                manager.findContactWithMobile(mobileOf(r));
                manager.findContactWithServerID(1000 + r);
            }
        });
    }
    for (int round = 0; round < 10; ++round) {
        HVContactBuzManager::Commands commands;
        const size_t count = round % 2 ? 101 : 20;  // reloads and patches
        for (size_t i = 0; i < std::min<size_t>(count, ids.size()); ++i) {
            commands.push_back(command(2, ids[i], 1000 + static_cast<int64_t>(i),
                                       contact("r" + std::to_string(round), mobileOf(static_cast<int64_t>(i)))));
        }
        ASSERT_TRUE(manager.processSyncContactCmdArray(commands, false, 1));
    }
    // The readers use locals of this test by reference, so they are stopped and joined before it
    // ends; torn is read only after that.
    stop = true;
    for (auto& reader : readers) reader.join();

    EXPECT_EQ(torn, 0);
    expectCacheAgreesWithStore();
}

}  // namespace
}  // namespace quenta
