#include "iPhone/UI/Shared/ScreenNavigation.h"

#include <cstdio>

namespace quenta {

namespace {

// Opens nothing, and says which opener was asked: what a program or test without the frame's
// navigation gets, so that a missing installation shows instead of crashing.
class AbsentScreenNavigation final : public ScreenNavigation {
public:
    // Every override passes its own method name as a literal, so the message tells which opener
    // was asked. An opener added to the interface as pure virtual needs an override here too, or
    // this class stays abstract and can no longer be created.
    std::shared_ptr<UIViewController> personConversation(const Text&) override { return none("personConversation"); }
    // Null here means there is no navigation to put further screens on, so a caller that pushes
    // something on top has to check the answer first.
    std::shared_ptr<UINavigationController> showGroupConversation(UINavigationController&, const GroupId&,
                                                                  bool) override {
        return none("showGroupConversation");
    }
    bool popBackToConversationList(UINavigationController&) override {
        none("popBackToConversationList");
        // The same answer as for a stack without a conversation list, so a caller's fallback for
        // that case runs here as well.
        return false;
    }
    std::shared_ptr<UIViewController> forwardingOfMessage(std::shared_ptr<HVChatData>) override {
        return none("forwardingOfMessage");
    }
    std::shared_ptr<UIViewController> forwardingOfDocument(const HVResourceInfo&) override {
        return none("forwardingOfDocument");
    }
    std::shared_ptr<UIViewController> systemMessages() override { return none("systemMessages"); }
    std::shared_ptr<UIViewController> memberCard(std::shared_ptr<HVModelOrganizationMember>) override {
        return none("memberCard");
    }
    std::shared_ptr<UIViewController> groupMemberCard(const std::string&, std::shared_ptr<HVModelMessageGroupMember>,
                                                      std::shared_ptr<HVModelOrganizationMember>) override {
        return none("groupMemberCard");
    }
    std::shared_ptr<UIViewController> ownCard() override { return none("ownCard"); }
    std::shared_ptr<UIViewController> ownCardForm() override { return none("ownCardForm"); }
    std::shared_ptr<UIViewController> keptMembers() override { return none("keptMembers"); }
    std::shared_ptr<UIViewController> organisationAccount(std::shared_ptr<HVModelOrgAdmin>) override {
        return none("organisationAccount");
    }
    std::shared_ptr<UIViewController> organisationRegistration() override { return none("organisationRegistration"); }
    // The delegate is dropped without being called, so a screen waiting for a choice gets no
    // answer. The same holds for the other openers here that take a delegate.
    void pushContactChooser(UINavigationController&, std::weak_ptr<ContacterChooseDelegate>,
                            ContacterChooseDelegate::RequestType) override {
        none("pushContactChooser");
    }
    void popPastContactChooser(UINavigationController&) override { none("popPastContactChooser"); }
    std::shared_ptr<UIViewController> passwordChange() override { return none("passwordChange"); }
    std::shared_ptr<UIViewController> groupCreation(std::vector<std::shared_ptr<HVModelUniversalContacter>>, GroupMode,
                                                    std::weak_ptr<ConversationGroupCreateDelegate>) override {
        return none("groupCreation");
    }
    std::shared_ptr<UIViewController> groupSettings(std::shared_ptr<HVModelMessageGroup>) override {
        return none("groupSettings");
    }
    std::shared_ptr<UIViewController> groupNameEditor(std::shared_ptr<HVModelMessageGroup>) override {
        return none("groupNameEditor");
    }
    std::shared_ptr<UIViewController> groupMembers(std::shared_ptr<HVModelMessageGroup>) override {
        return none("groupMembers");
    }
    std::shared_ptr<UIViewController> groupAssistants(const std::shared_ptr<HVModelMessageGroup>&, bool) override {
        return none("groupAssistants");
    }
    std::shared_ptr<UIViewController> groupDocuments(std::shared_ptr<HVModelMessageGroup>, bool) override {
        return none("groupDocuments");
    }
    std::shared_ptr<UIViewController> groupAlbum(std::shared_ptr<HVModelMessageGroup>) override {
        return none("groupAlbum");
    }
    std::shared_ptr<UIViewController> groupMicroblog(const std::shared_ptr<HVModelMessageGroup>&) override {
        return none("groupMicroblog");
    }
    std::shared_ptr<UIViewController> activityDetail(int64_t) override { return none("activityDetail"); }
    bool openSurvey(int64_t, UIViewController&) override {
        none("openSurvey");
        // Reads to the caller like a survey that has no page.
        return false;
    }
    std::shared_ptr<UIViewController> activityComposer(ActivityType, const GroupId&) override {
        return none("activityComposer");
    }
    std::shared_ptr<UIViewController> surveyComposer(const GroupId&) override { return none("surveyComposer"); }
    std::shared_ptr<UIViewController> favorites() override { return none("favorites"); }
    std::shared_ptr<UIViewController> conferenceControl(std::shared_ptr<HVModelAudioConference>) override {
        return none("conferenceControl");
    }
    std::shared_ptr<UIViewController> conferenceList(ConferenceListKind, const GroupId&) override {
        return none("conferenceList");
    }
    std::shared_ptr<UIViewController> conferenceCreation(std::vector<std::shared_ptr<HVModelUniversalContacter>>,
                                                         const GroupId&) override {
        return none("conferenceCreation");
    }
    std::shared_ptr<UIViewController> webPage(const std::string&, const std::string&) override {
        return none("webPage");
    }
    std::shared_ptr<UIViewController> htmlPage(const std::string&, const std::string&) override {
        return none("htmlPage");
    }
    std::shared_ptr<UIViewController> documentViewer(const HVResourceInfo&, const std::string&) override {
        return none("documentViewer");
    }
    std::shared_ptr<UIViewController> documentChooser(std::weak_ptr<HVUIDocumentSelectDelegete>) override {
        return none("documentChooser");
    }
    std::shared_ptr<UIViewController> myDocuments() override { return none("myDocuments"); }
    std::shared_ptr<UIViewController> placeOnMap(const std::string&, double, double) override {
        return none("placeOnMap");
    }
    std::shared_ptr<UIViewController> placePicker(std::weak_ptr<MapViewControllerDelegate>) override {
        return none("placePicker");
    }

private:
    // Returns nullptr_t because that converts to a shared_ptr of either controller type, so one
    // helper serves all openers. Those answering bool or nothing call it just for the message.
    // Before any installation, current().ownCard() prints that "ownCard opens nothing" and answers
    // a null pointer.
    static std::nullptr_t none(const char* opener) {
        std::fprintf(stderr, "ScreenNavigation: no navigation is installed; %s opens nothing\n", opener);
        return nullptr;
    }
};

// Returns a reference to the slot itself, not a copy of the pointer, because install() assigns
// through it.
std::shared_ptr<ScreenNavigation>& installedNavigation() {
    // A static inside the function is made on the first call, so current() and install() work even
    // when called while other static objects are still being initialised.
    static std::shared_ptr<ScreenNavigation> navigation = std::make_shared<AbsentScreenNavigation>();
    return navigation;
}

}  // namespace

// The reference is valid only as long as the slot or another owner keeps the object. Installing
// another navigation can destroy it, so ask again for each use instead of storing the result.
ScreenNavigation& ScreenNavigation::current() { return *installedNavigation(); }

void ScreenNavigation::install(std::shared_ptr<ScreenNavigation> navigation) {
    // The pointer is tested before it is moved from. The assignment releases the slot's share in
    // the previous navigation, which is destroyed here if nobody else owns it.
    installedNavigation() = navigation ? std::move(navigation) : std::make_shared<AbsentScreenNavigation>();
}

}  // namespace quenta
