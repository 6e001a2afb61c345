/*
 * Exercises the screens for the user's own card: the two card screens, the signature editor and
 * the chooser of stock pictures. The fixture stores a card before a test builds a screen, so the
 * screens find it in the store when they are shown. Tests then push a screen, act on it and let
 * the clock run with advance() before they look at the top of the navigation stack or at the
 * store. The last suite starts from the plain contacts fixture instead, because it needs a store
 * without an own card.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/ContacterHeaderUpdateViewController.h"
#include "iPhone/UI/Contacts/ContacterTextDataViewController.h"
#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"
#include "iPhone/UI/Contacts/MySelfCardViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "tests/iPhone/UI/Contacts/ContactWayRecords.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class OwnCardScreensTest : public test::ContactsScreenFixture {
protected:
    // kMobile is both the login number and the first contact way. The overlap is deliberate input:
    // it lets a test check that a screen shows the own number once and not a second time among the
    // ways.
    OwnCardScreensTest() {
        HVSettings::getInstance()->setLoginMobileNumber(kMobile);
        HVModelMySelfCard own;
        own.alias = "王小明";
        own.company = "奎恩塔";
        own.contactWayList = {test::wayOf(1, "手机", kMobile), test::wayOf(2, "固定电话", "01088886666")};
        EXPECT_TRUE(HVMyselfCardDataManager().saveMySelfCard(own));
        EXPECT_TRUE(HVMyselfCardDataManager().updateMySelfCardPhoto("head-1"));
    }

    // The header's name and signature button.
    static std::shared_ptr<UIButton> headerButton(OwnCardScreen& screen) {
        // Lays the table out first so that the search sees its current views. The button is
        // reached as the direct parent of the label holding the alias, so the result is null when
        // the name is not shown or sits in another kind of view.
        screen.detailTableView()->layoutIfNeeded();
        const auto name = test::findViewWithText(screen.detailTableView(), "王小明");
        return name ? std::dynamic_pointer_cast<UIButton>(name->superview()) : nullptr;
    }
    // Takes the first image control below the table, or null when there is none, so callers that
    // have not checked it must not dereference it.
    static std::shared_ptr<HVUIImageControl> head(OwnCardScreen& screen) {
        const auto found = test::findViews<HVUIImageControl>(screen.detailTableView());
        return found.empty() ? nullptr : found.front();
    }
};

TEST_F(OwnCardScreensTest, TheMoreTabsCardShowsTheNumberAndOpensTheEditors) {
    const auto screen = std::make_shared<HVMySelfCardViewController>();
    push(screen);
    EXPECT_EQ(screen->title(), "Quenta名片");
    ASSERT_EQ(screen->detailTableView()->numberOfSections(), 2);
    const auto number = screen->detailTableView()->cellForRowAtIndexPath(NSIndexPath{0, 0});
    ASSERT_TRUE(number);
    EXPECT_EQ(number->textLabel()->text(), "注册帐号");
    EXPECT_TRUE(test::findViewWithText(number, kMobile));
    EXPECT_TRUE(test::findViewWithText(screen->detailTableView(), OwnCardScreen::kNoSignText));
    ASSERT_TRUE(head(*screen));
    EXPECT_EQ(head(*screen)->resourceID(), "head-1");

    // The name and signature open the signature editor as soon as they are touched.
    const auto button = headerButton(*screen);
    ASSERT_TRUE(button);
    // Only touchDown is sent, without a release. A handler bound to touchUpInside would leave the
    // editor closed and fail the check below.
    button->sendActionsForControlEvents(UIControl::touchDown);
    advance(1s);
    EXPECT_TRUE(std::dynamic_pointer_cast<ContacterTextDataViewController>(top()));
    // Going back to the card matters for the next step, which must open the editor anew; otherwise
    // the first editor would still be on top and satisfy the check.
    navigation->popViewControllerAnimated(false);
    advance(1s);

    ASSERT_TRUE(driver().selectRow(*screen->detailTableView(), NSIndexPath{1, HVMySelfCardViewController::kRowChangeSign}));
    advance(1s);
    EXPECT_TRUE(std::dynamic_pointer_cast<ContacterTextDataViewController>(top()));
    navigation->popViewControllerAnimated(false);
    advance(1s);
    ASSERT_TRUE(driver().selectRow(*screen->detailTableView(), NSIndexPath{1, HVMySelfCardViewController::kRowChangeHead}));
    ASSERT_EQ(UIActionSheet::visibleSheets().size(), 1u);
    EXPECT_EQ(UIActionSheet::visibleSheets()[0]->title(), "头像修改");
    // The row must lose its selection even though the sheet covers the card and no other screen
    // was pushed.
    EXPECT_FALSE(screen->detailTableView()->indexPathForSelectedRow());

    // A new signature shows after the card refresh.
    UIActionSheet::dismissAll();
    // The card stays on top while the store changes, so a reappearance cannot be what brings the
    // new text in.
    HVMyselfCardDataManager().updateSign("今天也要加油");
    HVNotificationCenter::postNotificationName(HVSyncSelfCardRequest::kSelfCardRefresh);
    screen->detailTableView()->layoutIfNeeded();
    EXPECT_TRUE(test::findViewWithText(screen->detailTableView(), "今天也要加油"));
}

// Section 0 holds the own number alone. Section 1 holds the company and the landline, and the
// stored mobile way, equal to the own number, must not come up there again.
TEST_F(OwnCardScreensTest, TheConversationsCardListsTheEntriesWithTheOwnNumberOnce) {
    auto screen = std::make_shared<MySelfCardViewController>();
    push(screen);
    const auto& sections = screen->sections();
    // Stops the test here if a section is missing, since the lines below index sections 0 and 1
    // directly.
    ASSERT_GE(sections.size(), 2u);
    ASSERT_EQ(sections[0].size(), 1u);
    EXPECT_EQ(sections[0][0]->name(), "手机");
    EXPECT_EQ(sections[0][0]->value(), kMobile);
    std::vector<std::string> values;
    // An entry without a value is kept as an empty string, so an unexpected one still makes the
    // comparison fail.
    for (const auto& entry : sections[1]) values.push_back(entry->value().value_or(""));
    EXPECT_EQ(values, (std::vector<std::string>{"奎恩塔", "01088886666"}));
    EXPECT_TRUE(test::findViewWithText(screen->detailTableView(), "修改头像"));

    // Read-only: the picture opens the viewer and the header opens nothing.
    navigation->popViewControllerAnimated(false);
    screen = std::make_shared<MySelfCardViewController>();
    // Set before the push, so the flag is already in place when the screen is shown.
    screen->setIsReadOnly(true);
    push(screen);
    ASSERT_TRUE(driver().tap(*headerButton(*screen)));
    advance(1s);
    EXPECT_EQ(top(), screen);
    // (A tap on the picture waits for its load, which has no service here.)
    head(*screen)->delegate()->imageClick(*head(*screen));
    advance(1s);
    // The viewer is presented inside a navigation controller of its own, not pushed on the
    // fixture's, so top() would not find it.
    const auto presented = std::dynamic_pointer_cast<UINavigationController>(driver().presented());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<RQImageScrollViewController>(presented->topViewController()));
}

TEST_F(OwnCardScreensTest, RowHeightsFollowTheWrappedTextsOnly) {
    struct Case {
        std::string label;
        std::string value;
        bool wraps;
    };
    // The address and the note grow with their text: 20 is the height for an empty value, and even
    // one short character must add to it. The company keeps the fixed 44 with 200 letters as well.
    for (const Case& c : {Case{"地址", "", true}, Case{"地址", std::string(200, 'a'), true}, Case{"备注", "短", true},
                          Case{"公司", std::string(200, 'a'), false}}) {
        const double height = MySelfCardViewController::rowHeight(*test::wayOf(0, c.label, c.value));
        if (!c.wraps) EXPECT_EQ(height, 44) << c.label;
        else if (c.value.empty()) EXPECT_EQ(height, 20) << c.label;
        else EXPECT_GT(height, 20) << c.label;
    }
    // Compares two lengths under one label, which shows growth with the text without fixing a
    // height that depends on font metrics.
    EXPECT_GT(MySelfCardViewController::rowHeight(*test::wayOf(0, "学校", std::string(200, 'a'))),
              MySelfCardViewController::rowHeight(*test::wayOf(0, "学校", "a")));
}

class SignatureEditorTest : public OwnCardScreensTest {
protected:
    // Writes the signature before the editor exists, so the editor opens on the given text and not
    // on what an earlier case left behind.
    std::shared_ptr<ContacterTextDataViewController> openEditor(const std::string& stored) {
        HVMyselfCardDataManager().updateSign(stored);
        auto editor = std::make_shared<ContacterTextDataViewController>();
        push(editor);
        return editor;
    }
    // Repeats a whole string because std::string(count, char) repeats a single byte, and a
    // character such as 汉 takes three bytes in UTF-8.
    static std::string repeated(const std::string& part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += part;
        return text;
    }
};

// The limit is 128 counted units, where an ASCII letter counts 1 and 汉 counts 2. So 63 汉 make 126
// and leave room for one more, while 64 make 128 and the next is refused.
TEST_F(SignatureEditorTest, TypingStopsAtTheLimitAndAPasteKeepsTheStartThatFits) {
    struct Case {
        std::string before;
        std::string typed;
        std::string expected;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units, counted 3
    // A paste is cut, not refused: after 120 letters there are 8 units left, so "01234567" goes in
    // and "89" is dropped. With 124 letters the first emoji brings the count to 127 and the second
    // would make 130.
    const std::vector<Case> cases = {
        {repeated("汉", 63), "汉", repeated("汉", 64)},
        {repeated("汉", 64), "汉", repeated("汉", 64)},
        {std::string(127, 'a'), "b", std::string(127, 'a') + "b"},
        {std::string(128, 'a'), "b", std::string(128, 'a')},
        {std::string(120, 'a'), "0123456789", std::string(120, 'a') + "01234567"},
        // Never half of a character: 125 + 3 fits, one more emoji does not.
        {std::string(124, 'a'), emoji + emoji, std::string(124, 'a') + emoji},
    };
    for (const Case& c : cases) {
        const auto editor = openEditor(c.before);
        const auto view = editor->mySignTextView();
        // Puts the cursor at the end. The position is in UTF-16 units, not bytes: 64 汉 are 64
        // units but 192 bytes.
        view->setSelectedRange(TextRange{UnicodeText::utf16Length(view->text()), 0});
        view->insertText(c.typed);
        EXPECT_EQ(view->text(), c.expected) << c.before.size() << " + " << c.typed;
        EXPECT_TRUE(UnicodeText::isValidUtf8(view->text()));
        // Returns to the root so that each case starts from the same stack instead of piling
        // editors up.
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
    // Deleting is always allowed, also from a stored signature that is too long.
    const auto editor = openEditor(std::string(140, 'a'));
    // The text is ASCII, so position 140 is its end. The 139 letters left are still over 128,
    // which shows that a deletion is not held to the limit.
    editor->mySignTextView()->setSelectedRange(TextRange{140, 0});
    editor->mySignTextView()->deleteBackward();
    EXPECT_EQ(editor->mySignTextView()->text().size(), 139u);
}

TEST_F(SignatureEditorTest, SavingStoresTheSignatureCutToTheLimitOrKeepsItForThePlaceholder) {
    struct Case {
        std::string stored;
        std::string shown;  // what the text view holds when Save is tapped
        std::string saved;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The placeholder counts as no input, so the stored signature stays, whether empty or not.
    // Text over the limit loses whole characters: 126 letters and an emoji count 129 and keep only
    // the letters, and 70 汉 count 140 and keep 64.
    const std::vector<Case> cases = {
        {"旧签名", "新签名", "新签名"},
        {"", ContacterTextDataViewController::kPlaceholder, ""},
        {"旧签名", ContacterTextDataViewController::kPlaceholder, "旧签名"},
        {"", std::string(126, 'a') + emoji, std::string(126, 'a')},
        {"", repeated("汉", 70), repeated("汉", 64)},
    };
    for (const Case& c : cases) {
        const auto editor = openEditor(c.stored);
        // Sets the text whole instead of typing it through insertText(), so the cases over the
        // limit test the save and not the typing.
        editor->mySignTextView()->setText(c.shown);
        editor->saveMySign();
        advance(1s);
        // The background work has to finish before the main loop runs what is still waiting; only
        // then are the stack and the stored card read.
        settleBackgroundWork();
        loop().runPending();
        EXPECT_EQ(top(), root) << c.shown;
        EXPECT_EQ(HVMyselfCardDataManager().findMySelfCard()->sign.value_or(""), c.saved) << c.shown;
        // The card must be marked for sync in each case, also when the placeholder left the
        // signature as it was.
        EXPECT_TRUE(HVMyselfCardDataManager().findMySelfCardWillSync()) << c.shown;
    }
}

TEST_F(SignatureEditorTest, ABlankSignatureShowsThePlaceholderUntilEditingBegins) {
    for (const std::string stored : {"", "   \n"}) {
        HVMyselfCardDataManager().updateSign(stored);
        auto editor = std::make_shared<ContacterTextDataViewController>();
        // Loads the view and makes it appear by hand, in that order and without a push, so the
        // text is read right after viewWillAppear().
        editor->view();
        editor->viewWillAppear(false);
        // Appearing hands the keyboard over, and with it the placeholder goes.
        EXPECT_EQ(editor->mySignTextView()->text(), "");
        EXPECT_TRUE(editor->mySignTextView()->isFirstResponder());
        editor->mySignTextView()->resignFirstResponder();
    }
}

TEST_F(OwnCardScreensTest, TheStockHeadChooserNumbersItsPictures) {
    auto chooser = std::make_shared<ContacterHeaderUpdateViewController>();
    // Starts at -1 because 0 is a valid picture number; a 0 here could not be told from an
    // observer that was never called.
    int heard = -1;
    chooser->setSelectedImgIndexObserver([&](int index) { heard = index; });
    push(chooser);
    struct Case {
        Point point;
        int index;
        std::string picture;
    };
    // Cells are counted from 0 by rows of five, 60 points apart after a margin of 16, while the
    // pictures start at 1 and the last cell holds 0. Column 1 of row 2 is cell 11, and (12 + 24) %
    // 25 = 11; for picture 0 it is 24, the last cell.
    for (const Case& c : {Case{{20, 20}, 1, "f01"}, Case{{16 + 60 * 4 + 47, 16 + 60 * 4 + 47}, 0, "f00"},
                          Case{{16 + 60 + 10, 16 + 60 * 2 + 10}, 12, "f12"}}) {
        ASSERT_EQ(chooser->indexAtPoint(c.point), (c.index + 24) % 25) << c.picture;
    }
    EXPECT_EQ(chooser->indexAtPoint(Point{16 + 50, 20}), -1);  // between two pictures
    // Passes the cell, 24, and the observer hears the picture number, 0.
    chooser->pick(chooser->indexAtPoint(Point{16 + 60 * 4 + 10, 16 + 60 * 4 + 10}));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(chooser->selectedImgPath(), "f00");
    advance(1s);
    EXPECT_EQ(top(), root);
}

}  // namespace
}  // namespace quenta

namespace quenta {
namespace {

// Derives from the plain contacts fixture because the constructor of OwnCardScreensTest would
// already save a card.
class SignatureWithoutCardTest : public test::ContactsScreenFixture {};

TEST_F(SignatureWithoutCardTest, ASignatureStartsTheOwnCardWhenNoneIsStored) {
    // Drops the cached card so that the lookup below cannot be answered from it; the assertion
    // then confirms the starting point.
    HVMyselfCardDataManager::resetCache();
    ASSERT_FALSE(HVMyselfCardDataManager().findMySelfCard());
    auto editor = std::make_shared<ContacterTextDataViewController>();
    push(editor);
    editor->mySignTextView()->setText("第一条签名");
    editor->saveMySign();
    settleBackgroundWork();
    loop().runPending();
    // Saving a signature must create the card as well as fill it, and mark it for sync like a
    // changed one.
    const auto own = HVMyselfCardDataManager().findMySelfCard();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->sign, "第一条签名");
    EXPECT_TRUE(HVMyselfCardDataManager().findMySelfCardWillSync());
}

}  // namespace
}  // namespace quenta
