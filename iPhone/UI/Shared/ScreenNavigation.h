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
// asks here for the screen, made as that area makes it, and shows it itself as before (pushes or
// presents it, with or without the bottom bar). Implemented once by the application frame, the only
// floor that knows every area; a program or test that links the user interface has it.
namespace ScreenNavigation {

// Conversations ----------------------------------------------------------------------------------

// The conversation with the person of `mobile`.
std::shared_ptr<UIViewController> personConversation(const Text& mobile);
// Shows the conversation of the group `groupId` from `navigation`: the one on its stack is popped
// to; else `navigation` goes back to its root and the conversation (when the group is known) is
// pushed on the main window's conversation tab, brought forward and back at its list (on
// `navigation` itself without tabs). Answers the navigation that shows it, for what follows on top.
std::shared_ptr<UINavigationController> showGroupConversation(UINavigationController& navigation, int64_t groupId,
                                                              bool animated);
// Pops `navigation` back to the conversation list on it; false when it holds none.
bool popBackToConversationList(UINavigationController& navigation);
// The chooser of a conversation to forward a message or a document to.
std::shared_ptr<UIViewController> forwardingOfMessage(std::shared_ptr<HVChatData> message);
std::shared_ptr<UIViewController> forwardingOfDocument(const HVResourceInfo& document);
// The system messages.
std::shared_ptr<UIViewController> systemMessages();

// People -----------------------------------------------------------------------------------------

// An organisation member's card, read-only.
std::shared_ptr<UIViewController> memberCard(std::shared_ptr<HVModelOrganizationMember> member);
// A group member's card in the conversation `dialogId`, with the member's organisation record.
std::shared_ptr<UIViewController> groupMemberCard(const std::string& dialogId,
                                                  std::shared_ptr<HVModelMessageGroupMember> member,
                                                  std::shared_ptr<HVModelOrganizationMember> orgMember);
// My own card, and my card as a form.
std::shared_ptr<UIViewController> ownCard();
std::shared_ptr<UIViewController> ownCardForm();
// The organisation members I keep.
std::shared_ptr<UIViewController> keptMembers();
// An organisation's administrator account, and the registration of a new organisation.
std::shared_ptr<UIViewController> organisationAccount(std::shared_ptr<HVModelOrgAdmin> account);
std::shared_ptr<UIViewController> organisationRegistration();
// The contact chooser pushed onto `navigation` (the tab bar hidden) for `delegate`, which receives the
// choice with `requestType`, what it is for.
void pushContactChooser(UINavigationController& navigation, std::weak_ptr<ContacterChooseDelegate> delegate,
                        ContacterChooseDelegate::RequestType requestType = ContacterChooseDelegate::plainChoice);
// Pops the screen on top of `navigation`, and the contact chooser below it too when it was opened from one.
void popPastContactChooser(UINavigationController& navigation);
// Changing my password.
std::shared_ptr<UIViewController> passwordChange();

// Groups -----------------------------------------------------------------------------------------

// A new group of `people` in `groupMode`; `delegate`, when given, takes the new group.
std::shared_ptr<UIViewController> groupCreation(std::vector<std::shared_ptr<HVModelUniversalContacter>> people,
                                                GroupMode groupMode = GroupMode::ordinary,
                                                std::weak_ptr<ConversationGroupCreateDelegate> delegate = {});

std::shared_ptr<UIViewController> groupSettings(std::shared_ptr<HVModelMessageGroup> group);
std::shared_ptr<UIViewController> groupNameEditor(std::shared_ptr<HVModelMessageGroup> group);
std::shared_ptr<UIViewController> groupMembers(std::shared_ptr<HVModelMessageGroup> group);
// The assistants of a group, chosen among its members.
std::shared_ptr<UIViewController> groupAssistants(const std::shared_ptr<HVModelMessageGroup>& group, bool isCreator);
// A group's documents (editable for a manager) and its album.
std::shared_ptr<UIViewController> groupDocuments(std::shared_ptr<HVModelMessageGroup> group, bool canEdit);
std::shared_ptr<UIViewController> groupAlbum(std::shared_ptr<HVModelMessageGroup> group);
// A group in microblog mode.
std::shared_ptr<UIViewController> groupMicroblog(const std::shared_ptr<HVModelMessageGroup>& group);

// Activities and conferences ---------------------------------------------------------------------

std::shared_ptr<UIViewController> activityDetail(int64_t activityId);
// Opens the survey's page from `owner`; false when the survey has no page.
bool openSurvey(int64_t surveyId, UIViewController& owner);
// The composers of an activity of `type` and of a survey, for the group `groupId`.
std::shared_ptr<UIViewController> activityComposer(ActivityType type, int64_t groupId);
std::shared_ptr<UIViewController> surveyComposer(int64_t groupId);
std::shared_ptr<UIViewController> favorites();
std::shared_ptr<UIViewController> conferenceControl(std::shared_ptr<HVModelAudioConference> conference);
// The list of conferences of `kind`, for the group `groupId` when the list is a group's.
std::shared_ptr<UIViewController> conferenceList(ConferenceListKind kind, Number groupId);
// A new conference with `people` chosen, for the group `groupId` when it is a group's.
std::shared_ptr<UIViewController> conferenceCreation(std::vector<std::shared_ptr<HVModelUniversalContacter>> people,
                                                     Number groupId);

// Pages, documents and places --------------------------------------------------------------------

// The in-application viewer on a web page by its address, or on an HTML text.
std::shared_ptr<UIViewController> webPage(const std::string& caption, const std::string& url);
std::shared_ptr<UIViewController> htmlPage(const std::string& caption, const std::string& html);
// The viewer on a stored document, fitted to the screen and keeping its caption.
std::shared_ptr<UIViewController> documentViewer(const HVResourceInfo& document, const std::string& caption);
// The chooser of one of my documents, answering `delegate`.
std::shared_ptr<UIViewController> documentChooser(std::weak_ptr<HVUIDocumentSelectDelegete> delegate);
std::shared_ptr<UIViewController> myDocuments();
// The map on a named place.
std::shared_ptr<UIViewController> placeOnMap(const std::string& name, double latitude, double longitude);
// The map where a place is picked, answering `delegate`.
std::shared_ptr<UIViewController> placePicker(std::weak_ptr<MapViewControllerDelegate> delegate);

}  // namespace ScreenNavigation

}  // namespace quenta
