/*
 * Coordinates contact synchronisation through one shared manager. Runs are created and started on
 * syncQueue_, while mutex_ guards the current request, the sign-in flag and the run waiting for a
 * connection. A run that loses its connection hands itself to startAgainAfterSignIn and is queued
 * again by signedIn. The address-book import is called by the run itself, and queryCard stands
 * apart, reporting its outcome as a notification. install makes all this reachable to other code
 * as ContactServices.
 */
#include "Core/Business/Sync/HVServiceSyncManager.h"

#include <algorithm>
#include <future>
#include <sstream>

#include "Core/Business/AddBookUtils.h"
#include "Core/Business/AddressBookModel.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/RequestSending.h"
#include "Core/Business/Sync/HVContactSyncRequest.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolQueryCard.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ProgramShutdown.h"

namespace quenta {

namespace {
constexpr int64_t kLocalCard = 0;
constexpr int64_t kServerCard = 1;
constexpr int64_t kMarkNew = 0;

// Guards sharedInstance, which getInstance and resetInstance touch only with this lock held.
std::mutex instanceMutex;
std::shared_ptr<HVServiceSyncManager>& sharedInstance() {
    static std::shared_ptr<HVServiceSyncManager> instance;
    return instance;
}

std::string queueLabel(const void* manager) {
    std::ostringstream label;
    label << "sync." << manager;
    return label.str();
}

// The person's mobile numbers as ways of the local card, without the separators people write
// numbers with (hyphens, spaces, dots, parentheses); landlines are dropped.
HVModelContactCard::WayList mobileWaysOf(const AddressBookPersonItem& person) {
    HVModelContactCard::WayList ways;
    if (!person.m_Phones) return ways;
    for (const auto& phone : *person.m_Phones) {
        auto way = std::make_shared<HVModelContactWay>();
        way->setName(AddBookUtils::convertMobileLabelToHVLabel(phone->m_Label));
        way->setType(AddBookUtils::getHVTypeOfMobileLabel(phone->m_Label));
        std::string number = phone->m_StringValue.value_or("");
        // Only these separators go; a leading plus and everything else stay, so "+1 (23) 45-6"
        // becomes "+123456".
        std::erase_if(number, [](char c) { return c == '-' || c == ' ' || c == '\t' || c == '.' || c == '(' || c == ')'; });
        way->setValue(std::move(number));
        // Asked last, once type and value are set, so the test sees the finished way.
        if (way->isMobile()) ways.push_back(std::move(way));
    }
    return ways;
}

// A new contact for the person: the local card from the address book, an empty server card.
// None for a person without a mobile number.
std::shared_ptr<HVModelContact> contactFromPerson(const AddressBookPersonItem& person) {
    auto ways = mobileWaysOf(person);
    if (ways.empty()) return nullptr;
    auto local = std::make_shared<HVModelContactCard>();
    const std::string firstName = person.m_FirstName.value_or("");
    const std::string lastName = person.m_LastName.value_or("");
    // Last name first and no space between: "Doe" and "Jo" give "DoeJo". A missing part adds
    // nothing.
    local->setAlias(lastName + firstName);
    local->setFirstName(firstName);
    local->setLastName(lastName);
    local->setCompany(person.m_CompanyName);
    local->setPosition(person.m_Job);
    if (person.m_Birthday) local->setBirthday(person.m_Birthday);
    local->setRemark(person.m_Note);
    if (person.m_Addresses && !person.m_Addresses->empty()) {
        // Just the first address is looked at, and only its street is taken; without one the
        // district stays unset.
        if (const auto& parts = person.m_Addresses->front()->m_DictValue) {
            const auto street = parts->find(AddressBookKeys::kStreet);
            if (street != parts->end()) local->setDistrict(street->second);
        }
    }
    local->setContactWayList(std::move(ways));
    local->setType(kLocalCard);
    auto server = std::make_shared<HVModelContactCard>();
    server->setType(kServerCard);
    auto contact = std::make_shared<HVModelContact>();
    // The link back to the address book: importAddrBookToDataBase skips persons whose id a stored
    // contact already carries.
    contact->setAbPersonID(person.m_RecordId);
    contact->setInActivedCard(std::move(local));
    contact->setActivedCard(std::move(server));
    contact->setMark(kMarkNew);
    return contact;
}
}  // namespace

HVServiceSyncManager::HVServiceSyncManager() : syncQueue_(queueLabel(this)) {}

HVServiceSyncManager::~HVServiceSyncManager() = default;

// Makes the manager on first use and again after a reset, so a pointer kept across a reset refers
// to the old manager.
std::shared_ptr<HVServiceSyncManager> HVServiceSyncManager::getInstance() {
    std::lock_guard lock(instanceMutex);
    auto& instance = sharedInstance();
    if (!instance) {
        instance.reset(new HVServiceSyncManager());
        // The key is the address of the static pointer, not of the manager, so it is the same for
        // each manager made later.
        ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, &instance, [] { resetInstance(); });
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

void HVServiceSyncManager::resetInstance() {
    std::shared_ptr<HVServiceSyncManager> previous;
    {
        std::lock_guard lock(instanceMutex);
        // Only the swap happens under the lock. Tasks on the queue call getInstance themselves, so
        // waiting with the lock held would block them and this thread for good.
        previous.swap(sharedInstance());
    }
    // The old manager is kept alive until the wait ends because its queued tasks use a plain
    // `this`. A task that calls getInstance meanwhile gets a new manager.
    if (previous) previous->waitForSyncQueue();
}

namespace {
// The contact work on the shared manager of the moment.
class ContactSyncServices : public ContactServices {
public:
    void syncContactReq() override { HVServiceSyncManager::getInstance()->syncContactReq(); }
    void connectionLost() override { HVServiceSyncManager::getInstance()->connectionLost(); }
    void signedIn() override { HVServiceSyncManager::getInstance()->signedIn(); }
    void resetContactCache() override { HVContactBuzManager::resetCache(); }
    void updateContactWayRegTag(const std::vector<std::string>& registeredMobiles) override {
        // No check time is given here, unlike in a run, which passes the time its own check began.
        HVContactBuzManager().updateContactWayRegTagWithMobileArray(registeredMobiles, std::nullopt);
    }
    // Weak, so whoever keeps the queue does not keep a manager alive past its reset.
    std::weak_ptr<DispatchQueue> synchronisationQueue() override {
        return HVServiceSyncManager::getInstance()->synchronisationQueue();
    }
};
}  // namespace

void HVServiceSyncManager::install() {
    HVServiceInit::getInstance()->provide<ContactServices>(std::make_shared<ContactSyncServices>());
}

std::shared_ptr<DispatchQueue> HVServiceSyncManager::synchronisationQueue() {
    // Shares ownership of the manager while pointing at its queue: holding the result keeps both
    // alive.
    return std::shared_ptr<DispatchQueue>(shared_from_this(), &syncQueue_);
}

// False when the address book gives no persons, when none of them is new and valid, or when the
// store reports failure. A run goes on either way.
bool HVServiceSyncManager::importAddrBookToDataBase() {
    const auto persons = AddressBookModel().getContacts(std::nullopt);
    if (!persons || persons->empty()) return false;
    const HVContactBuzManager contacts;
    const std::set<int64_t> linked = contacts.getAbPersonIdSet();
    std::vector<std::shared_ptr<HVModelContact>> imports;
    for (const auto& person : *persons) {
        // A person without a record id could not be recognised at the next import and would be
        // added again each time, so it is left out.
        if (!person->m_RecordId || linked.count(*person->m_RecordId)) continue;
        auto contact = contactFromPerson(*person);
        if (contact && contact->isValid()) imports.push_back(std::move(contact));
    }
    if (imports.empty()) return false;
    return contacts.importContactsFromAddr(imports);
}

void HVServiceSyncManager::syncContactReq() {
    syncQueue_.async([this] {
        std::shared_ptr<HVContactSyncRequest> request;
        {
            std::lock_guard lock(mutex_);
            // A cut run waiting for sign-in still counts as requesting, so no second run starts
            // beside it.
            if (contactSyncRequest_ && contactSyncRequest_->isRequesting()) return;
            // A new request for each run, because its constructor reads the settings that tell
            // whether an earlier run was left unfinished.
            contactSyncRequest_ = std::make_shared<HVContactSyncRequest>();
            request = contactSyncRequest_;
        }
        // Called with the lock released: an error in the run can lead to startAgainAfterSignIn,
        // which takes the same lock.
        request->startAsyn();
    });
}

std::shared_ptr<HVContactSyncRequest> HVServiceSyncManager::contactSyncRequest() const {
    std::lock_guard lock(mutex_);
    return contactSyncRequest_;
}

void HVServiceSyncManager::startAgainAfterSignIn(std::shared_ptr<HVContactSyncRequest> run) {
    {
        std::lock_guard lock(mutex_);
        // The sign-in may come before the error of the cut request arrives. signedIn then found no
        // run to start, so the run is started right away rather than parked until the next
        // sign-in.
        if (!signedIn_) {
            cutRun_ = std::move(run);
            return;
        }
    }
    startAgain(std::move(run));
}

void HVServiceSyncManager::connectionLost() {
    std::lock_guard lock(mutex_);
    // Nothing is stopped here; a run is parked when its own request reports the missing
    // connection.
    signedIn_ = false;
}

void HVServiceSyncManager::signedIn() {
    std::shared_ptr<HVContactSyncRequest> run;
    {
        std::lock_guard lock(mutex_);
        signedIn_ = true;
        // Setting the flag and taking the run under one lock means a cut run is either found here
        // or sees the flag set. Moving it out also keeps a second sign-in from starting it twice.
        run = std::move(cutRun_);
    }
    if (run) startAgain(std::move(run));
}

void HVServiceSyncManager::startAgain(std::shared_ptr<HVContactSyncRequest> run) {
    syncQueue_.async([run = std::move(run)] { run->startAgain(); });
}

void HVServiceSyncManager::queryCard(const std::string& mobile) {
    auto message = std::make_shared<ProtocolQueryCard>();
    message->setMobile(mobile);
    message->setSessionId(SessionManager::getInstance()->currentSessionId());  // sent also without one
    message->pack();
    RequestSending::send(
        std::move(message),
        [](const std::shared_ptr<ProtocolBase>& packet) {
            // A packet of another kind is ignored and posts nothing.
            if (!RequestSending::isAnswerOf(packet, ProtocolQueryCard::kCode)) return;
            ProtocolQueryCard answer;
            answer.parseBody(packet->body());
            Dictionary userInfo = Outcome::of(answer).dictionary();
            // The card is included only with state code 0; otherwise observers get the outcome
            // alone.
            if (answer.stateCode() == 0 && answer.card()) userInfo["card"] = answer.card();
            HVNotificationCenter::postNotificationName(kCardQuery, {}, std::move(userInfo));
        },
        [](const Error&) {
            HVNotificationCenter::postNotificationName(kCardQuery, {}, Outcome::networkFailure().dictionary());
        },
        shared_from_this());
}

// Queues a marker and waits for it to run. Work queued after the marker is not waited for, nor are
// the answers a run still expects from the service.
bool HVServiceSyncManager::waitForSyncQueue(std::optional<TimePoint> deadline) {
    if (Dispatch::isDeterministic()) return true;
    // Shared: a wait that ends at its deadline leaves the marker queued.
    auto reached = std::make_shared<std::promise<void>>();
    syncQueue_.async([reached] { reached->set_value(); });
    const auto arrival = reached->get_future();
    if (!deadline) {
        arrival.wait();
        return true;
    }
    // False means the deadline passed first; one already in the past just asks whether the marker
    // has run.
    return arrival.wait_until(*deadline) == std::future_status::ready;
}

}  // namespace quenta
