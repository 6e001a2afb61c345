/*
 * Exercises the card shown for a number that is not among the contacts, and the ways to keep that
 * number. From the card a test opens the edit form for a new contact, hands a person to the phone
 * book screen, or adds the number to an existing contact. The existing contact arrives by a
 * notification, which the test posts itself while the card is on top.
 */
#include "iPhone/UI/Contacts/StrangerDetailViewController.h"

#include <chrono>

#include <gtest/gtest.h>

#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/AddressBookUI/UnknownPersonViewController.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "tests/iPhone/UI/Contacts/PersonalContactsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class StrangerDetailViewControllerTest : public test::PersonalContactsFixture {
protected:
    // Number and name are set before the push, so the screen has both when it loads; the layout
    // pass then settles its views before a test searches them.
    std::shared_ptr<StrangerDetailViewController> open(const std::string& mobile, const std::string& name) {
        auto screen = std::make_shared<StrangerDetailViewController>();
        screen->setMobile(mobile);
        screen->setName(name);
        push(screen);
        screen->view()->layoutIfNeeded();
        return screen;
    }
    // A missing card gives an empty list, and a way without a value gives an empty string, so
    // neither breaks a comparison.
    static std::vector<std::string> values(const std::shared_ptr<HVModelContactCard>& card) {
        std::vector<std::string> out;
        if (card)
            for (const auto& way : card->contactWayList()) out.push_back(way->value().value_or(""));
        return out;
    }
};

TEST_F(StrangerDetailViewControllerTest, TheHeaderShowsTheNameAboveTheNumberOrTheNumberAloneLarger) {
    // With a name the number is the smaller line at 12 points; without one it stands alone at 18.
    // The second pass leaves the first screen on the stack, but the search covers only the new
    // screen's view, so the earlier name cannot be found by mistake.
    for (const auto& [name, numberFont] : {std::pair{std::string("赵敏"), 12.0}, {std::string(), 18.0}}) {
        const auto screen = open("13933330000", name);
        EXPECT_EQ(screen->title(), "名片详情");
        const auto number = std::dynamic_pointer_cast<UILabel>(test::findViewWithText(screen->view(), "13933330000"));
        ASSERT_TRUE(number) << name;
        EXPECT_EQ(number->font().pointSize(), numberFont);
        EXPECT_EQ(test::findViewWithText(screen->view(), "赵敏") != nullptr, !name.empty());
    }
}

TEST_F(StrangerDetailViewControllerTest, TheRowOpensANewContactWithTheNumberAndSavingMakesAPhoneBookPerson) {
    const auto screen = open("13933330000", "赵敏");
    // A tap on the row beside its button.
    screen->table()->tableDelegate()->didSelectRowAtIndexPath(*screen->table(), {0, 0});
    advance(1s);
    const auto form = std::dynamic_pointer_cast<ContacterUpdateViewController>(top());
    ASSERT_TRUE(form) << "the edit form itself";
    EXPECT_EQ(form->title(), ContacterUpdateViewController::kNewTitle);
    EXPECT_FALSE(form->contactDelBtnTableView()) << "nothing stored to delete";
    EXPECT_EQ(form->firstNameTextField()->text(), "赵敏");
    // One row more than there are numbers. The assertion also guards the read of row 0 below.
    ASSERT_EQ(form->textFieldDataArray()[0].size(), 2u);
    EXPECT_EQ(form->textFieldDataArray()[0][0]->value(), "13933330000");
    navigation->popViewControllerAnimated(false);
    advance(1s);

    // Runs with the form already popped, so the person screen found on top comes from this call.
    screen->saveContactToLocal();
    advance(1s);
    const auto book = std::dynamic_pointer_cast<UnknownPersonViewController>(top());
    ASSERT_TRUE(book);
    // The name is handed over undivided as the last name.
    EXPECT_EQ(book->displayedPerson().lastName, "赵敏");
    EXPECT_EQ(book->displayedPerson().phones,
              (std::vector<AddressBookValue>{{AddressBookLabels::kMobile, "13933330000", {}}}));
    EXPECT_TRUE(book->allowsAddingToAddressBook());
}

TEST_F(StrangerDetailViewControllerTest, AChosenContactGetsTheNumberAddedToTheCardThatHasWays) {
    const auto screen = open("13933330000", "");
    // The result key is present but its list is empty, which must leave the card on top.
    HVNotificationCenter::postNotificationName(StrangerDetailViewController::kContactSelected, {},
                                               {{"result", std::vector<std::shared_ptr<HVModelUniversalContacter>>{}}});
    advance(1s);
    EXPECT_EQ(top(), screen) << "an empty choice changes nothing";

    // Has one way already, which is the condition for the number to be added.
    const auto chosen = contact("钱七", {way(1, "13800138000", "手机")});
    HVNotificationCenter::postNotificationName(StrangerDetailViewController::kContactSelected, {},
                                               {{"result", std::vector{HVModelUniversalContacter::initWithContact(chosen)}}});
    advance(1s);
    const auto form = std::dynamic_pointer_cast<ContacterUpdateViewController>(top());
    ASSERT_TRUE(form) << "the edit form itself";
    EXPECT_EQ(form->firstNameTextField()->text(), "钱七");
    std::vector<std::string> shown;
    for (const auto& phone : form->textFieldDataArray()[0]) shown.push_back(phone->value().value_or(""));
    EXPECT_EQ(shown, (std::vector<std::string>{"13800138000", "13933330000", ""})) << "the number added, an empty row to type in";
    // The form works on a copy: it shows both numbers while the chosen record still has one.
    EXPECT_EQ(values(chosen->inActivedCard()), (std::vector<std::string>{"13800138000"})) << "the chosen record is not changed";

    // Calls the helper directly to see the resulting card without the form's extra empty row.
    const auto added = StrangerDetailViewController::contactWithNumber(*chosen, "13933330000");
    EXPECT_EQ(values(added->inActivedCard()), (std::vector<std::string>{"13800138000", "13933330000"}));
    const auto bare = StrangerDetailViewController::contactWithNumber(*contact("孙八", {}), "13933330000");
    EXPECT_TRUE(values(bare->inActivedCard()).empty()) << "a contact without ways is opened unchanged";
}

}  // namespace
}  // namespace quenta
