#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequest.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

class ProtocolBase;

// One synchronisation of the user's contacts with the service. A run imports the new persons of
// the phone's address book, asks the service which numbers of the contacts changed since the last
// check belong to users (unless the service asked for a full synchronisation, "syncIsAll"), then
// exchanges contacts in batches of 500: each request uploads up to 500 pending changes and the
// answer's commands are applied in one transaction that also moves the cursor ("syncBeginTime",
// "syncContactServerID"); an answer with fewer than 500 commands ends the pass. A run that an
// earlier one left unfinished resumes from the stored cursor and is followed by one fresh full
// pass. A run whose request found no connection (cut by a lost connection) is started again by
// the coordinator after the next sign-in; every other error ends the run, and the next run resumes
// from what the last kept batch stored.
//
// Threads: started on the synchronisation queue; the registration check is prepared on the
// high-priority queue; answers arrive there and the next batch is sent from there. Outcomes reach
// the delegate (usually none) on the main loop.
class HVContactSyncRequest : public HVRequest {
public:
    static constexpr int32_t kBatchSize = 500;
    static constexpr const char* kSyncIsAllKey = "syncIsAll";
    static constexpr const char* kErrorDomainClient = "client";
    static constexpr const char* kDatabaseError = "数据库操作错误";

    // Reads the settings: full synchronisation or not, and an unfinished run's start time.
    HVContactSyncRequest();

    // Starts a run; nothing while one runs.
    void startAsyn() override;
    // Runs a cut run again from its start, from the cursor the last kept batch stored; on the
    // synchronisation queue, while still requesting.
    void startAgain();
    // The end of a pass: a resumed run goes on with one fresh pass, else the outcome.
    void onRequestResponse() override;
    // No connection for a request of the run: it waits for the coordinator to start it again;
    // any other error ends it.
    void onError(const Error& error, const std::any& context = {}) override;

private:
    // The steps of a run: the address-book import, the registration check and the batches.
    void run();
    // Sends the registration check of the numbers.
    void maintainContactMobiles(const std::vector<std::string>& mobiles);
    void maintainContactMobilesCallback(const std::shared_ptr<ProtocolBase>& packet);
    // Uploads the next batch of pending changes with the stored cursor.
    void syncContactReqInner();
    void syncContactCallBack(const std::shared_ptr<ProtocolBase>& packet);

    Number queryNewAddedMobileTime_;
    // Touched by one step of the run at a time: each step starts the next.
    uint64_t beginSyncTime_ = 0;
    bool isOnlyReguser_ = true;
    bool lastSyncFail_ = false;
};

}  // namespace quenta
