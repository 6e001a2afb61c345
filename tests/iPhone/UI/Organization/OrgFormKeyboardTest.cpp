/*
 * Checks on four organisation forms that the keyboard does not cover the last field, and that the
 * table gets its old frame back when editing ends. A Form record hides the screen class behind
 * functions on the base class, so one loop can drive four different classes. Each round pushes a
 * fresh screen, scrolls it, taps the field, measures, gives up the focus and pops the screen,
 * which leaves the navigation as the next round needs it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Core/Business/HVOrganizaionManager.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/HVUIOrgModifyPassword.h"
#include "iPhone/UI/Organization/HVUIOrgRegisterController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditDetailController.h"
#include "tests/iPhone/UI/Organization/OrgAdministrationFixture.h"

namespace quenta::test {
namespace {

using OrgFormKeyboardTest = OrgAdministrationFixture;

// Looks the root up by its parent_id of 0, so the tests need not know which id the generated
// directory gave it.
std::shared_ptr<HVModelOrganizationStruct> rootBranch() {
    return HVOrganizaionManager::getInstance()->getOrganizationStructByID(
            OrganisationFile::integer("select struct_id from organizationTree where parent_id = 0"));
}

// Each form with its last field, the one the keyboard would cover.
struct Form {
    const char* name;
    std::function<std::shared_ptr<UIViewController>()> make;
    std::function<UITextField&(UIViewController&)> lastField;
    std::function<UITableView&(UIViewController&)> table;
};

// The functions made here cast back to Screen by reference, which throws std::bad_cast if a form
// is handed a screen of another class; pass them what the same form's make() returned. Screen has
// to be named by the caller, because it cannot be deduced from a lambda passed as a std::function.
template <typename Screen>
Form formOf(const char* name, std::function<void(Screen&)> setUp, std::function<UITextField&(Screen&)> lastField) {
    return {name,
            [setUp] {
                auto screen = std::make_shared<Screen>();
                setUp(*screen);
                return std::shared_ptr<UIViewController>(screen);
            },
            [lastField](UIViewController& screen) -> UITextField& { return lastField(dynamic_cast<Screen&>(screen)); },
            [](UIViewController& screen) -> UITableView& { return *dynamic_cast<Screen&>(screen).tableView(); }};
}

// The table row holding a view.
std::shared_ptr<UIView> rowOf(const UIView& view) {
    // Starts at the superview, so a cell passed in does not find itself. Null means that no cell
    // was met on the way up.
    for (auto up = view.superview(); up; up = up->superview()) {
        if (std::dynamic_pointer_cast<UITableViewCell>(up)) return up;
    }
    return nullptr;
}

TEST_F(OrgFormKeyboardTest, TheFieldBeingEditedStaysAboveTheKeyboardAndTheFormComesBackWhenItCloses) {
    const Form forms[] = {
            formOf<HVUIOrgModifyPassword>("password", [](auto& screen) { screen.setOrg(organisation()); },
                                          [](auto& screen) -> UITextField& { return *screen.passwordVerification(); }),
            formOf<HVUIOrgRegisterController>("organisation", [](auto& screen) { screen.setOrg(organisation()); },
                                              [](auto& screen) -> UITextField& { return *screen.orgWebsiteField(); }),
            formOf<HVUIOrgStructEditDetailController>(
                    "branch",
                    [](auto& screen) {
                        screen.setOrgStruct(rootBranch());
                        screen.setAction(HVUIOrgStructEditDetailController::kAdd);
                    },
                    [](auto& screen) -> UITextField& { return *screen.structSeqField(); }),
            formOf<HVUIModifyOrgMemberController>("member", [](auto& screen) { screen.setOrgStruct(rootBranch()); },
                                                  [](auto& screen) -> UITextField& { return *screen.textFieldAddress(); }),
    };
    const double keyboardTop = UIKeyboard::frame().minY();
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const auto screen = form.make();
        push(screen);
        auto& table = form.table(*screen);
        const Rect whole = screen->view()->bounds();
        // The starting point for the comparison after the keyboard closes: the table fills the
        // screen's view.
        ASSERT_EQ(table.frame(), whole);
        // The user scrolls to the end of the form and taps its last field.
        window->layoutIfNeeded();
        // The largest scroll offset. Content 900 high in a table 600 high gives 300; content 400
        // high would give -200 and is held at 0.
        const double end = std::max(0.0, table.contentSize().height - table.bounds().size.height);
        table.setContentOffset({0, end});
        window->layoutIfNeeded();
        auto& field = form.lastField(*screen);
        ASSERT_TRUE(driver.tap(field)) << "the field is in sight";
        settle();
        ASSERT_TRUE(field.isFirstResponder());

        // The bounds move with the scroll offset, so converting them gives the visible part of the
        // table and not its whole content. A null target means window coordinates.
        const auto tableOnScreen = table.convertRectToView(table.bounds(), nullptr);
        ASSERT_TRUE(tableOnScreen);
        EXPECT_LE(tableOnScreen->maxY(), keyboardTop + 0.5) << "the form ends at the keyboard";
        // Measures the whole row and not just the field, so the space around the text has to clear
        // the keyboard too. The table's edge is allowed half a point, the row none.
        const auto row = rowOf(field);
        ASSERT_TRUE(row);
        const auto rowOnScreen = row->convertRectToView(row->bounds(), nullptr);
        ASSERT_TRUE(rowOnScreen);
        EXPECT_LE(rowOnScreen->maxY(), keyboardTop) << "the field's row is not under the keyboard";
        EXPECT_GE(rowOnScreen->minY(), tableOnScreen->minY()) << "nor above the form";

        // Giving up the focus closes the keyboard. The frame is compared after the animation and a
        // layout pass, since before them it may still be the shortened one.
        field.resignFirstResponder();
        settle();
        window->layoutIfNeeded();
        EXPECT_EQ(table.frame(), whole);
        navigation->popViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
}  // namespace quenta::test
