#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta::test {

// The navigation of an area's test program, which links no other area and not the frame: each
// opener notes its name and answers a plain screen titled with it, so the area's screens push and
// present as they do in the application, and a test sees which screen of another area was asked
// for. What the person finds on that screen is checked by the frame's tests. A fresh one is
// installed before each test of a program that links quenta_recording_navigation_test_support.
class RecordingScreenNavigation final : public ScreenNavigation {
public:
    // The one installed for the running test.
    static RecordingScreenNavigation& installed();

    // The openers asked, in order ("memberCard", "groupSettings", ...).
    const std::vector<std::string>& asked() const { return asked_; }

    std::shared_ptr<UIViewController> personConversation(const Text&) override;
    std::shared_ptr<UINavigationController> showGroupConversation(UINavigationController& navigation, const GroupId&,
                                                                  bool) override;
    bool popBackToConversationList(UINavigationController&) override;
    std::shared_ptr<UIViewController> forwardingOfMessage(std::shared_ptr<HVChatData>) override;
    std::shared_ptr<UIViewController> forwardingOfDocument(const HVResourceInfo&) override;
    std::shared_ptr<UIViewController> systemMessages() override;
    std::shared_ptr<UIViewController> memberCard(std::shared_ptr<HVModelOrganizationMember>) override;
    std::shared_ptr<UIViewController> groupMemberCard(const std::string&, std::shared_ptr<HVModelMessageGroupMember>,
                                                      std::shared_ptr<HVModelOrganizationMember>) override;
    std::shared_ptr<UIViewController> ownCard() override;
    std::shared_ptr<UIViewController> ownCardForm() override;
    std::shared_ptr<UIViewController> keptMembers() override;
    std::shared_ptr<UIViewController> organisationAccount(std::shared_ptr<HVModelOrgAdmin>) override;
    std::shared_ptr<UIViewController> organisationRegistration() override;
    void pushContactChooser(UINavigationController& navigation, std::weak_ptr<ContacterChooseDelegate>,
                            ContacterChooseDelegate::RequestType) override;
    void popPastContactChooser(UINavigationController& navigation) override;
    std::shared_ptr<UIViewController> passwordChange() override;
    std::shared_ptr<UIViewController> groupCreation(std::vector<std::shared_ptr<HVModelUniversalContacter>>, GroupMode,
                                                    std::weak_ptr<ConversationGroupCreateDelegate>) override;
    std::shared_ptr<UIViewController> groupSettings(std::shared_ptr<HVModelMessageGroup>) override;
    std::shared_ptr<UIViewController> groupNameEditor(std::shared_ptr<HVModelMessageGroup>) override;
    std::shared_ptr<UIViewController> groupMembers(std::shared_ptr<HVModelMessageGroup>) override;
    std::shared_ptr<UIViewController> groupAssistants(const std::shared_ptr<HVModelMessageGroup>&, bool) override;
    std::shared_ptr<UIViewController> groupDocuments(std::shared_ptr<HVModelMessageGroup>, bool) override;
    std::shared_ptr<UIViewController> groupAlbum(std::shared_ptr<HVModelMessageGroup>) override;
    std::shared_ptr<UIViewController> groupMicroblog(const std::shared_ptr<HVModelMessageGroup>&) override;
    std::shared_ptr<UIViewController> activityDetail(int64_t) override;
    bool openSurvey(int64_t, UIViewController&) override;
    std::shared_ptr<UIViewController> activityComposer(ActivityType, const GroupId&) override;
    std::shared_ptr<UIViewController> surveyComposer(const GroupId&) override;
    std::shared_ptr<UIViewController> favorites() override;
    std::shared_ptr<UIViewController> conferenceControl(std::shared_ptr<HVModelAudioConference>) override;
    std::shared_ptr<UIViewController> conferenceList(ConferenceListKind, const GroupId&) override;
    std::shared_ptr<UIViewController> conferenceCreation(std::vector<std::shared_ptr<HVModelUniversalContacter>>,
                                                         const GroupId&) override;
    std::shared_ptr<UIViewController> webPage(const std::string&, const std::string&) override;
    std::shared_ptr<UIViewController> htmlPage(const std::string&, const std::string&) override;
    std::shared_ptr<UIViewController> documentViewer(const HVResourceInfo&, const std::string&) override;
    std::shared_ptr<UIViewController> documentChooser(std::weak_ptr<HVUIDocumentSelectDelegete>) override;
    std::shared_ptr<UIViewController> myDocuments() override;
    std::shared_ptr<UIViewController> placeOnMap(const std::string&, double, double) override;
    std::shared_ptr<UIViewController> placePicker(std::weak_ptr<MapViewControllerDelegate>) override;

private:
    // Notes `opener` and answers a plain screen titled with it.
    std::shared_ptr<UIViewController> open(const char* opener);

    std::vector<std::string> asked_;
};

}  // namespace quenta::test
