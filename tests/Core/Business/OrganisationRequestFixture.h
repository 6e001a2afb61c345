#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "tests/Core/Business/OrganisationFixture.h"

namespace quenta::test {

// Records what a request tells it, and on which thread; each outcome wakes the main loop, which a
// test turns while it waits.
class RecordingOrgDelegate : public HVOrganizationRequestDelegate {
public:
    void orgRequestOnOrganizationResponse(HVOrganizationRequest&, nlohmann::json result) override {
        {
            std::lock_guard lock(mutex);
            responses.push_back(std::move(result));
        }
        RunLoop::main().post([] {});
    }
    void orgRequestOnOrganizationError(HVOrganizationRequest&, const std::optional<std::string>& error) override {
        std::lock_guard lock(mutex);
        errors.push_back(error.value_or("(none)"));
        errorsOnMain = errorsOnMain && RunLoop::isMainThread();
    }
    size_t outcomes() {
        std::lock_guard lock(mutex);
        return responses.size() + errors.size();
    }

    std::mutex mutex;
    std::vector<nlohmann::json> responses;
    std::vector<std::string> errors;
    bool errorsOnMain = true;
};

// A signed-in user with a small generated directory downloaded, one organisation request with a
// recording delegate, and the reload announcements counted.
class OrganisationRequestFixture : public OrganisationFixture {
protected:
    OrganisationRequestFixture() {
        directory.generate(kMobile, "Tester", {1, 20, 100, 3});
        signIn();
        download();
        request->setDelegate(delegate);
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++reloads; }, HVOrganizationRequest::kReload);
    }
    ~OrganisationRequestFixture() override { HVNotificationCenter::removeObserver(this, HVOrganizationRequest::kReload); }

    size_t framesOf(uint32_t command) const { return requestBodies(command).size(); }
    std::vector<nlohmann::json> requestBodies(uint32_t command) const {
        std::vector<nlohmann::json> bodies;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
        }
        return bodies;
    }
    void waitForOutcome(size_t count) {
        waitFor([&] { return delegate->outcomes() >= count; }, "the delegate");
        settleBackgroundWork();
    }
    // Signs this session in with the generated organisation's account, as the service wants before
    // any change of the organisation.
    void administer() {
        auto signIn = std::make_shared<HVOrganizationRequest>();
        auto heard = std::make_shared<RecordingOrgDelegate>();
        signIn->setDelegate(heard);
        signIn->AuthByOrgAccount(service::OrganisationDesk::kFirstOrganisationId, "org7001",
                                 service::OrganisationDesk::kGeneratedAdminPassword);
        waitFor([&] { return heard->outcomes() > 0; }, "the organisation account's sign-in");
        ASSERT_TRUE(heard->errors.empty()) << heard->errors.front();
    }
    static int64_t rootId() { return OrganisationFile::integer("select struct_id from organizationTree where parent_id = 0"); }

    std::shared_ptr<HVOrganizationRequest> request = std::make_shared<HVOrganizationRequest>();
    std::shared_ptr<RecordingOrgDelegate> delegate = std::make_shared<RecordingOrgDelegate>();
    std::atomic<int> reloads{0};
};

}  // namespace quenta::test
