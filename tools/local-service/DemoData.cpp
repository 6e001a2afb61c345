/*
 * Fills the desks with a fixed set of sample records through their own add, create and send
 * methods, in one pass and with no request involved. The steps depend on each other: accounts and
 * the directory come first, then the groups, and the ids those calls return are carried into the
 * posts, the activity and the favourite that refer to them. Two helpers build the parts that need
 * several linked calls, and the ids worth looking up later go back to the caller in the returned
 * struct.
 */
#include "tools/local-service/DemoData.h"

#include <memory>
#include <string>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Clock.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/ServiceDesks.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

namespace {
// Wire values, written here again: the service shares no code with the client, so a wrong value in
// one is not mirrored in the other.
constexpr int64_t kMicroblogGroupMode = 11;
constexpr int64_t kSignUpActivityCategory = 2;
// 86,400,000 milliseconds; the largest product is computed as int before it is widened, and it
// still fits in 32 bits.
constexpr int64_t kDayMillis = 24 * 3600 * 1000;
constexpr const char* kDemoDocumentResource = "demo-document-plan";

// Creates the group first because its id becomes the dialog id of both posts, and returns that id
// for the caller to keep.
int64_t addMicroblog(ServiceDesks& desks) {
    const int64_t group = desks.groups.createGroup(DemoData::kMobile, "Product news",
                                                   {{{"loginName", DemoData::kPeerMobile}, {"name", DemoData::kPeerName}}},
                                                   {{"mode", kMicroblogGroupMode}});
    // Builds a post the way the other desks read one: a group id of 7 gives the dialog id "Qun-7",
    // which FavoriteSources parses back to 7, and the text goes in as Base64 because readers of
    // "message" decode it.
    const auto post = [&](const char* author, const std::string& text) {
        return desks.microblogs.addPost({{"dialogId", "Qun-" + std::to_string(group)},
                                         {"selfInfo", author},
                                         {"message", Base64::encode(std::string_view(text))},
                                         {"category", 0},
                                         {"contentType", 0}});
    };
    // The id of this post is kept because the comment below has to name it; the second post needs
    // no follow-up, so its id is dropped.
    const int64_t design = post(DemoData::kPeerMobile, "新版登录页的设计稿已经上传，大家看看有什么意见");
    desks.comments.add(design, MicroblogDesk::kPostCommentCategory, DemoData::kMobile, "按钮的颜色可以再淡一些");
    post(DemoData::kMobile, "本周迭代的需求已经排好，请各位认领任务。");
    return group;
}

void addDocument(ServiceDesks& desks, ResourceDesk& resources) {
    const std::string text = "第一季度计划\n1. 新版登录页\n2. 组织通讯录提速\n";
    // The upload has to come before the document is added: DocumentDesk looks the resource id up
    // in its store and registers nothing when the file is missing. The text is 63 bytes long in
    // UTF-8, so the document's "showSize" becomes "63B".
    resources.store().upload(kDemoDocumentResource, {std::make_shared<const Bytes>(text.begin(), text.end()), "text/plain", "季度计划.txt"});
    desks.documents.add(DemoData::kMobile,
                        {{"resourceId", kDemoDocumentResource}, {"documentName", "季度计划.txt"}, {"mimeType", "text/plain"}});
}
}  // namespace

// Expects desks that do not hold these records yet: FavoriteDesk and DocumentDesk, for instance,
// give each added record a new id, so a second call would add the favourite and the document
// again.
DemoData DemoData::seed(SessionDesk& sessions, ServiceDesks& desks, ResourceDesk& resources,
                        const OrganisationDesk::Size& directory) {
    DemoData demo;
    sessions.addAccount(kMobile, kPassword);
    sessions.addAccount(kPeerMobile, kPassword);
    desks.organisations.generate(kMobile, kName, directory);
    // Follows generate, since the branch the peer joins belongs to the directory built there.
    desks.organisations.addToHomeBranch(kMobile, kPeerMobile, kPeerName, "产品经理");

    demo.teamGroup = desks.groups.createGroup(kMobile, "Product team", {{{"loginName", kPeerMobile}, {"name", kPeerName}}});
    // The creator here is neither of the two accounts added above, which is what leaves kMobile a
    // plain member. No account is added in this function for this creator or for the third member.
    desks.groups.createGroup("13800000002", "Lunch", {{{"loginName", kMobile}}, {{"loginName", "13800000003"}}});
    desks.groups.createGroup(kMobile, "Release", {});
    demo.microblogGroup = addMicroblog(desks);

    // Read once, so that the activity's creation and start are the same instant and its end lies
    // exactly 259,200,000 milliseconds (three days) later.
    const int64_t now = Clock::current()->wallMillis();
    // Needs teamGroup to be set already, as "qunId" ties the activity to that group. The peer is
    // its creator, so to kMobile it is somebody else's activity.
    demo.activity = desks.activities.add({{"category", kSignUpActivityCategory},
                                          {"qunId", demo.teamGroup},
                                          {"creatorLoginName", kPeerMobile},
                                          {"title", "周五团建"},
                                          {"content", "周五下午去爬山，请报名"},
                                          {"activityOptions", {{{"content", "参加"}}, {{"content", "不参加"}}}},
                                          {"voteLimit", 1},
                                          {"overt", 1},
                                          {"createTime", now},
                                          {"startTime", now},
                                          {"endTime", now + 3 * kDayMillis}});
    addDocument(desks, resources);
    // Stored through FavoriteDesk::add, which does not ask the source reader, so the shown fields
    // are written out by hand. The desk adds "id", "owner" and, as none is given here,
    // "createTime".
    desks.favorites.add(kMobile, {{"content", "下周一上午十点评审新版登录页"},
                                  {"title", "Product team"},
                                  {"authorName", kPeerName},
                                  {"qunId", demo.teamGroup},
                                  {"sourceCategory", 0},
                                  {"sourceCreateTime", now}});

    desks.contacts.addContact(kMobile, {{"activeCard", {{"name", kPeerName}, {"contactWays", {{{"type", 1}, {"value", kPeerMobile}}}}}}});
    // The dialog id is a mobile without the "Qun-" prefix, which marks a message to a person and
    // not to a group.
    desks.messages.send(OrganisationDesk::accountLoginName(OrganisationDesk::kFirstOrganisationId),
                        {{"messageType", 1},
                         {"dialogId", kMobile},
                         {"message", Base64::encode(std::string_view("您好，这里是组织1的管理员帐号。"))},
                         {"contentType", 0}});
    desks.contacts.setOwnCard(kMobile, {{"id", 900}, {"name", kName}, {"company", "Quenta"}, {"position", "Tester"},
                                        {"contactWays", {{{"type", 1}, {"name", "手机"}, {"value", kMobile}}}}});
    desks.contacts.setOwnCard(kPeerMobile, {{"id", 901}, {"name", kPeerName}, {"company", "Quenta"}, {"position", "产品经理"},
                                            {"contactWays", {{{"type", 1}, {"name", "手机"}, {"value", kPeerMobile}}}}});
    return demo;
}

}  // namespace quenta::service
