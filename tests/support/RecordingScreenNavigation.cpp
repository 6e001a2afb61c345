/*
 * Answers requests to open screens by writing the method's name into asked_ and, where a screen is
 * wanted, handing back a plain controller titled with that name. A listener registered during
 * static initialisation puts a new recording in place as each test starts, and tests reach it
 * through installed(). Arguments are not recorded and delegates are not called, so a test learns
 * which screen was asked for, not with what. Two methods also push the controller, one pops, and
 * two answer false.
 */
#include "tests/support/RecordingScreenNavigation.h"

#include <gtest/gtest.h>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta::test {

namespace {

// A static inside a function is created on first use, so it does not depend on the order in which
// source files initialise their globals. The pointer is empty until the first test starts.
std::shared_ptr<RecordingScreenNavigation>& installedRecording() {
    static std::shared_ptr<RecordingScreenNavigation> navigation;
    return navigation;
}

// Installs a fresh navigation before each test, so no test sees another's openings.
class FreshNavigationPerTest : public ::testing::EmptyTestEventListener {
    // GoogleTest calls this before it constructs the fixture, so fixture constructors and SetUp
    // already find the new recording.
    void OnTestStart(const ::testing::TestInfo&) override {
        // Assigning here lets go of the previous recording, so a reference from installed() must
        // not be kept from one test to the next.
        installedRecording() = std::make_shared<RecordingScreenNavigation>();
        ScreenNavigation::install(installedRecording());
    }
};

// The constant exists for its initialiser, which runs before main and so before any test. The
// listener list takes ownership of the appended object.
const bool kInstalledPerTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshNavigationPerTest);
    return true;
}();

}  // namespace

// Valid only once a test has started; before that there is no recording to dereference.
RecordingScreenNavigation& RecordingScreenNavigation::installed() { return *installedRecording(); }

// The name serves twice: open("favorites") appends "favorites" to asked_ and returns a controller
// titled "favorites", so a test can check either the request or the screen that ended up on
// display.
std::shared_ptr<UIViewController> RecordingScreenNavigation::open(const char* opener) {
    asked_.emplace_back(opener);
    auto screen = std::make_shared<UIViewController>();
    screen->setTitle(opener);
    return screen;
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::personConversation(const Text&) {
    return open("personConversation");
}

std::shared_ptr<UINavigationController> RecordingScreenNavigation::showGroupConversation(
    UINavigationController& navigation, const GroupId&, bool) {
    // Pushed without animation, so a test has no transition to wait for.
    navigation.pushViewController(open("showGroupConversation"), false);
    // The navigation controller must already be owned by a shared_ptr, otherwise shared_from_this
    // throws. The result shares that ownership and is the same controller that was passed in.
    return std::static_pointer_cast<UINavigationController>(navigation.shared_from_this());
}

// Records the request but leaves the stack alone. The answer is false every time, so callers take
// the path for a list that was not returned to.
bool RecordingScreenNavigation::popBackToConversationList(UINavigationController&) {
    asked_.emplace_back("popBackToConversationList");
    return false;
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::forwardingOfMessage(std::shared_ptr<HVChatData>) {
    return open("forwardingOfMessage");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::forwardingOfDocument(const HVResourceInfo&) {
    return open("forwardingOfDocument");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::systemMessages() { return open("systemMessages"); }

std::shared_ptr<UIViewController> RecordingScreenNavigation::memberCard(std::shared_ptr<HVModelOrganizationMember>) {
    return open("memberCard");
}

// Recorded under a different name from memberCard, so a test can tell which of the two cards a
// caller chose.
std::shared_ptr<UIViewController> RecordingScreenNavigation::groupMemberCard(
    const std::string&, std::shared_ptr<HVModelMessageGroupMember>, std::shared_ptr<HVModelOrganizationMember>) {
    return open("groupMemberCard");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::ownCard() { return open("ownCard"); }

std::shared_ptr<UIViewController> RecordingScreenNavigation::ownCardForm() { return open("ownCardForm"); }

std::shared_ptr<UIViewController> RecordingScreenNavigation::keptMembers() { return open("keptMembers"); }

std::shared_ptr<UIViewController> RecordingScreenNavigation::organisationAccount(std::shared_ptr<HVModelOrgAdmin>) {
    return open("organisationAccount");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::organisationRegistration() {
    return open("organisationRegistration");
}

// Unlike the methods that return a screen, this one puts it on the caller's stack itself. The
// delegate is dropped, so a test that needs a choice has to deliver it on its own.
void RecordingScreenNavigation::pushContactChooser(UINavigationController& navigation,
                                                   std::weak_ptr<ContacterChooseDelegate>,
                                                   ContacterChooseDelegate::RequestType) {
    navigation.pushViewController(open("pushContactChooser"), false);
}

// Pops a single controller, whichever is on top. Straight after pushContactChooser this restores
// the earlier stack, while asked_ holds both names in call order.
void RecordingScreenNavigation::popPastContactChooser(UINavigationController& navigation) {
    asked_.emplace_back("popPastContactChooser");
    navigation.popViewControllerAnimated(false);
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::passwordChange() { return open("passwordChange"); }

// The chosen people are discarded when the call returns, so they cannot be checked through the
// recording.
std::shared_ptr<UIViewController> RecordingScreenNavigation::groupCreation(
    std::vector<std::shared_ptr<HVModelUniversalContacter>>, GroupMode, std::weak_ptr<ConversationGroupCreateDelegate>) {
    return open("groupCreation");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::groupSettings(std::shared_ptr<HVModelMessageGroup>) {
    return open("groupSettings");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::groupNameEditor(std::shared_ptr<HVModelMessageGroup>) {
    return open("groupNameEditor");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::groupMembers(std::shared_ptr<HVModelMessageGroup>) {
    return open("groupMembers");
}

// The flag leaves no trace: calls with true and false add the same entry.
std::shared_ptr<UIViewController> RecordingScreenNavigation::groupAssistants(const std::shared_ptr<HVModelMessageGroup>&,
                                                                           bool) {
    return open("groupAssistants");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::groupDocuments(std::shared_ptr<HVModelMessageGroup>, bool) {
    return open("groupDocuments");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::groupAlbum(std::shared_ptr<HVModelMessageGroup>) {
    return open("groupAlbum");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::groupMicroblog(const std::shared_ptr<HVModelMessageGroup>&) {
    return open("groupMicroblog");
}

// The number is not kept either: asking for activities 1 and 2 gives two equal entries, so only
// the count and order of requests can be told.
std::shared_ptr<UIViewController> RecordingScreenNavigation::activityDetail(int64_t) { return open("activityDetail"); }

// No controller is made or pushed here, so the name goes into asked_ directly. The caller's screen
// stays untouched and is told false.
bool RecordingScreenNavigation::openSurvey(int64_t, UIViewController&) {
    asked_.emplace_back("openSurvey");
    return false;
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::activityComposer(ActivityType, const GroupId&) {
    return open("activityComposer");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::surveyComposer(const GroupId&) {
    return open("surveyComposer");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::favorites() { return open("favorites"); }

std::shared_ptr<UIViewController> RecordingScreenNavigation::conferenceControl(std::shared_ptr<HVModelAudioConference>) {
    return open("conferenceControl");
}

// One name covers every kind of list, so a test cannot tell from the entry which kind was
// requested.
std::shared_ptr<UIViewController> RecordingScreenNavigation::conferenceList(ConferenceListKind, const GroupId&) {
    return open("conferenceList");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::conferenceCreation(
    std::vector<std::shared_ptr<HVModelUniversalContacter>>, const GroupId&) {
    return open("conferenceCreation");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::webPage(const std::string&, const std::string&) {
    return open("webPage");
}

// Nothing is loaded or rendered; only the name separates this request from webPage.
std::shared_ptr<UIViewController> RecordingScreenNavigation::htmlPage(const std::string&, const std::string&) {
    return open("htmlPage");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::documentViewer(const HVResourceInfo&, const std::string&) {
    return open("documentViewer");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::documentChooser(std::weak_ptr<HVUIDocumentSelectDelegete>) {
    return open("documentChooser");
}

std::shared_ptr<UIViewController> RecordingScreenNavigation::myDocuments() { return open("myDocuments"); }

std::shared_ptr<UIViewController> RecordingScreenNavigation::placeOnMap(const std::string&, double, double) {
    return open("placeOnMap");
}

// The delegate hears of no place, so code that waits for a picked position stays waiting unless
// the test calls the delegate itself.
std::shared_ptr<UIViewController> RecordingScreenNavigation::placePicker(std::weak_ptr<MapViewControllerDelegate>) {
    return open("placePicker");
}

}  // namespace quenta::test
