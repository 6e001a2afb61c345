#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Model/RecordTypes.h"
#include "Core/Utils/HVResourceInfo.h"
#include "iPhone/UI/Shared/ScreenKinds.h"

namespace quenta {

class ConversationGroupCreateDelegate;
class HVChatData;
class HVModelAudioConference;
class HVModelMessageGroup;
class HVModelMessageGroupMember;
class HVModelOrgAdmin;
class HVModelOrganizationMember;
class HVModelUniversalContacter;
class HVUIDocumentSelectDelegete;
class MapViewControllerDelegate;
class UINavigationController;
class UIViewController;

// The screens one area opens in another. A screen area never includes another area's headers: it
// asks the installed navigation for the screen, made as that area makes it, and shows it itself as
// before (pushes or presents it, with or without the bottom bar). The application frame, the only
// floor that knows every area, implements it and installs its implementation at launch; a test
// installs its own or the frame's. Until one is installed every opener opens nothing (it answers no
// screen, and false or nothing where it shows one itself) and says so on stderr.
// Main thread only, as the screens are.
class ScreenNavigation {
public:
    virtual ~ScreenNavigation() = default;

    // The installed navigation.
    static ScreenNavigation& current();
    // Installs `navigation`; none puts back the one that opens nothing.
    static void install(std::shared_ptr<ScreenNavigation> navigation);

    // Conversations ------------------------------------------------------------------------------

    // The conversation with the person of `mobile`.
    virtual std::shared_ptr<UIViewController> personConversation(const Text& mobile) = 0;
    // Shows the conversation of the group `groupId` from `navigation`: the one on its stack is popped
    // to; else `navigation` goes back to its root and the conversation (when the group is known) is
    // pushed on the main window's conversation tab, brought forward and back at its list (on
    // `navigation` itself without tabs). Answers the navigation that shows it, for what follows on top.
    virtual std::shared_ptr<UINavigationController> showGroupConversation(UINavigationController& navigation,
                                                                          const GroupId& groupId, bool animated) = 0;
    // Pops `navigation` back to the conversation list on it; false when it holds none.
    virtual bool popBackToConversationList(UINavigationController& navigation) = 0;
    // The chooser of a conversation to forward a message or a document to.
    virtual std::shared_ptr<UIViewController> forwardingOfMessage(std::shared_ptr<HVChatData> message) = 0;
    virtual std::shared_ptr<UIViewController> forwardingOfDocument(const HVResourceInfo& document) = 0;
    // The system messages.
    virtual std::shared_ptr<UIViewController> systemMessages() = 0;

    // People ------------------------------------------------------------------------------------------

    // An organisation member's card, read-only.
    virtual std::shared_ptr<UIViewController> memberCard(std::shared_ptr<HVModelOrganizationMember> member) = 0;
    // A group member's card in the conversation `dialogId`, with the member's organisation record.
    virtual std::shared_ptr<UIViewController> groupMemberCard(const std::string& dialogId,
                                                              std::shared_ptr<HVModelMessageGroupMember> member,
                                                              std::shared_ptr<HVModelOrganizationMember> orgMember) = 0;
    // My own card, and my card as a form.
    virtual std::shared_ptr<UIViewController> ownCard() = 0;
    virtual std::shared_ptr<UIViewController> ownCardForm() = 0;
    // The organisation members I keep.
    virtual std::shared_ptr<UIViewController> keptMembers() = 0;
    // An organisation's administrator account, and the registration of a new organisation.
    virtual std::shared_ptr<UIViewController> organisationAccount(std::shared_ptr<HVModelOrgAdmin> account) = 0;
    virtual std::shared_ptr<UIViewController> organisationRegistration() = 0;
    // The contact chooser pushed onto `navigation` (the tab bar hidden) for `delegate`, which receives
    // the choice with `requestType`, what it is for.
    virtual void pushContactChooser(
        UINavigationController& navigation, std::weak_ptr<ContacterChooseDelegate> delegate,
        ContacterChooseDelegate::RequestType requestType = ContacterChooseDelegate::plainChoice) = 0;
    // Pops the screen on top of `navigation`, and the contact chooser below it too when it was opened
    // from one.
    virtual void popPastContactChooser(UINavigationController& navigation) = 0;
    // Changing my password.
    virtual std::shared_ptr<UIViewController> passwordChange() = 0;

    // Groups ------------------------------------------------------------------------------------------

    // A new group of `people` in `groupMode`; `delegate`, when given, takes the new group.
    virtual std::shared_ptr<UIViewController> groupCreation(
        std::vector<std::shared_ptr<HVModelUniversalContacter>> people, GroupMode groupMode = GroupMode::ordinary,
        std::weak_ptr<ConversationGroupCreateDelegate> delegate = {}) = 0;

    virtual std::shared_ptr<UIViewController> groupSettings(std::shared_ptr<HVModelMessageGroup> group) = 0;
    virtual std::shared_ptr<UIViewController> groupNameEditor(std::shared_ptr<HVModelMessageGroup> group) = 0;
    virtual std::shared_ptr<UIViewController> groupMembers(std::shared_ptr<HVModelMessageGroup> group) = 0;
    // The assistants of a group, chosen among its members.
    virtual std::shared_ptr<UIViewController> groupAssistants(const std::shared_ptr<HVModelMessageGroup>& group,
                                                              bool isCreator) = 0;
    // A group's documents (editable for a manager) and its album.
    virtual std::shared_ptr<UIViewController> groupDocuments(std::shared_ptr<HVModelMessageGroup> group,
                                                             bool canEdit) = 0;
    virtual std::shared_ptr<UIViewController> groupAlbum(std::shared_ptr<HVModelMessageGroup> group) = 0;
    // A group in microblog mode.
    virtual std::shared_ptr<UIViewController> groupMicroblog(const std::shared_ptr<HVModelMessageGroup>& group) = 0;

    // Activities and conferences ----------------------------------------------------------------------

    virtual std::shared_ptr<UIViewController> activityDetail(int64_t activityId) = 0;
    // Opens the survey's page from `owner`; false when the survey has no page.
    virtual bool openSurvey(int64_t surveyId, UIViewController& owner) = 0;
    // The composers of an activity of `type` and of a survey, for the group `groupId`.
    virtual std::shared_ptr<UIViewController> activityComposer(ActivityType type, const GroupId& groupId) = 0;
    virtual std::shared_ptr<UIViewController> surveyComposer(const GroupId& groupId) = 0;
    virtual std::shared_ptr<UIViewController> favorites() = 0;
    virtual std::shared_ptr<UIViewController> conferenceControl(std::shared_ptr<HVModelAudioConference> conference) = 0;
    // The list of conferences of `kind`, for the group `groupId` when the list is a group's.
    virtual std::shared_ptr<UIViewController> conferenceList(ConferenceListKind kind, const GroupId& groupId) = 0;
    // A new conference with `people` chosen, for the group `groupId` when it is a group's.
    virtual std::shared_ptr<UIViewController> conferenceCreation(
        std::vector<std::shared_ptr<HVModelUniversalContacter>> people, const GroupId& groupId) = 0;

    // Pages, documents and places ---------------------------------------------------------------------

    // The in-application viewer on a web page by its address, or on an HTML text.
    virtual std::shared_ptr<UIViewController> webPage(const std::string& caption, const std::string& url) = 0;
    virtual std::shared_ptr<UIViewController> htmlPage(const std::string& caption, const std::string& html) = 0;
    // The viewer on a stored document, fitted to the screen and keeping its caption.
    virtual std::shared_ptr<UIViewController> documentViewer(const HVResourceInfo& document,
                                                             const std::string& caption) = 0;
    // The chooser of one of my documents, answering `delegate`.
    virtual std::shared_ptr<UIViewController> documentChooser(std::weak_ptr<HVUIDocumentSelectDelegete> delegate) = 0;
    virtual std::shared_ptr<UIViewController> myDocuments() = 0;
    // The map on a named place.
    virtual std::shared_ptr<UIViewController> placeOnMap(const std::string& name, double latitude,
                                                         double longitude) = 0;
    // The map where a place is picked, answering `delegate`.
    virtual std::shared_ptr<UIViewController> placePicker(std::weak_ptr<MapViewControllerDelegate> delegate) = 0;
};

}  // namespace quenta
