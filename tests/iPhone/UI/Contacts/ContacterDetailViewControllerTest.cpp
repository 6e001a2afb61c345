/*
 * Exercises the contact detail screen from the outside: a case stores a contact or builds an
 * unstored member's card, opens the screen on it, and reads back its table, buttons, alerts and
 * opened URLs. Where a step pushes, presents or closes a screen, the clock is advanced by a second
 * before the navigation stack is inspected. Changes to stored contacts go through
 * HVContactBuzManager, and the update notification is then posted by hand. The final case needs no
 * screen and checks only how a card is converted to a phone book person.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Contacts/ContacterDetailViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(ContacterDetailViewControllerTest, TheModeDecidesTitleEditButtonSaveSectionAndTheHeaderTheInvite) {
    struct Case {
        const char* what;
        bool stored, groupMember, registered;
        const char* title;
        bool editButton, saveSection;
        double headerHeight;
    };
    // The two flags are independent. The title follows stored alone, the edit button needs a
    // stored contact that is not opened as a member, and the save section needs a member who is
    // not stored. The last row crosses both flags, so it has neither the button nor the section.
    const Case cases[] = {
        {"stored contact", true, false, true, "联系人详情", true, false, 100},
        {"stored, not using the program", true, false, false, "联系人详情", true, false, 154},
        {"group member's card", false, true, false, "名片详情", false, true, 154},
        {"group member who is a stored contact", true, true, true, "联系人详情", false, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument carries the registered state into the way. With 0 the header grows
        // from 100 to 154 and holds the invite button; with 1 the number gets its mark instead.
        HVModelContactCard::WayList ways{way(1, "13800138000", "手机", c.registered ? 1 : 0)};
        const auto shown = c.stored ? store("张三", ways) : memberCard("张三", ways);
        const auto detail = open(shown, c.groupMember);
        EXPECT_EQ(detail->title(), c.title);
        EXPECT_EQ(detail->navigationItem().rightBarButtonItem() != nullptr, c.editButton);
        const int sections = detail->detailTableView()->numberOfSections();
        // sections() covers the card's own rows and not the save button, so the table has exactly
        // one section more when that button is shown.
        EXPECT_EQ(sections, static_cast<int>(detail->sections().size()) + (c.saveSection ? 1 : 0));
        EXPECT_EQ(detail->detailTableView()->rectForHeaderInSection(0).size.height, c.headerHeight);
        EXPECT_EQ(test::findViewWithText(detail->view(), "邀请TA使用Quenta") != nullptr, !c.registered);
        // The registered mark lies after the number, never over it.
        const auto number = detail->detailTableView()->cellForRowAtIndexPath({0, 0})->detailTextLabel();
        const auto marks = test::findViews<UIImageView>(number);
        // This has to be an assertion that stops the case, because marks[0] is read below.
        ASSERT_EQ(marks.size(), c.registered ? 1u : 0u);
        if (c.registered) {
            // The text is measured with the label's own font, so the bound is the real end of the
            // drawn number and not the label's frame.
            EXPECT_GE(marks[0]->frame().origin.x,
                      sizeWithFont("13800138000", number->font(), {200, 44}, UILineBreakMode::clip).width);
        }
        // Returns to the root after each row of the table, so that the screens of earlier rows do
        // not pile up beneath the next one.
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

TEST_F(ContacterDetailViewControllerTest, RowsComeFromTheCardInItsSectionsAndWrappedEntriesGrow) {
    auto shown = contact("李四", {way(1, "13800138000", "手机"), way(199, "li@example.com", "电子邮件"), way(201, "10001", "QQ")});
    shown->inActivedCard()->setCompany(std::string("Quenta"));
    shown->inActivedCard()->setDistrict(std::string("上海市浦东新区世纪大道一百号环球金融中心七十二楼东侧"));
    shown->inActivedCard()->setRemark(std::string("周三拜访"));
    // The contact is inserted and then looked up by its id, so the screen is opened on what the
    // store returns and not on the object built here.
    const auto id = HVContactBuzManager().insertContact(shown);
    const auto detail = open(HVContactBuzManager().findContactWithID(id));

    // Each "|" closes a section, so this reads as three: company, phone, mail and address, then
    // QQ, then the remark. Company and address are not ways on the card, yet they appear as named
    // rows among them.
    EXPECT_EQ(rowNames(*detail), (std::vector<std::string>{"公司", "手机", "电子邮件", "地址", "|", "QQ", "|", "备注", "|"}));
    const auto& table = *detail->detailTableView();
    // Row 1 is the phone number, which fits on one line and keeps the plain height of 44. Row 3 is
    // the address.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).size.height, 44);
    EXPECT_GT(table.rectForRowAtIndexPath({0, 3}).size.height, 44) << "a long address wraps";
    EXPECT_EQ(table.rectForHeaderInSection(1).size.height, 5);
}

TEST_F(ContacterDetailViewControllerTest, AMobileRowDialsAndOnlyAnotherPersonsNumberOffersSmsAndConversation) {
    const auto detail = open(store("王五", {way(1, kMobile, "手机"), way(99, "13800138000", "其它电话"),
                                            way(1, "1380013#800", "手机")}));
    // A single section is required here because rowOf searches only section 0.
    ASSERT_EQ(detail->sections().size(), 1u);
    // Looks a row up by its value, so the case does not depend on the order in which the ways are
    // listed. A missing value is recorded as a failure, but the returned path then points one past
    // the last row.
    const auto rowOf = [&](const std::string& value) {
        const auto& rows = detail->sections()[0];
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& way) { return way->value() == value; });
        EXPECT_NE(found, rows.end()) << value;
        return NSIndexPath{0, static_cast<int>(found - rows.begin())};
    };
    // An empty list shows that the cell exists and has no buttons, since rowButtonsX answers {-1}
    // when there is no cell at all.
    EXPECT_TRUE(rowButtonsX(*detail, rowOf(kMobile)).empty());
    EXPECT_EQ(rowButtonsX(*detail, rowOf("13800138000")), (std::vector<double>{kSms, kChat})) << "any type with a mobile's form";
    const auto cell = detail->detailTableView()->cellForRowAtIndexPath(rowOf("13800138000"));
    for (const auto& button : test::findViews<UIButton>(cell->contentView()))
        EXPECT_LE(button->frame().origin.x + button->frame().size.width, cell->contentView()->bounds().size.width)
            << "the row clips what lies past it";

    ASSERT_TRUE(driver().selectRow(*detail->detailTableView(), rowOf(kMobile)));
    EXPECT_EQ(driver().openedURLs(), (std::vector<std::string>{std::string("tel:") + kMobile}));
    // A value that has a mobile's shape but carries a dial code is never dialled.
    ASSERT_TRUE(driver().selectRow(*detail->detailTableView(), rowOf("1380013#800")));
    // The one URL is still the tel: link from the row tapped before, so this tap opened nothing
    // and raised the alert instead.
    EXPECT_EQ(driver().openedURLs().size(), 1u);
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), "不能拨打电话！");
}

// The chat button shows a conversation: a picture of its own, neither the envelope that stands for
// mail on the cards nor the SMS bubble beside it.
TEST_F(ContacterDetailViewControllerTest, TheChatButtonsPictureIsNeitherMailsNorSms) {
    const auto detail = open(store("孙八", {way(1, "13800138000", "手机")}));
    const auto chat = rowButton(*detail, {0, 0}, kChat)->currentImage();
    // A placeholder could differ from both other pictures and pass the loop without any real
    // picture being there, so it is ruled out first.
    ASSERT_TRUE(chat && !chat->isPlaceholder());
    for (const char* other : {"btn_email", "btn_message"}) {
        // Comparing the encoded bytes also catches one picture that is used under two names.
        EXPECT_NE(chat->pngData(), UIImage::imageNamed(other)->pngData()) << other;
    }
}

TEST_F(ContacterDetailViewControllerTest, MailGoesToAPlainAddressOnly) {
    // Both ways have the same mail type, so only the text of the address can tell them apart. The
    // second carries a query part that would add a bcc recipient to a mailto link.
    const auto detail = open(store("钱七", {way(199, "qian@example.com", "电子邮件"), way(199, "a@b.com?bcc=x@y.z", "电子邮件")}));
    ASSERT_TRUE(driver().selectRow(*detail->detailTableView(), {0, 0}));
    ASSERT_TRUE(driver().selectRow(*detail->detailTableView(), {0, 1}));
    // Both rows have been tapped by now. One URL and one alert together show that the second
    // address was refused and not opened in a shortened form.
    EXPECT_EQ(driver().openedURLs(), (std::vector<std::string>{"mailto:qian@example.com"}));
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), ContactComposers::kBadMailAddress);

    // With mail sending switched on, a tap on the same row presents the composer, with the address
    // as its only recipient.
    MailComposeViewController::setCanSendMail(true);
    ASSERT_TRUE(driver().selectRow(*detail->detailTableView(), {0, 0}));
    advance(1s);
    const auto composer = std::dynamic_pointer_cast<MailComposeViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->toRecipients(), (std::vector<std::string>{"qian@example.com"}));
}

TEST_F(ContacterDetailViewControllerTest, ContactChangesRefreshAStoredContactCloseADeletedOneAndLeaveAMembersCard) {
    // A member's card has no contact id, so a change in the store has nothing to match it with,
    // and the screen must stay open as it is.
    const auto member = open(memberCard("孙八", {way(1, "13800138000", "手机")}), true);
    HVNotificationCenter::postNotificationName(HVContactBuzManager::kContacterUpdate);
    advance(1s);
    EXPECT_EQ(top(), member) << "a change of the contacts does not concern a member's card";

    const auto stored = store("周九", {way(1, "13800138001", "手机")});
    const auto detail = open(stored);
    auto renamed = stored->copy();
    renamed->inActivedCard()->setAlias(std::string("周久"));
    // The new alias reaches the store through updateContact. The screen must show it once the
    // notification has been handled, without being opened again.
    ASSERT_TRUE(HVContactBuzManager().updateContact(renamed));
    HVNotificationCenter::postNotificationName(HVContactBuzManager::kContacterUpdate);
    advance(1s);
    EXPECT_EQ(top(), detail);
    EXPECT_EQ(detail->contacterData()->name(), "周久");

    ASSERT_TRUE(HVContactBuzManager().deleteContactWithID(stored->contactID()));
    HVNotificationCenter::postNotificationName(HVContactBuzManager::kContacterUpdate);
    advance(1s);
    // The member's card was opened before this screen, yet the root is expected on top after the
    // close.
    EXPECT_EQ(top(), root);
}

TEST_F(ContacterDetailViewControllerTest, TheInviteAndSaveButtonsShowTheirPicturesRoundedCornersUnscaledNormalAndPressed) {
    // An unstored member's card brings the save section and a way marked 0 brings the invite
    // button, so one screen shows both buttons.
    const auto detail = open(memberCard("张三", {way(1, "13800138000", "手机", 0)}), true);
    detail->detailTableView()->layoutIfNeeded();
    for (const char* title : {"邀请TA使用Quenta", "保存到手机通讯录"}) {
        const auto button = std::dynamic_pointer_cast<UIButton>(test::findViewWithText(detail->view(), title));
        ASSERT_TRUE(button) << title;
        for (const auto& [state, picture] : {std::pair{UIControl::normal, "buttonBg_1"}, {UIControl::highlighted, "buttonBg_1Hold"}}) {
            SCOPED_TRACE(std::string(title) + " " + picture);
            // The highlighted flag selects which picture the button draws. Each button is compared
            // in both states, and 0 means that no corner channel differs from the picture.
            button->setHighlighted(state == UIControl::highlighted);
            EXPECT_EQ(test::cornerChannelsDifferingFromPicture(*button, *UIImage::imageNamed(picture), {20, 20}), 0);
        }
    }
}

TEST_F(ContacterDetailViewControllerTest, InviteTextsEveryMobileOrSaysThereIsNone) {
    const auto none = open(store("吴十", {way(199, "wu@example.com", "电子邮件")}));
    // Called directly here, while the second half goes through the button. A mail address alone
    // leaves nobody to text, so the alert appears.
    none->Invite();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), "没有联系方式,不能邀请!");

    MessageComposeViewController::setCanSendText(true);
    // The types differ, 1 and 3, but both values are mobile numbers, so both become recipients in
    // the order of the card.
    const auto detail = open(store("郑一", {way(1, "13800138000", "手机"), way(3, "13800138002", "家庭电话")}));
    ASSERT_TRUE(driver().tap(*std::dynamic_pointer_cast<UIButton>(test::findViewWithText(detail->view(), "邀请TA使用Quenta"))));
    advance(1s);
    const auto composer = std::dynamic_pointer_cast<MessageComposeViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->recipients(), (std::vector<std::string>{"13800138000", "13800138002"}));
    // The text is built for the first recipient's number, although the message goes to both.
    EXPECT_EQ(composer->body(), HVSettings::getInstance()->getInviteSMSText("13800138000"));
}

TEST_F(ContacterDetailViewControllerTest, AMembersCardIsSavedToThePhoneBookFile) {
    auto card = memberCard("冯二", {way(1, "13800138000", "手机"), way(199, "feng@example.com", "电子邮件")});
    // A semicolon separates the components of an organization in a vCard, so this value survives
    // only if it is escaped on writing and unescaped on reading.
    card->activedCard()->setCompany(std::string("Quenta; 上海"));
    const auto detail = open(card, true);
    // The save button's section comes after the card's own sections, so its index is one less than
    // the count.
    const int saveSection = detail->detailTableView()->numberOfSections() - 1;
    const auto cell = detail->detailTableView()->cellForRowAtIndexPath({saveSection, 0});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver().tap(*std::dynamic_pointer_cast<UIButton>(test::findViewWithText(cell, "保存到手机通讯录"))));
    advance(1s);
    const auto book = std::dynamic_pointer_cast<UnknownPersonViewController>(top());
    ASSERT_TRUE(book);
    EXPECT_EQ(book->title(), "冯二");
    EXPECT_FALSE(book->allowsActions());
    ASSERT_TRUE(driver().tap(*book->createButton()));

    // The file is read back through VCardReader, so the checks below cover the conversion, the
    // writing and the reading together.
    const auto read = VCardReader::readFile(VCardWriter::phoneBookPath());
    ASSERT_EQ(read.persons.size(), 1u);
    const auto& person = read.persons[0];
    // The whole name goes into the last name; it is not split into family and given name.
    EXPECT_EQ(person.lastName, "冯二");
    EXPECT_EQ(person.organization, "Quenta; 上海");
    // Type 1 arrives under the mobile label, while the mail address has no label at all.
    EXPECT_EQ(person.phones, (std::vector<AddressBookValue>{{L::kMobile, "13800138000", {}}}));
    EXPECT_EQ(person.emails, (std::vector<AddressBookValue>{{std::nullopt, "feng@example.com", {}}}));
}

TEST_F(ContacterDetailViewControllerTest, EditOpensTheFormAndSavingItChangesTheStoredContact) {
    const auto stored = store("陈三", {way(1, "13800138000", "手机")});
    const auto detail = open(stored);
    const auto edit = detail->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->title(), "编辑");
    edit->tap();
    advance(1s);
    const auto form = std::dynamic_pointer_cast<ContacterUpdateViewController>(top());
    ASSERT_TRUE(form) << "the edit form itself";
    EXPECT_EQ(form->title(), ContacterUpdateViewController::kEditTitle);
    EXPECT_TRUE(form->hidesBottomBarWhenPushed());
    EXPECT_TRUE(form->contactDelBtnTableView()) << "a stored contact may be deleted";
    EXPECT_EQ(form->firstNameTextField()->text(), "陈三");
    // One stored number gives two entries, because the form keeps an empty row after the last
    // filled one.
    ASSERT_EQ(form->textFieldDataArray()[0].size(), 2u);
    EXPECT_EQ(form->textFieldDataArray()[0][0]->value(), "13800138000");

    // Typing adds to the text already in the field, so 陈三 becomes 陈三丰.
    driver().typeText(*form->firstNameTextField(), "丰");
    form->saveBarItem()->tap();
    // Background work is settled before the clock moves, so that the return to the detail screen
    // and the stored record are both read after the save has ended.
    settleBackgroundWork();
    advance(1s);
    EXPECT_EQ(top(), detail);
    // Looked up again by id, so the check concerns the store and not the object the form was
    // opened with.
    const auto saved = HVContactBuzManager().findContactWithID(stored->contactID());
    ASSERT_TRUE(saved && saved->inActivedCard());
    EXPECT_EQ(saved->inActivedCard()->alias(), "陈三丰");
}

// The card's ways go to the phone book by type code; the mapping is not the inverse of the import.
TEST(ContactBookPersonTest, WaysGoToPhonesMailsAndAccountsByTypeCode) {
    HVModelContactCard card;
    card.setAlias(std::string("蒋四"));
    HVModelContactCard::WayList ways;
    // The values for phones repeat their type code, m99 for type 99, so a wrong label or order can
    // be read straight from a failure.
    const std::pair<int64_t, const char*> typed[] = {{1, "m1"}, {99, "m99"}, {2, "m2"}, {4, "m4"}, {3, "m3"},
                                                     {5, "m5"}, {150, "m150"}, {199, "e"}, {201, "qq"}, {399, "sns"}};
    for (const auto& [type, value] : typed) {
        auto made = std::make_shared<HVModelContactWay>();
        made->setType(type);
        made->setValue(std::string(value));
        ways.push_back(made);
    }
    card.setContactWayList(ways);
    card.setSchool(std::string("复旦"));
    card.setGrade(std::string("2008级"));
    card.setDistrict(std::string("某路1号"));

    const AddressBookPerson person = ContactBookPerson::fromCard(card);
    EXPECT_EQ(person.lastName, "蒋四");
    // The order of the list is kept: m4 stands before m3 because it was added first. Labels are
    // not one to one with types: 1 and 99 both become mobile, 2 and 4 both become work, and 150
    // falls to other.
    EXPECT_EQ(person.phones, (std::vector<AddressBookValue>{{L::kMobile, "m1", {}}, {L::kMobile, "m99", {}}, {L::kWork, "m2", {}},
                                                            {L::kWork, "m4", {}}, {L::kHome, "m3", {}}, {L::kWorkFax, "m5", {}},
                                                            {L::kOther, "m150", {}}}));
    EXPECT_EQ(person.emails, (std::vector<AddressBookValue>{{std::nullopt, "e", {}}}));
    // Types 201 and 399 both end up here, again in list order, which is why index 1 is the "sns"
    // entry.
    ASSERT_EQ(person.instantMessages.size(), 2u);
    EXPECT_EQ(person.instantMessages[1].parts.at(AddressBookKeys::kUsername), "sns");
    // School and grade have no fields of their own in the person; they share the department,
    // joined by a space.
    EXPECT_EQ(person.department, "复旦 2008级");
    EXPECT_EQ(person.addresses.at(0).parts.at(AddressBookKeys::kStreet), "某路1号");
    // Company and birthday were never set on the card, and they must stay absent instead of
    // turning into an empty string or a zero date.
    EXPECT_FALSE(person.organization);
    EXPECT_FALSE(person.birthday);
}

}  // namespace
}  // namespace quenta::test
