/*
 * Checks the length limit for group texts and the editor screen that applies it. The limit is
 * tested first as a plain function that judges one change to a text; the screen cases then type
 * through the driver, save, and compare the packet, the stored record and whether the editor is
 * still open. The group name and the user's own member fields are saved by different commands,
 * 9105 and 9108, and treat an empty text differently.
 */
#include <gtest/gtest.h>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UITextView.h"
#include "iPhone/UI/Groups/DisplayLengthLimit.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using TextEditor = HVUISettingsTextViewController;

// Appends the part whole each time, so multi-byte characters stay intact; zero times gives an
// empty text.
std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// Display length: ASCII 1, Chinese 2, a character beyond the 16-bit plane 3 (2 units, 4 bytes).
TEST(DisplayLengthLimitTest, ChangesFitTheLimitAndCutsFallBetweenCharacters) {
    struct Case {
        const char* name;
        std::string current;
        TextRange range;
        std::string replacement;
        bool accepted;
        std::optional<std::string> cut;
    };
    const std::string full = repeated("中", 64);
    const std::string room10 = repeated("a", 118);
    // The limit comes out as 128. 64 Chinese characters take 64 × 2 = 128, so a 65th has no room
    // and there is no cut text either. 118 letters leave 10, so the paste keeps "0123456789". In
    // the middle case 122 are used, 6 are left, and "123456" goes in at position 1 with the rest
    // kept behind it. Replacing one Chinese character frees 2, just enough for "ab". After 122
    // letters two emoji make 128, and a third would make 131.
    const Case cases[] = {
        {"64 Chinese characters fit", repeated("中", 63), {63, 0}, "中", true, std::nullopt},
        {"a 65th is refused", full, {64, 0}, "中", false, std::nullopt},
        {"a paste keeps what fits", room10, {118, 0}, "0123456789abc", false, room10 + "0123456789"},
        {"a paste in the middle keeps the rest", "ab" + repeated("x", 120), {1, 0}, "123456789", false,
         "a123456b" + repeated("x", 120)},
        {"replacing frees room", full, {0, 1}, "ab", true, std::nullopt},
        {"surrogate pairs stay whole", repeated("a", 122), {122, 0}, "😀😀😀", false, repeated("a", 122) + "😀😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict = DisplayLengthLimit::judge(c.current, c.range, c.replacement, TextEditor::kMaxDisplayLength);
        EXPECT_EQ(verdict.accepted, c.accepted);
        EXPECT_EQ(verdict.cutText, c.cut);
        // A cut made by bytes could split a character and leave broken UTF-8, which a comparison
        // of lengths would miss.
        if (verdict.cutText) {
            EXPECT_TRUE(UnicodeText::isValidUtf8(*verdict.cutText));
        }
    }
}

class GroupTextEditorTest : public GroupScreenFixture {
protected:
    std::shared_ptr<TextEditor> open(int64_t id, int type) {
        auto editor = std::make_shared<TextEditor>();
        editor->setType(type);
        editor->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(id)));
        push(editor);
        return editor;
    }
    void replaceText(TextEditor& editor, const std::string& text) {
        auto& view = *editor.textView();
        // The selection is counted in UTF-16 units, not bytes: "组" is 3 bytes but 1 unit. With
        // everything selected, typing replaces the old text, and a backspace empties it.
        view.setSelectedRange({0, UnicodeText::utf16Length(view.text())});
        if (text.empty())
            driver().backspace(view);
        else
            driver().typeText(view, text);
    }
};

TEST_F(GroupTextEditorTest, TypingStopsAtTheDisplayLength) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto editor = open(id, TextEditor::kGroupName);
    EXPECT_FALSE(editor->saveItem()->isEnabled());
    replaceText(*editor, repeated("中", 64));
    EXPECT_TRUE(editor->saveItem()->isEnabled());
    // The 64 characters fill the limit exactly, so this one is dropped and the text stays as it
    // was.
    driver().typeText(*editor->textView(), "中");
    EXPECT_EQ(editor->textView()->text(), repeated("中", 64));
}

TEST_F(GroupTextEditorTest, RenamingSendsOnlyAChangedNonEmptyNameAndLeavesOnSuccess) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto editor = open(id, TextEditor::kGroupName);
    ASSERT_EQ(editor->textView()->text(), "组");
    // The stored name and an empty one are both held back, so no request goes out for either.
    for (const char* unchanged : {"组", ""}) {
        replaceText(*editor, unchanged);
        editor->saveSettings();
        advance(1s);
    }
    EXPECT_EQ(framesOf(9105), 0u);

    // Kept so that the real handler can be put back after the scripted refusal.
    const auto desk = service.handlerOf(9105);
    service.on(9105, service::Script::answerState(21, "名称不合规"));
    replaceText(*editor, "新名字");
    editor->saveSettings();
    waitForAlert();
    EXPECT_EQ(alertText(), "名称不合规");
    EXPECT_EQ(topController(), editor);
    // A refusal keeps the typed name and the enabled button, so the second save below works
    // without typing again.
    EXPECT_EQ(editor->textView()->text(), "新名字");
    EXPECT_TRUE(editor->saveItem()->isEnabled());
    UIAlertView::dismissAll();

    service.on(9105, desk);
    editor->saveSettings();
    waitForAlert();
    EXPECT_EQ(alertText(), TextEditor::kSavedText);
    EXPECT_EQ(stored(id)->converGroupName(), "新名字");
    advance(1s);
    EXPECT_NE(topController(), editor);
    // The refused attempt was received too, so the accepted one is the last body.
    EXPECT_EQ(bodiesOf(9105).back()["qun"]["name"], "新名字");
}

// The user's own display name: the record is found by login name and its address is the member's.
TEST_F(GroupTextEditorTest, TheOwnDisplayNameKeepsTheMembersAddress) {
    const int64_t id = makeGroup("13700000009", {person(kMobile, "老名", {{"address", "北京路1号"}, {"sign", "你好"}})});
    const auto editor = open(id, TextEditor::kDisplayName);
    EXPECT_EQ(editor->textView()->text(), "老名");
    replaceText(*editor, "新名");
    editor->saveSettings();
    waitForAlert();
    EXPECT_EQ(alertText(), TextEditor::kSavedText);
    const auto sent = bodiesOf(9108);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["qunMember"]["name"], "新名");
    // Only the name was edited, yet the address goes along in the packet.
    EXPECT_EQ(sent[0]["qunMember"]["address"], "北京路1号");
    EXPECT_EQ(sent[0]["qunMember"]["loginName"], kMobile);
    const auto own = HVMessageGroupBuzManager().getMemberByMobile(kMobile, id);
    EXPECT_EQ(own->name(), "新名");
    EXPECT_EQ(own->address(), "北京路1号");
}

TEST_F(GroupTextEditorTest, AnEmptySelfIntroductionIsSent) {
    const int64_t id = makeGroup("13700000009", {person(kMobile, "我", {{"sign", "旧介绍"}})});
    const auto editor = open(id, TextEditor::kSelfIntroduction);
    EXPECT_EQ(editor->textView()->text(), "旧介绍");
    replaceText(*editor, "");
    editor->saveSettings();
    waitForAlert();
    const auto sent = bodiesOf(9108);
    ASSERT_EQ(sent.size(), 1u);
    // The fallback text tells a missing key from an empty value: only a "sign" that was really
    // sent as empty passes.
    EXPECT_EQ(sent[0]["qunMember"].value("sign", std::string("<absent>")), "");
}

}  // namespace
}  // namespace quenta::test
