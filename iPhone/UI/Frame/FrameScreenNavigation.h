/*
 * The concrete side of the ScreenNavigation interface: callers hold the interface, and this class
 * alone names the controllers behind it. Most methods return a screen that is not yet on any
 * stack, typed as UIViewController, and the caller pushes or presents it. The others change a
 * navigation controller passed by reference or open a page on an owner. The class has no fields,
 * so its methods can be called in any order.
 */
#pragma once

#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

// The navigation of the application: each screen made as its area makes it. Installed at launch
// (ScreenFaces). Main thread only.
class FrameScreenNavigation final : public ScreenNavigation {
public:
    std::shared_ptr<UIViewController> personConversation(const Text& mobile) override;
    // The result may be another controller than the one passed in, so further pushes should go to
    // the result.
    std::shared_ptr<UINavigationController> showGroupConversation(UINavigationController& navigation,
                                                                  const GroupId& groupId, bool animated) override;
    // Unlike the methods returning a screen, this changes the given stack itself.
    bool popBackToConversationList(UINavigationController& navigation) override;
    std::shared_ptr<UIViewController> forwardingOfMessage(std::shared_ptr<HVChatData> message) override;
    std::shared_ptr<UIViewController> forwardingOfDocument(const HVResourceInfo& document) override;
    std::shared_ptr<UIViewController> systemMessages() override;
    std::shared_ptr<UIViewController> memberCard(std::shared_ptr<HVModelOrganizationMember> member) override;
    // The dialog id and both models are passed to the card unchecked.
    std::shared_ptr<UIViewController> groupMemberCard(const std::string& dialogId,
                                                      std::shared_ptr<HVModelMessageGroupMember> member,
                                                      std::shared_ptr<HVModelOrganizationMember> orgMember) override;
    std::shared_ptr<UIViewController> ownCard() override;
    std::shared_ptr<UIViewController> ownCardForm() override;
    std::shared_ptr<UIViewController> keptMembers() override;
    std::shared_ptr<UIViewController> organisationAccount(std::shared_ptr<HVModelOrgAdmin> account) override;
    std::shared_ptr<UIViewController> organisationRegistration() override;
    // The delegate is weak: the caller must keep it alive for as long as it wants the choice
    // reported.
    void pushContactChooser(UINavigationController& navigation, std::weak_ptr<ContacterChooseDelegate> delegate,
                            ContacterChooseDelegate::RequestType requestType) override;
    // The counterpart of pushContactChooser, for the same navigation controller.
    void popPastContactChooser(UINavigationController& navigation) override;
    std::shared_ptr<UIViewController> passwordChange() override;
    // The people are taken by value and moved into the screen, so a caller that no longer needs
    // its list can move it in.
    std::shared_ptr<UIViewController> groupCreation(std::vector<std::shared_ptr<HVModelUniversalContacter>> people,
                                                    GroupMode groupMode,
                                                    std::weak_ptr<ConversationGroupCreateDelegate> delegate) override;
    std::shared_ptr<UIViewController> groupSettings(std::shared_ptr<HVModelMessageGroup> group) override;
    std::shared_ptr<UIViewController> groupNameEditor(std::shared_ptr<HVModelMessageGroup> group) override;
    std::shared_ptr<UIViewController> groupMembers(std::shared_ptr<HVModelMessageGroup> group) override;
    // The caller states whether the user is the group's creator; it is not looked up.
    std::shared_ptr<UIViewController> groupAssistants(const std::shared_ptr<HVModelMessageGroup>& group,
                                                      bool isCreator) override;
    std::shared_ptr<UIViewController> groupDocuments(std::shared_ptr<HVModelMessageGroup> group, bool canEdit) override;
    std::shared_ptr<UIViewController> groupAlbum(std::shared_ptr<HVModelMessageGroup> group) override;
    std::shared_ptr<UIViewController> groupMicroblog(const std::shared_ptr<HVModelMessageGroup>& group) override;
    std::shared_ptr<UIViewController> activityDetail(int64_t activityId) override;
    // Opens the survey from the owner directly; there is nothing left for the caller to push.
    bool openSurvey(int64_t surveyId, UIViewController& owner) override;
    std::shared_ptr<UIViewController> activityComposer(ActivityType type, const GroupId& groupId) override;
    // An absent group is allowed here and in activityComposer, and reaches the screen as 0.
    std::shared_ptr<UIViewController> surveyComposer(const GroupId& groupId) override;
    std::shared_ptr<UIViewController> favorites() override;
    std::shared_ptr<UIViewController> conferenceControl(std::shared_ptr<HVModelAudioConference> conference) override;
    // An absent group is allowed and stays absent.
    std::shared_ptr<UIViewController> conferenceList(ConferenceListKind kind, const GroupId& groupId) override;
    std::shared_ptr<UIViewController> conferenceCreation(std::vector<std::shared_ptr<HVModelUniversalContacter>> people,
                                                         const GroupId& groupId) override;
    std::shared_ptr<UIViewController> webPage(const std::string& caption, const std::string& url) override;
    std::shared_ptr<UIViewController> htmlPage(const std::string& caption, const std::string& html) override;
    std::shared_ptr<UIViewController> documentViewer(const HVResourceInfo& document,
                                                     const std::string& caption) override;
    std::shared_ptr<UIViewController> documentChooser(std::weak_ptr<HVUIDocumentSelectDelegete> delegate) override;
    std::shared_ptr<UIViewController> myDocuments() override;
    std::shared_ptr<UIViewController> placeOnMap(const std::string& name, double latitude, double longitude) override;
    // Reports to the delegate, held weakly, where placeOnMap just shows a given point.
    std::shared_ptr<UIViewController> placePicker(std::weak_ptr<MapViewControllerDelegate> delegate) override;
};

}  // namespace quenta
