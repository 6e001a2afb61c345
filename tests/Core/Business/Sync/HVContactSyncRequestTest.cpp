/*
 * Runs the contact synchronisation end to end: persons in an in-memory phone book are imported,
 * checked for registration, uploaded in batches and matched with what a local service sends back.
 * The fixture wires the phone book, the toasts and the service's contact desk to the process-wide
 * managers and undoes this afterwards. Tests sign in first or arrange a start-up run, let a run
 * end, and then compare three places: the frames the service received, the contacts in the
 * database and the private settings that hold the run's cursor and times. Runs go on in the
 * background, so results are read after a wait.
 */
#include <gtest/gtest.h>

#include "Core/Business/AddressBookModel.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/Sync/HVContactSyncRequest.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "Platform/AddressBook/InMemoryAddressBook.h"
#include "tests/Core/Network/Session/SessionFixture.h"
#include "tools/local-service/ContactDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// The contact synchronisation of the signed-in user against the local service's contact desk,
// with the phone book kept in memory.
class HVContactSyncRequestTest : public test::SessionFixture {
protected:
    // The members declared at the end of the class are initialised before this body runs, so
    // `toasts` and `book` can be handed out here. The phone-book source and the observer capture
    // `this` and are therefore taken back in the destructor.
    HVContactSyncRequestTest() {
        HVServiceInit::install();
        HVServiceSyncManager::install();
        HVDatabaseManager::resetInstance();
        HVMessageGroupBuzManager::resetCache();
        HVContactBuzManager::resetCache();  // a test before may have left the contacts of its own file
        ToastPresenter::install(toasts);
        AddressBookModel::setAddressBookSource([this] { return book; });
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++syncBegins; }, HVServiceInit::kSyncBegin);
    }
    // Runs while the members and the base fixture still exist. The observer goes first, then the
    // connection and the synchronisation manager; background work is settled before the services,
    // the phone-book source and the toast presenter it may still use are taken away.
    ~HVContactSyncRequestTest() override {
        HVNotificationCenter::removeObserver(this);
        SessionMaintainer::getInstance()->disConnect();
        HVServiceSyncManager::resetInstance();
        settleBackgroundWork();
        HVServiceInit::resetInstance();
        AddressBookModel::setAddressBookSource(nullptr);
        ToastPresenter::install(nullptr);
        HVContactBuzManager::resetCache();
        HVSettings::setPrivateSettingsStorage(nullptr);
        HVDatabaseManager::setLoginMobileSource({});
    }

    // Gives a different 11-digit number for each small n, for example 7 gives 13800000007.
    static std::string mobileOf(int n) { return std::to_string(13800000000LL + n); }

    // `count` persons of the phone book, each with one mobile number.
    void fillBook(int count) {
        // Person i gets record id i + 1 and the number mobileOf(i), so ids start at 1. A second
        // call on the same book would repeat the ids.
        for (int i = 0; i < count; ++i) {
            AddressBookPerson person;
            person.recordId = i + 1;
            person.firstName = "p" + std::to_string(i);
            person.phones = {{AddressBookLabels::kMobile, mobileOf(i), {}}};
            book->addPerson(person);
        }
    }

    static void setSetting(const char* key, int64_t value) { HVSettings::getInstance()->setPrivateSettings(key, value); }
    // Private settings come back as text. Text without a leading number reads as 0, so an expected
    // 0 does not tell a stored zero from a missing value.
    static int64_t setting(const char* key) {
        return std::strtoll(HVSettings::getInstance()->getPrivateSettings(key).c_str(), nullptr, 10);
    }

    // Starts a synchronisation and runs until it has ended.
    void synchronise() {
        // The queue is drained before the wait because, in a second call, contactSyncRequest() may
        // still be the ended request of the run before, which would satisfy the condition at once.
        // The null check covers the time before a first request exists, and the final settling
        // lets work started by the run finish before a test reads the database.
        const auto manager = HVServiceSyncManager::getInstance();
        manager->syncContactReq();
        manager->waitForSyncQueue();
        waitFor([&] { return manager->contactSyncRequest() && !manager->contactSyncRequest()->isRequesting(); },
                "the contact synchronisation");
        settleBackgroundWork();
    }

    // The bodies of the requests of the command the service received, in order.
    std::vector<nlohmann::json> requestsOf(uint32_t command) const {
        std::vector<nlohmann::json> bodies;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
        }
        return bodies;
    }

    // Reads through the data manager and not through the contact list of HVContactBuzManager,
    // which has a cache of its own.
    std::vector<std::shared_ptr<HVModelContact>> stored() const { return HVContacterDataManager().getAllContact(); }

    std::shared_ptr<InMemoryAddressBook> book = std::make_shared<InMemoryAddressBook>();
    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    // Built on the service and desk of the base fixture, which outlive it because base members are
    // destroyed after those of this class.
    service::ContactDesk contacts{service, desk};
    std::atomic<int> syncBegins{0};
};

TEST_F(HVContactSyncRequestTest, TwelveHundredContactsGoUpInBatchesOf500AndComeBackWithServerIdsAndMarks) {
    signIn();
    // With this setting at 1 a run uploads the contacts without asking first which numbers are
    // registered.
    setSetting(HVContactSyncRequest::kSyncIsAllKey, 1);
    fillBook(1200);
    contacts.addRegisteredMobile(mobileOf(7));

    synchronise();

    std::vector<size_t> uploaded;
    for (const auto& body : requestsOf(4101)) uploaded.push_back(body.at("synchContactCmds").size());
    // 1200 contacts at 500 a batch make two full batches and a rest of 200.
    EXPECT_EQ(uploaded, (std::vector<size_t>{500, 500, 200}));
    EXPECT_TRUE(requestsOf(2108).empty());  // the service asked for everything: no registration check
    const auto all = stored();
    ASSERT_EQ(all.size(), 1200u);
    // A set drops repeats, so its size of 1200 below shows that no two contacts share a server id.
    std::set<int64_t> serverIds;
    for (const auto& contact : all) {
        // A mark of -1 stands for a contact that has been synchronised; one still to be sent has
        // 0.
        EXPECT_EQ(contact->mark(), -1);
        ASSERT_TRUE(contact->serverID());
        serverIds.insert(*contact->serverID());
        // Compares in both directions: the contact with mobileOf(7) must be registered and the
        // other 1199 must not be.
        EXPECT_EQ(contact->isRegister(), contact->inActivedCard()->value() == mobileOf(7));
    }
    EXPECT_EQ(serverIds.size(), 1200u);
    EXPECT_EQ(contacts.contactsOf(kMobile).size(), 1200u);
    // A finished run sets its begin time back to 0 and records the time of the synchronisation. A
    // begin time other than 0 would make the next run resume.
    EXPECT_EQ(setting(HVContactBuzManager::kSyncBeginTimeKey), 0);
    EXPECT_NE(setting(HVContactBuzManager::kSyncContactTimeKey), 0);
    EXPECT_EQ(HVContactBuzManager().getAllContact()->size(), 1200u);
    EXPECT_TRUE(toasts->toasts().empty());
}

TEST_F(HVContactSyncRequestTest, WithoutSyncIsAllOnlyRegisteredNumbersAreCheckedInAndUploaded) {
    signIn();
    fillBook(3);
    contacts.addRegisteredMobile(mobileOf(1));

    synchronise();

    const auto checks = requestsOf(2108);
    ASSERT_EQ(checks.size(), 1u);
    // One check carries the numbers of the whole book in book order, though a single one of them
    // is registered and goes up afterwards.
    EXPECT_EQ(checks[0].at("addMobiles"), nlohmann::json({mobileOf(0), mobileOf(1), mobileOf(2)}));
    const auto syncs = requestsOf(4101);
    ASSERT_EQ(syncs.size(), 1u);
    ASSERT_EQ(syncs[0].at("synchContactCmds").size(), 1u);
    EXPECT_EQ(contacts.contactsOf(kMobile).size(), 1u);
    EXPECT_NE(setting(HVContactBuzManager::kQueryMobileTimeKey), 0);
    int synchronised = 0;
    // Adds 1 for a contact marked as synchronised. The two unregistered persons are stored as well
    // but do not carry that mark.
    for (const auto& contact : stored()) synchronised += contact->mark() == -1;
    EXPECT_EQ(synchronised, 1);

    // Nothing new since: the next run uploads nothing.
    synchronise();
    // The second run still sends its 4101 request, with an empty list, so the total rises from 1
    // to 2.
    EXPECT_EQ(requestsOf(4101).size(), 2u);
    EXPECT_TRUE(requestsOf(4101)[1].at("synchContactCmds").empty());
}

TEST_F(HVContactSyncRequestTest, TwoStartsWhileOneRunsMakeOneRun) {
    signIn();
    setSetting(HVContactSyncRequest::kSyncIsAllKey, 1);
    fillBook(2);
    const auto manager = HVServiceSyncManager::getInstance();

    manager->syncContactReq();
    manager->waitForSyncQueue();
    // Holding the request itself lets the pointer comparison below show that the later starts
    // created no other one, and keeps it alive for the wait.
    const auto first = manager->contactSyncRequest();
    manager->syncContactReq();
    manager->syncContactReq();
    manager->waitForSyncQueue();
    EXPECT_EQ(manager->contactSyncRequest(), first);
    waitFor([&] { return !first->isRequesting(); }, "the run");
    settleBackgroundWork();

    // Two contacts fit into one batch of 500, so a second 4101 request could only come from a
    // second run.
    EXPECT_EQ(requestsOf(4101).size(), 1u);
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(HVContactSyncRequestTest, AnUnfinishedRunResumesFromItsCursorAndThenRunsOneFreshPass) {
    signIn();
    setSetting(HVContactSyncRequest::kSyncIsAllKey, 1);
    const int64_t early = contacts.addContact(kMobile, {{"activeCard", {{"name", "early"}, {"contactWays", {{{"type", 1}, {"value", mobileOf(50)}}}}}}});
    const int64_t late = contacts.addContact(kMobile, {{"activeCard", {{"name", "late"}, {"contactWays", {{{"type", 1}, {"value", mobileOf(51)}}}}}}});
    // The unfinished run had started at the service's time 2 and received everything up to `early`.
    setSetting(HVContactBuzManager::kSyncBeginTimeKey, 2);
    // Together with the begin time this is the cursor of the broken-off run. Both values are
    // expected back in the first request of the resumed run.
    setSetting(HVContactBuzManager::kSyncContactServerIDKey, early);

    synchronise();

    const auto syncs = requestsOf(4101);
    // The first request belongs to the resumed run and the second to the fresh pass. In the second
    // the cursor fields are absent, not sent as zero.
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(syncs[0].at("synchBeginTime"), 2);
    EXPECT_EQ(syncs[0].at("maxServerRecId"), early);
    EXPECT_FALSE(syncs[1].contains("synchBeginTime"));  // the fresh pass starts anew
    EXPECT_FALSE(syncs[1].contains("maxServerRecId"));
    std::set<int64_t> serverIds;
    // A contact without a server id would show up as 0 and fail the comparison.
    for (const auto& contact : stored()) serverIds.insert(contact->serverID().value_or(0));
    EXPECT_EQ(serverIds, (std::set<int64_t>{late}));  // `early` was the unfinished run's to store
    EXPECT_EQ(setting(HVContactBuzManager::kSyncBeginTimeKey), 0);
}

TEST_F(HVContactSyncRequestTest, ARefusalEndsTheRunWithTheServicesTextAndKeepsTheCursor) {
    signIn();
    setSetting(HVContactSyncRequest::kSyncIsAllKey, 1);
    // A recognisable cursor value: it must still be 9 after the refusal, so that a later run can
    // go on from the same place.
    setSetting(HVContactBuzManager::kSyncContactServerIDKey, 9);
    fillBook(1);
    // The scripted answer takes the contact desk's place for this command and refuses the batch
    // with state code 5.
    service.on(4101, service::Script::answerState(5, "稍后再试"));

    synchronise();

    EXPECT_EQ(toasts->toasts().size(), 1u);
    EXPECT_EQ(toasts->toasts().at(0).text, "稍后再试");
    // The request stays reachable after its run has ended and keeps the service's state code.
    EXPECT_EQ(HVServiceSyncManager::getInstance()->contactSyncRequest()->stateCode(), 5);
    EXPECT_EQ(setting(HVContactBuzManager::kSyncContactServerIDKey), 9);
    EXPECT_EQ(stored().at(0)->mark(), 0);  // still to be sent
}

TEST_F(HVContactSyncRequestTest, AnswersWithUnknownIdsDuplicatesAndWrongTypesLoseNothingStored) {
    signIn();
    setSetting(HVContactSyncRequest::kSyncIsAllKey, 1);
    fillBook(1);
    auto way = [](const std::string& value) { return nlohmann::json{{"type", 1}, {"value", value}}; };
    const nlohmann::json card = {{"name", "from service"}, {"contactWays", {way(mobileOf(70))}}};
    // Mixes usable and unusable commands in one answer: an unknown client id, the same server id
    // twice, fields of the wrong type, a server id the client does not hold, and a bare number in
    // place of an object. A command that cannot be applied must not stop the others or the run.
    service.on(4101, service::Script::answer(nlohmann::json{
                         {"stateCode", 0},
                         {"serverSynchTime", 77},
                         {"synchContactCmds",
                          {{{"action", 2}, {"clientRecId", 424242}, {"serverRecId", 0}, {"contact", {{"activeCard", card}}}},
                           {{"action", 0}, {"serverRecId", 900}, {"contact", {{"activeCard", card}}}},
                           {{"action", 0}, {"serverRecId", 900}, {"contact", {{"activeCard", card}}}},
                           {{"action", "add"}, {"serverRecId", "x"}, {"contact", "not an object"}},
                           {{"action", 1}, {"serverRecId", 123456}},
                           17}}}));

    synchronise();

    const auto all = stored();
    // A multiset keeps repeats, so storing server id 900 twice would show as an extra entry.
    std::multiset<std::string> seen;
    for (const auto& contact : all) {
        // A contact that came from the service has its ways on the activated card. One known just
        // from the phone book has none there, so its name is read from the local card; this is how
        // "p0" gets into the list.
        const auto& card = contact->activedCard()->contactWayList().empty() ? contact->inActivedCard() : contact->activedCard();
        seen.insert(card->alias().value_or("") + "/" + std::to_string(contact->serverID().value_or(0)));
    }
    // The unknown client id is stored as a new contact; the second command of server id 900
    // updates the first; the command of wrong types and the deletion of an unknown id change nothing.
    EXPECT_EQ(seen, (std::multiset<std::string>{"p0/0", "from service/0", "from service/900"}));
    // The service's time is recorded in spite of the unusable commands, which shows that the run
    // came to its normal end.
    EXPECT_EQ(setting(HVContactBuzManager::kSyncContactTimeKey), 77);
    EXPECT_TRUE(toasts->toasts().empty());
}

TEST_F(HVContactSyncRequestTest, ThePushesOfTheServiceStartARunAndSetTheFullSynchronisation) {
    signIn();
    fillBook(1);
    contacts.addRegisteredMobile(mobileOf(0));
    // Waits for the run a push starts to have sent its batch and ended.
    auto runAfter = [&](const std::function<void()>& push, const char* what) {
        // Counted before the push: the request of an earlier run is already at rest, so a further
        // 4101 request is what shows that the push has started a new run.
        const size_t before = requestsOf(4101).size();
        push();
        waitFor([&] {
            const auto request = HVServiceSyncManager::getInstance()->contactSyncRequest();
            return requestsOf(4101).size() > before && request && !request->isRequesting();
        }, what);
        settleBackgroundWork();
    };

    runAfter([&] { contacts.orderBatchSync(1); }, "the run ordered by 4201");
    // The full synchronisation is not set yet, so this run checks the registration first. That one
    // check remains the total after the next push.
    EXPECT_EQ(requestsOf(2108).size(), 1u);
    EXPECT_EQ(stored().at(0)->mark(), -1);

    runAfter([&] { contacts.setContactSyncFlag(); }, "the run ordered by 2205");
    EXPECT_EQ(setting(HVContactSyncRequest::kSyncIsAllKey), 1);
    EXPECT_EQ(requestsOf(2108).size(), 1u);  // a full synchronisation checks no number

    AddressBookPerson added;
    added.recordId = 9;
    added.phones = {{AddressBookLabels::kMobile, mobileOf(9), {}}};
    book->addPerson(added);
    runAfter([&] { contacts.notifyRegisterStatus({mobileOf(9)}, {}); }, "the run after 2204");
    // The first person already carries the mark -1 from the run before, so the batch holds just
    // the person added since.
    EXPECT_EQ(requestsOf(4101).back().at("synchContactCmds").size(), 1u);  // the new person
    EXPECT_EQ(stored().size(), 2u);
}

// A contact the service keeps for the user (added on another device) reaches the contact list
// after the sign-in, named by its card, with no contact step of the client's own start-up: the
// service orders the synchronisation and sends its card with a server id.
TEST_F(HVContactSyncRequestTest, AContactKeptOnTheServiceArrivesNamedAfterTheSignIn) {
    contacts.addContact(kMobile, {{"activeCard", {{"name", "Lin"}, {"contactWays", {{{"type", 1}, {"value", mobileOf(1)}}}}}}});
    // Lets the sign-in start the start-up synchronisation. The test itself starts no contact run
    // and waits for the contact to appear.
    HVServiceInit::getInstance()->setCanSync(true);
    signIn();
    waitFor([&] { return stored().size() == 1; }, "the contact");
    settleBackgroundWork();
    const auto lin = stored().at(0);
    EXPECT_EQ(lin->name(), "Lin");
    EXPECT_EQ(lin->getContactWays().at(0)->value(), mobileOf(1));

    // Once sent, a later sign-in is not ordered again.
    const size_t syncs = requestsOf(4101).size();
    SessionMaintainer::getInstance()->disConnect();
    signIn();
    // That no 4101 request follows cannot be waited for. The second 4104 request shows instead
    // that the new start-up has got this far, and the settling after it gives a wrongly ordered
    // run time to show.
    waitFor([&] { return requestsOf(4104).size() == 2; }, "the second start-up's own-card step");
    settleBackgroundWork();
    EXPECT_EQ(requestsOf(4101).size(), syncs);
}

TEST_F(HVContactSyncRequestTest, ACardQueryIsAnnouncedWithTheServicesAnswerOr404) {
    std::vector<std::string> announced;
    HVNotificationCenter::addObserver(this, [&](const Notification& n) {
        const auto& info = n.userInfo();
        // any_cast needs exactly the type that was posted, int64_t and std::string here, and
        // throws on another. The card is optional and is looked for separately below.
        std::string line = std::to_string(std::any_cast<int64_t>(info.at("stateCode"))) + " " +
                           std::any_cast<std::string>(info.at("stateDesc"));
        if (info.count("card")) line += " " + std::any_cast<std::shared_ptr<HVModelContactCard>>(info.at("card"))->alias().value_or("");
        announced.push_back(line);
    }, HVServiceSyncManager::kCardQuery);
    signIn();
    const auto manager = HVServiceSyncManager::getInstance();

    service.on(2109, service::Script::answer(nlohmann::json{{"stateCode", 0}, {"stateDesc", ""}, {"card", {{"name", "Ann"}}}}));
    manager->queryCard("13900000001");
    // Each answer is awaited before the script for 2109 is replaced or the connection closed, so
    // that a query meets the answer meant for it and the order of the announcements is fixed.
    waitFor([&] { return announced.size() == 1; }, "the card");
    service.on(2109, service::Script::answerState(4, "无此用户"));
    manager->queryCard("13900000002");
    waitFor([&] { return announced.size() == 2; }, "the refusal");
    SessionMaintainer::getInstance()->disConnect();
    manager->queryCard("13900000003");
    waitFor([&] { return announced.size() == 3; }, "the transport failure");

    // The first line has two spaces because the description is empty: "0", a space, nothing, then
    // " Ann". The 404 is the client's own code for a query that got no answer over the closed
    // connection.
    EXPECT_EQ(announced, (std::vector<std::string>{"0  Ann", "4 无此用户", "404 网络异常，请稍后再试！"}));
    EXPECT_EQ(requestsOf(2109).at(0).at("mobile"), "13900000001");
}

TEST_F(HVContactSyncRequestTest, TheStartUpSynchronisationLeavesContactsToTheScreensAndAPassFollowsItsOrder) {
    std::atomic<int> contactUpdates{0};
    HVNotificationCenter::addObserver(this, [&](const Notification&) { ++contactUpdates; }, HVContactBuzManager::kContacterUpdate);
    fillBook(2);
    contacts.addRegisteredMobile(mobileOf(0));
    HVServiceInit::getInstance()->setCanSync(true);
    signIn();
    waitFor([&] { return requestsOf(4106).size() == 1; }, "the start-up synchronisation");
    settleBackgroundWork();
    EXPECT_EQ(syncBegins, 1);
    // The book holds a registered number, so a contact step in the start-up would have left a
    // check or a batch here.
    EXPECT_TRUE(requestsOf(2108).empty());
    EXPECT_TRUE(requestsOf(4101).empty());
    EXPECT_EQ(requestsOf(4104).size(), 1u) << "the own card's step of the start-up";

    synchronise();  // as the contact list starts it

    // After the start-up's group synchronisation: the check, then the batch.
    std::vector<uint32_t> order;
    // Keeps the three commands whose order matters and drops heartbeats and the other start-up
    // requests.
    for (const auto& frame : service.receivedFrames()) {
        const uint32_t command = frame.packet.command;
        if (!frame.heartBeat && (command == 4106 || command == 2108 || command == 4101)) order.push_back(command);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{4106, 2108, 4101}));
    // The contact run does not announce a beginning; the one counted is that of the start-up
    // synchronisation.
    EXPECT_EQ(syncBegins, 1);
    // Announced once by the import, once by the registration marks and once by the batch.
    EXPECT_EQ(contactUpdates, 3);
}

}  // namespace
}  // namespace quenta
