/*
 * Sends conferences through the create request and then drives member events against the stored
 * result, so tests start from what the store holds rather than from objects they filled in. A
 * conference has to be created first, because an event finds its member by phone number among the
 * members stored under the conference id. The waits combine a condition with settleBackgroundWork,
 * so work still queued when the condition turns true is done before a test goes on.
 */
#include "tests/iPhone/UI/Documents/ConferenceScreenFixture.h"

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Utils/HVNotificationCenter.h"

namespace quenta::test {

using Buz = HVAudioConferenceBuzManager;

// Runs after the conferences member is constructed, so the desk exists before the request class is
// installed.
ConferenceScreenFixture::ConferenceScreenFixture() { HVAudioConferenceRequest::install(); }

std::shared_ptr<HVModelAudioConference> ConferenceScreenFixture::createConference(const std::vector<Person>& people,
                                                                                  std::optional<int64_t> qunId,
                                                                                  int64_t elapse,
                                                                                  const std::string& memberDTMF) {
    auto conference = std::make_shared<HVModelAudioConference>();
    conference->title = "周会";
    conference->qunId = qunId;
    conference->elapse = elapse;
    conference->startTime = 1765792800000LL;  // 2025-12-15 10:00 UTC
    // An empty argument leaves the model's own default in place instead of storing an empty
    // string.
    if (!memberDTMF.empty()) conference->memberDTMF = memberDTMF;
    std::vector<std::shared_ptr<HVModelAudioConferenceMember>> members;
    for (const auto& person : people) {
        auto member = std::make_shared<HVModelAudioConferenceMember>();
        member->setName(person.name);
        member->setPhoneNumber(person.phone);
        member->setModerator(person.moderator);
        members.push_back(std::move(member));
    }
    conference->conMemberList = std::move(members);
    auto request = std::make_shared<HVAudioConferenceRequest>();
    // The id is read from the request only after the outcome is in, and the result is looked up by
    // that id, so callers get the stored object and not the one filled in above.
    const auto outcome = runToOutcome(request, [&] { request->createAudioConference(conference, 0); });
    EXPECT_EQ(outcome.front().operation, "response");
    return Buz::getConferenceById(request->conId());
}

// A missing phone and a member without an id both give 0, but only the missing phone also records
// a test failure.
int64_t ConferenceScreenFixture::memberIdOf(int64_t conId, const std::string& phone) const {
    for (const auto& member : Buz::getConferenceMembersbyConId(conId))
        if (member->phoneNumber() == phone) return member->memberId().value_or(0);
    ADD_FAILURE() << "no member " << phone;
    return 0;
}

void ConferenceScreenFixture::memberEvent(int64_t conId, const std::string& phone, const std::string& event) {
    bool heard = false;
    // Observing starts before the event is sent, so a quick notification can't be missed. The
    // callback writes to a local variable, so the observer has to be removed before this method
    // returns.
    HVNotificationCenter::addObserver(this, [&](const Notification&) { heard = true; }, HVAudioConferenceRequest::kMemberEvent);
    conferences.memberEvent(conId, memberIdOf(conId, phone), event);
    waitFor([&] { return heard; }, "the member event");
    HVNotificationCenter::removeObserver(this);
    settleBackgroundWork();
}

std::vector<nlohmann::json> ConferenceScreenFixture::bodiesOf(uint32_t command) const {
    std::vector<nlohmann::json> bodies;
    for (const auto& frame : service.receivedFrames())
        if (frame.packet.command == command) bodies.push_back(frame.packet.body);
    return bodies;
}

// The count is the total since the service started recording, not the number of new requests: a
// test that already caused one waits for 2 the next time.
void ConferenceScreenFixture::waitForFrames(uint32_t command, size_t count) {
    waitFor([&] { return framesOf(command) >= count; }, "the requests");
    settleBackgroundWork();
}

}  // namespace quenta::test
