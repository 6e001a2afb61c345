/*
 * Checks the model behind a row of the conversation list and the cell that draws it. An adapter
 * wraps a personal conversation, a group or the system entry and answers for its name, kind, time
 * and keyword match; the cell turns that into texts, marks and positions. The records are built in
 * memory by the helpers below and are not stored, so a case sets just the fields it depends on.
 * Most cases run a table of inputs and print the input or its index when one fails.
 */
#include <gtest/gtest.h>

#include "Core/Model/ReceivedName.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "iPhone/UI/Chat/HVMessageListAdapter.h"
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

// Each group gets the id 1, so groups are told apart by name here. Neither a newest message nor a
// creation time is set; a case that needs a time adds it.
std::shared_ptr<HVModelMessageGroup> group(const std::string& name, int64_t mode, bool forbidSms = false) {
    auto made = std::make_shared<HVModelMessageGroup>();
    made->msgGroupID = 1;
    made->setConverGroupName(name);
    made->mode = mode;
    made->isForbitSMS = forbidSms;
    return made;
}

// Sets the mobile alone. Without a last message the row has no time, and without a stored name it
// goes by the mobile.
std::shared_ptr<HVModelPersonalMsgGroup> personal(const std::string& mobile) {
    auto made = std::make_shared<HVModelPersonalMsgGroup>();
    made->currMobile = mobile;
    return made;
}

// A missing text and an empty one are different inputs, hence the optional parameters. The date is
// left to the caller.
std::shared_ptr<HVModelMessage> message(std::optional<std::string> text, std::optional<std::string> mime) {
    auto made = std::make_shared<HVModelMessage>();
    made->msgText = std::move(text);
    made->mimeType = std::move(mime);
    return made;
}

// Adds nothing to its base. The cases use the environment that the base sets up, but do not show
// the list.
class HVMessageListAdapterTest : public test::ConversationsFixture {};

// A keyword matches as plain text or as pinyin, where each character can be given by the start of
// its syllable: "ces" is ce + s for 测试. The match may begin at a later character ("shi") and pass
// over one ("cz" for 测试组), but must keep the order, so "sc" fails. Case does not count, Latin
// letters mix with pinyin ("teamcs"), and an empty keyword matches nothing.
TEST_F(HVMessageListAdapterTest, KeywordsMatchByTextOrByThePinyinOfTheName) {
    struct Case {
        const char* name;
        const char* keyword;
        bool matches;
    };
    const Case cases[] = {
        {"测试", "cs", true},       {"测试", "ces", true},    {"测试", "cshi", true},  {"测试", "ceshi", true},
        {"测试", "CeShi", true},    {"测试", "c", true},      {"测试", "shi", true},   {"测试", "测", true},
        {"测试", "测验", false},    {"测试", "sc", false},    {"测试", "cesx", false}, {"测试", "", false},
        {"测试组", "sz", true},     {"测试组", "cz", true},   {"测试组", "zc", false}, {"Team测试", "Te", true},
        {"Team测试", "teamcs", true}, {"Team测试", "TEAMX", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HVMessageListAdapter::adapterWithMessageGroup(group(c.name, 0))->keywordHasInCapital(c.keyword),
                  c.matches)
            << c.name << " ~ " << c.keyword;
    }
}

// Personal conversations are type 0 and the system entry is type 3. Groups are type 2 in modes 1
// and 2, and type 1 in modes 0 and 3. Mode 3 differs from mode 0 by being free, and the SMS flag
// leaves the type as it is.
TEST_F(HVMessageListAdapterTest, TheEntryKindFollowsTheRecordAndTheGroupMode) {
    struct Case {
        std::shared_ptr<HVMessageListAdapter> adapter;
        int32_t type;
        bool free;
        bool forbidSms;
    };
    const Case cases[] = {
        {HVMessageListAdapter::adapterWithPersonal(personal("13900000005")), 0, true, false},
        {HVMessageListAdapter::adapterWithMessageGroup(group("g", 0)), 1, false, false},
        {HVMessageListAdapter::adapterWithMessageGroup(group("g", 1)), 2, false, false},
        {HVMessageListAdapter::adapterWithMessageGroup(group("g", 2)), 2, false, false},
        {HVMessageListAdapter::adapterWithMessageGroup(group("g", 3)), 1, true, false},
        {HVMessageListAdapter::adapterWithMessageGroup(group("g", 0, true)), 1, false, true},
        {HVMessageListAdapter::adapterWithSystemMessage(), 3, true, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].adapter->type(), cases[i].type) << i;
        EXPECT_EQ(cases[i].adapter->isFree(), cases[i].free) << i;
        EXPECT_EQ(cases[i].adapter->isForbidSMS(), cases[i].forbidSms) << i;
    }
    // The system entry carries neither message nor time, so sorting treats it like any other entry
    // without a time.
    const auto system = HVMessageListAdapter::adapterWithSystemMessage();
    EXPECT_EQ(system->getName(), "Quenta使");
    EXPECT_FALSE(system->getLastMessage());
    EXPECT_FALSE(system->getUpdateTime());
    EXPECT_EQ(HVMessageListAdapter::adapterWithPersonal(personal("13900000005"))->getName(), "13900000005")
        << "a peer without a stored name goes by the mobile";
}

TEST_F(HVMessageListAdapterTest, SortingPutsTheNewestFirstAndEntriesWithoutATimeLastInTheirOrder) {
    // Gives a conversation whose sort time is the date of its last message.
    auto withLast = [](const std::string& mobile, int64_t date) {
        auto made = personal(mobile);
        made->lastMessage = message("x", std::nullopt);
        made->lastMessage->date = date;
        return HVMessageListAdapter::adapterWithPersonal(made);
    };
    auto created = group("created", 0);
    // A group without messages sorts by its creation time: 2500 puts it between the messages of
    // 3000 and 1000.
    created->converGroupCreateTime = 2500;
    // One entry without a time stands at the front and one at the end, so the sort has to move the
    // first behind the dated rows and still keep it ahead of the second.
    std::vector<std::shared_ptr<HVMessageListAdapter>> rows = {
        HVMessageListAdapter::adapterWithPersonal(personal("none-1")), withLast("old", 1000),
        HVMessageListAdapter::adapterWithMessageGroup(created), withLast("new", 3000),
        HVMessageListAdapter::adapterWithPersonal(personal("none-2"))};
    HVMessageListAdapter::sortNewestFirst(rows);
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"new", "created", "old", "none-1", "none-2"}));
}

TEST_F(HVMessageListAdapterTest, TheRowShowsTheLastMessageItsTimeAndTheUnreadBadge) {
    struct TextCase {
        std::shared_ptr<HVModelMessage> message;
        const char* shown;
    };
    // The text is trimmed for display. When it is missing or empty, the MIME type chooses a mark:
    // voice, picture, or document for the PDF. A null message gives an empty text, and so does one
    // of blanks without a MIME type.
    const TextCase texts[] = {
        {nullptr, ""},
        {message("  你好 \n", std::nullopt), "你好"},
        {message("   ", std::nullopt), ""},
        {message(std::nullopt, "voice"), "[语音]"},
        {message("", "image/jpeg"), "[图片]"},
        {message(std::nullopt, "application/pdf"), "[文档]"},
    };
    for (const auto& c : texts) EXPECT_EQ(UITableCellContactWayListItem::lastMessageText(c.message.get()), c.shown);
    const auto spaced = message("  你好 \n", std::nullopt);
    // The result is dropped on purpose: the call is made to see whether trimming changes the
    // record.
    UITableCellContactWayListItem::lastMessageText(spaced.get());
    EXPECT_EQ(spaced->msgText, "  你好 \n") << "the record keeps its own text";

    const int64_t now = CoreUtils::getLongFormatWithNowDate();
    const Date today = CoreUtils::getDateFormatWithLong(now);
    EXPECT_EQ(UITableCellContactWayListItem::timeText(now), CoreUtils::getTimeStringWithDate(today));
    // One day is 86'400'000 ms, so the same hour yesterday reads as the word for yesterday and not
    // as a time.
    EXPECT_EQ(UITableCellContactWayListItem::timeText(now - 86'400'000), "昨天");
    // A missing time does not give an empty text but a fixed date.
    EXPECT_EQ(UITableCellContactWayListItem::timeText(std::nullopt), "01月01日");

    // Zero and negative counts give no badge text, 99 is the last count written out, and from 100
    // on three dots take its place.
    const std::pair<int64_t, const char*> badges[] = {{0, ""}, {-1, ""}, {1, "1"}, {99, "99"}, {100, "..."}};
    for (const auto& [count, text] : badges) EXPECT_EQ(UITableCellContactWayListItem::badgeText(count), text);
}

// Compares cells of four groups that differ in mode or SMS flag; the marks and the room left for
// the name must follow from the record alone.
TEST_F(HVMessageListAdapterTest, GroupRowsShowTheirSmsAndMuteMarks) {
    auto cellFor = [](std::shared_ptr<HVModelMessageGroup> record) {
        auto cell = std::make_shared<UITableCellContactWayListItems>(UITableViewCell::Style::defaultStyle, "Cell");
        cell->setAdapter(HVMessageListAdapter::adapterWithMessageGroup(std::move(record)));
        return cell;
    };
    const auto plain = cellFor(group("普通", 0));
    const auto sms = cellFor(group("短信群", 2));
    const auto online = cellFor(group("在线群", 3));
    const auto muted = cellFor(group("免打扰", 0, true));
    EXPECT_FALSE(plain->typeImg()->isHidden());
    // Mode 3 is the free kind, and its row goes without the type picture.
    EXPECT_TRUE(online->typeImg()->isHidden());
    EXPECT_TRUE(plain->noRecvLabel()->isHidden());
    EXPECT_EQ(plain->typeImg()->frame().origin.x, 298 - 15);
    EXPECT_FALSE(muted->noRecvLabel()->isHidden());
    // The mute mark takes 20 points at the right, so the type picture moves from x 283 to x 263.
    EXPECT_EQ(muted->typeImg()->frame().origin.x, 298 - 35);
    // The name label of a mode 2 group is 20 points narrower than that of a mode 0 group.
    EXPECT_EQ(plain->nameLabel()->frame().size.width - sms->nameLabel()->frame().size.width, 20);
}

// A name as long as the service may give one stays left of the time and is cut short, in a row
// of every kind of group and with or without an unread count.
TEST_F(HVMessageListAdapterTest, ALongGroupNameStopsLeftOfTheTimeAndIsCut) {
    // Each 群 takes 3 bytes in UTF-8, so the loop below stops at the last whole character that
    // fits. With a limit of 64 bytes, for instance, it would stop at 21 characters, or 63 bytes.
    std::string name;
    while (name.size() + 3 <= ReceivedName::kMaxBytes) name += "群";
    for (const int64_t mode : {0, 2, 3}) {
        for (const int64_t unread : {0, 5}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", unread " + std::to_string(unread));
            auto record = group(name, mode);
            record->unReadedCount = unread;
            record->msgNewest = message("hello", std::nullopt);
            // The message needs a date of today, so that the cell shows a time the name could run
            // into.
            record->msgNewest->date = CoreUtils::getLongFormatWithNowDate();
            auto cell = std::make_shared<UITableCellContactWayListItems>(UITableViewCell::Style::defaultStyle, "Cell");
            cell->setAdapter(HVMessageListAdapter::adapterWithMessageGroup(std::move(record)));
            const auto& time = *cell->sendDateString();
            // The time label can be wider than its text, so the left edge is found by taking the
            // measured text width from the label's right edge: a label ending at 300 with a text
            // 40 wide starts at 260.
            const double timeLeft = time.frame().maxX() - sizeWithFont(time.text(), time.font(), time.frame().size).width;
            EXPECT_LE(cell->nameLabel()->frame().maxX(), timeLeft);
            // Confirms that the name was really too long for its label, so the check above covers
            // the tight case.
            EXPECT_TRUE(cell->nameLabel()->isTextCut());
        }
    }
}

// A mobile number is 11 digits beginning with 1, with or without +86, and gives picture 3. Twelve
// digits, a leading 2 or a word give 9. Groups get 4 or 7 according to their type, and the system
// entry gets 8.
TEST_F(HVMessageListAdapterTest, OnlyMobileNumberPeersGetThePersonHeadPicture) {
    struct Case {
        std::shared_ptr<HVMessageListAdapter> adapter;
        int imageType;
    };
    const Case cases[] = {
        {HVMessageListAdapter::adapterWithPersonal(personal("13900000005")), 3},
        {HVMessageListAdapter::adapterWithPersonal(personal("+8613900000005")), 3},
        {HVMessageListAdapter::adapterWithPersonal(personal("139000000051")), 9},
        {HVMessageListAdapter::adapterWithPersonal(personal("23900000005")), 9},
        {HVMessageListAdapter::adapterWithPersonal(personal("zhangsan")), 9},
        {HVMessageListAdapter::adapterWithMessageGroup(group("g", 0)), 4},
        {HVMessageListAdapter::adapterWithMessageGroup(group("g", 2)), 7},
        {HVMessageListAdapter::adapterWithSystemMessage(), 8},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(UITableCellContactWayListItems::headImageType(*cases[i].adapter), cases[i].imageType) << i;
}

}  // namespace
}  // namespace quenta
