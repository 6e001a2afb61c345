/*
 * Builds the application's screens and hands them out as plain view controllers, so the calling
 * areas need not know the concrete classes. The usual path is to make the controller, fill in what
 * it shows through its setters and return it unpushed; the caller then presents it. A few methods
 * act on a navigation controller or an owner instead, and showGroupConversation is the one with
 * real logic: it reuses an open chat or rebuilds the stack. Several screens are delegated to
 * functions of their own area. Nothing is stored between calls.
 */
#include "iPhone/UI/Frame/FrameScreenNavigation.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/HVSurveyPage.h"
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "iPhone/UI/Activity/HVUIFavoriteController.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"
#include "iPhone/UI/Chat/ConversationScreens.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Contacts/MySelfCardViewController.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Documents/MapViewController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Groups/HVUIAssistantController.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Groups/HVUIFileController.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListController.h"
#include "iPhone/UI/Groups/HVUIGroupSettingsController.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "iPhone/UI/Login/HVChangePasswordController.h"
#include "iPhone/UI/More/HVUISysMessageViewControllerV2.h"
#include "iPhone/UI/Organization/HVUIOrgAdminInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberKeepedViewController.h"
#include "iPhone/UI/Organization/HVUIOrgRegisterController.h"

namespace quenta {

// Conversations ----------------------------------------------------------------------------------

std::shared_ptr<UIViewController> FrameScreenNavigation::personConversation(const Text& mobile) {
    auto chat = std::make_shared<HVUISingleChatDetailController>();
    // The screen is given the message group found for this mobile number, not the number itself.
    chat->setMsgList(HVUserMessageBuzManager().getPersonalMsgGroupByMobile(mobile));
    return chat;
}

// Brings the group's conversation to the front and returns the navigation controller that now
// holds it. If the chat is already in the given stack, the screens above it are popped. Otherwise
// both this stack and the conversation tab's go back to their roots and a new chat is pushed on
// the latter. With a stack of list, chat 7, members and settings, asking for 7 pops settings and
// members; asking for 9 empties the stack to the list and pushes chat 9 on the target.
std::shared_ptr<UINavigationController> FrameScreenNavigation::showGroupConversation(UINavigationController& navigation,
                                                                                     const GroupId& group,
                                                                                     bool animated) {
    // An absent id becomes 0, which is then used both for the search in the stack and for the
    // lookup in the store.
    const int64_t groupId = group.value_or(0);
    const auto& stack = navigation.viewControllers();
    // Searched from the top down, so if the same group is open twice the nearer chat is chosen and
    // the fewest screens are popped.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const auto chat = std::dynamic_pointer_cast<HVUIGroupChatDetailController>(*it);
        // Other kinds of screen fail the cast and a chat may have no group set yet, so both are
        // checked before the id is read.
        if (chat && chat->msgGroup() && chat->msgGroup()->msgGroupID == groupId) {
            navigation.popToViewController(*chat, animated);
            // Returns at once, because the pop has changed the stack being walked. The shared
            // pointer is taken from the controller itself, so the caller's navigation controller
            // must already be owned by one.
            return std::static_pointer_cast<UINavigationController>(navigation.shared_from_this());
        }
    }
    // Not animated, so it does not run against the animated push below. It also leaves the
    // caller's tab at its root when the chat opens in another one.
    navigation.popToRootViewControllerAnimated(false);
    auto target = ConversationScreens::conversationTab();
    // Without a conversation tab the chat opens in the caller's own stack, which is already at its
    // root by now.
    if (!target) target = std::static_pointer_cast<UINavigationController>(navigation.shared_from_this());
    target->popToRootViewControllerAnimated(false);
    // When the store has no such group nothing is pushed, and the caller gets the target standing
    // at its root.
    if (const auto group = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(groupId)) {
        auto chat = ConversationScreens::groupChat(group, HVResourceInfo(), nullptr);
        // Must precede the push, during which UIKit decides whether the tab bar is hidden.
        chat->setHidesBottomBarWhenPushed(true);
        target->pushViewController(chat, animated);
    }
    return target;
}

bool FrameScreenNavigation::popBackToConversationList(UINavigationController& navigation) {
    // The list's own class knows how to find itself in a stack; its answer is passed on unchanged.
    return GroupListViewController::popBackTo(navigation);
}

std::shared_ptr<UIViewController> FrameScreenNavigation::forwardingOfMessage(std::shared_ptr<HVChatData> message) {
    // The overload is picked by the argument type: a chat message here, a resource description in
    // forwardingOfDocument.
    return ConversationScreens::forwarding(std::move(message));
}

std::shared_ptr<UIViewController> FrameScreenNavigation::forwardingOfDocument(const HVResourceInfo& document) {
    return ConversationScreens::forwarding(document);
}

std::shared_ptr<UIViewController> FrameScreenNavigation::systemMessages() {
    return std::make_shared<HVUISysMessageViewControllerV2>();
}

// People -----------------------------------------------------------------------------------------

std::shared_ptr<UIViewController> FrameScreenNavigation::memberCard(std::shared_ptr<HVModelOrganizationMember> member) {
    auto card = std::make_shared<HVUIOrgMemberDetailInfoController>();
    card->setMember(member);
    // Here false makes the card read-only; ownCardForm sets a flag of the opposite sense, where
    // false makes it editable.
    card->setIsEditable(false);
    return card;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::groupMemberCard(
    const std::string& dialogId, std::shared_ptr<HVModelMessageGroupMember> member,
    std::shared_ptr<HVModelOrganizationMember> orgMember) {
    auto card = std::make_shared<HVUIGroupMemberController>();
    card->setDialogID(dialogId);
    card->setMember(std::move(member));
    // The card receives two models of the person, the group's member record and the
    // organisation's, along with the dialog id.
    card->setOrgMember(std::move(orgMember));
    return card;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::ownCard() {
    return std::make_shared<HVMySelfCardViewController>();
}

std::shared_ptr<UIViewController> FrameScreenNavigation::ownCardForm() {
    auto card = std::make_shared<MySelfCardViewController>();
    // Turns off read-only mode, which is what sets this form apart from the card made by ownCard,
    // a different class.
    card->setIsReadOnly(false);
    return card;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::keptMembers() {
    return std::make_shared<HVUIOrgMemberKeepedViewController>();
}

std::shared_ptr<UIViewController> FrameScreenNavigation::organisationAccount(std::shared_ptr<HVModelOrgAdmin> account) {
    auto info = std::make_shared<HVUIOrgAdminInfoController>();
    info->setOrg(std::move(account));
    return info;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::organisationRegistration() {
    return std::make_shared<HVUIOrgRegisterController>();
}

void FrameScreenNavigation::pushContactChooser(UINavigationController& navigation,
                                               std::weak_ptr<ContacterChooseDelegate> delegate,
                                               ContacterChooseDelegate::RequestType requestType) {
    // Pushing is left to the chooser's class, which also provides the matching way back used by
    // popPastContactChooser. Changes to what is pushed should be checked against both.
    HVUIContacterChooseViewController::pushFor(navigation, std::move(delegate), requestType);
}

void FrameScreenNavigation::popPastContactChooser(UINavigationController& navigation) {
    HVUIContacterChooseViewController::popPastChooser(navigation);
}

std::shared_ptr<UIViewController> FrameScreenNavigation::passwordChange() {
    return std::make_shared<HVChangePasswordController>();
}

// Groups -----------------------------------------------------------------------------------------

std::shared_ptr<UIViewController> FrameScreenNavigation::groupCreation(
    std::vector<std::shared_ptr<HVModelUniversalContacter>> people, GroupMode groupMode,
    std::weak_ptr<ConversationGroupCreateDelegate> delegate) {
    auto creation = std::make_shared<HVUICreateConversationGroupViewController>();
    // The delegate is moved as a weak pointer, so the creation screen does not keep its listener
    // alive.
    creation->setDelegate(std::move(delegate));
    // The people passed in are the screen's preset selection; an empty list is handed over like
    // any other.
    creation->setArrDefault(std::move(people));
    creation->setGroupMode(groupMode);
    return creation;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::groupSettings(std::shared_ptr<HVModelMessageGroup> group) {
    auto settings = std::make_shared<HVUIGroupSettingsController>();
    settings->setMsgGroup(std::move(group));
    return settings;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::groupNameEditor(std::shared_ptr<HVModelMessageGroup> group) {
    auto editor = std::make_shared<HVUISettingsTextViewController>();
    // The text editor is a general settings screen, and this type makes it edit the group's name.
    // The group must be set as well, as the type alone does not say which group.
    editor->setType(HVUISettingsTextViewController::kGroupName);
    editor->setMsgGroup(std::move(group));
    return editor;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::groupMembers(std::shared_ptr<HVModelMessageGroup> group) {
    auto members = std::make_shared<HVUIGroupMemberListController>();
    members->setMsgGroup(std::move(group));
    return members;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::groupAssistants(
    const std::shared_ptr<HVModelMessageGroup>& group, bool isCreator) {
    auto assistants = std::make_shared<HVUIAssistantController>();
    assistants->setIsCreator(isCreator);
    // The candidates are worked out from the group once, when the screen is made, and the screen
    // gets that list and not the group.
    assistants->setGroupChoose(HVUIGroupCheckInfo::candidatesOf(group));
    return assistants;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::groupDocuments(std::shared_ptr<HVModelMessageGroup> group,
                                                                        bool canEdit) {
    auto documents = std::make_shared<HVUIFileController>();
    documents->setMsgGroup(std::move(group));
    // The caller decides the editing right; it is not derived from the group here.
    documents->setCanEdit(canEdit);
    return documents;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::groupAlbum(std::shared_ptr<HVModelMessageGroup> group) {
    auto album = std::make_shared<HVUIGroupAlbumController>();
    album->setMsgGroup(std::move(group));
    return album;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::groupMicroblog(
    const std::shared_ptr<HVModelMessageGroup>& group) {
    auto microblog = std::make_shared<HVUIGroupWeiboController>();
    microblog->setMsgGroup(group);
    return microblog;
}

// Activities and conferences ---------------------------------------------------------------------

std::shared_ptr<UIViewController> FrameScreenNavigation::activityDetail(int64_t activityId) {
    auto detail = std::make_shared<HVUIActivityDetailController>();
    detail->setActivityID(activityId);
    return detail;
}

bool FrameScreenNavigation::openSurvey(int64_t surveyId, UIViewController& owner) {
    // The survey page opens itself on the owner, so there is no controller to return, just its
    // success flag.
    return HVSurveyPage::open(surveyId, owner);
}

std::shared_ptr<UIViewController> FrameScreenNavigation::activityComposer(ActivityType type, const GroupId& groupId) {
    // The enum travels as its number, so renumbering ActivityType would change which composer is
    // opened.
    auto composer = HVUIStartActivityViewController::initWithType(static_cast<int32_t>(type));
    // The composer takes a plain number, so no group is passed as 0; group 12 is passed as 12.
    composer->setQunId(groupId.value_or(0));
    return composer;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::surveyComposer(const GroupId& groupId) {
    // Uses the same rule as activityComposer: an absent group becomes 0.
    return HVUIStartSurveyController::initWithQunId(groupId.value_or(0));
}

std::shared_ptr<UIViewController> FrameScreenNavigation::favorites() {
    return std::make_shared<HVUIFavoriteController>();
}

std::shared_ptr<UIViewController> FrameScreenNavigation::conferenceControl(
    std::shared_ptr<HVModelAudioConference> conference) {
    auto control = std::make_shared<HVUIAudioConferenceControlViewController>();
    control->setConference(std::move(conference));
    return control;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::conferenceList(ConferenceListKind kind,
                                                                        const GroupId& groupId) {
    auto list = std::make_shared<HVUIAudioConferenceListViewController>();
    // The optional id is passed on as it is, so the list can tell no group from group 0, unlike
    // the composers above.
    list->setQunId(groupId);
    // The kind is passed as its number, so the order of ConferenceListKind's values matters to the
    // list screen.
    list->setType(static_cast<int>(kind));
    return list;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::conferenceCreation(
    std::vector<std::shared_ptr<HVModelUniversalContacter>> people, const GroupId& groupId) {
    auto creation = std::make_shared<HVUICreateAudioConferenceViewController>();
    creation->setArrDefault(std::move(people));
    // As in conferenceList, an absent group stays absent and is not turned into 0.
    creation->setQunId(groupId);
    return creation;
}

// Pages, documents and places --------------------------------------------------------------------

std::shared_ptr<UIViewController> FrameScreenNavigation::webPage(const std::string& caption, const std::string& url) {
    auto page = std::make_shared<WebHalvomeViewController>();
    page->setCaption(caption);
    // The page is loaded from an address. htmlPage uses the same controller but gives it the
    // markup itself, and each sets just one of the two sources.
    page->setUrl(url);
    return page;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::htmlPage(const std::string& caption, const std::string& html) {
    auto page = std::make_shared<WebHalvomeViewController>();
    page->setCaption(caption);
    page->setloadHtml(html);
    return page;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::documentViewer(const HVResourceInfo& document,
                                                                        const std::string& caption) {
    auto viewer = std::make_shared<WebHalvomeViewController>();
    // Documents are scaled to the width of the view; webPage and htmlPage leave this setting at
    // the controller's default.
    viewer->setScalesPageToFit(true);
    viewer->setResInfo(document);
    viewer->setCaption(caption);
    // Turns off caption changes, so the caption given above is meant to stay while the document
    // loads.
    viewer->setChangeCaption(false);
    return viewer;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::documentChooser(
    std::weak_ptr<HVUIDocumentSelectDelegete> delegate) {
    auto chooser = std::make_shared<HVUIDocumentSelectController>();
    chooser->setDelegate(std::move(delegate));
    return chooser;
}

std::shared_ptr<UIViewController> FrameScreenNavigation::myDocuments() {
    return std::make_shared<HVUIMyDocumentController>();
}

std::shared_ptr<UIViewController> FrameScreenNavigation::placeOnMap(const std::string& name, double latitude,
                                                                    double longitude) {
    // The map controller has two ways of being made: with a named place to show, as here, or with
    // a delegate to report to, as in placePicker.
    return MapViewController::initWithName(name, latitude, longitude);
}

std::shared_ptr<UIViewController> FrameScreenNavigation::placePicker(
    std::weak_ptr<MapViewControllerDelegate> delegate) {
    return MapViewController::initWithDelegate(std::move(delegate));
}

}  // namespace quenta
