/*
 * Exercises the organisation tree in its two modes: select mode, where rows are ticked for a
 * chooser, and edit mode, where they open forms. The rows on show live in the shared store, not in
 * the tree, and are rebuilt only for the tree registered as the current display view. The helpers
 * therefore read names from the store and use the tree for taps and cells. showTree does the
 * registering before it loads the rows.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVOrganizaionManager.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditController.h"
#include "iPhone/UI/Organization/HVUIOrganizationContacterTableView.h"
#include "iPhone/UI/Shared/ChooseContacterView.h"
#include "tests/iPhone/UI/Organization/OrganizationScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using Tree = HVUIOrganizationContacterTableView;
using Cell = HVUIOrganizationContacterTableViewCell;

// The chooser as the tree sees it: it counts its recounts.
class CountingChooser : public UIViewController, public ChooseViewController {
public:
    void updateSelectedCount() override { ++recounts; }
    int recounts = 0;
};

class TreeTest : public OrganizationScreenFixture {
protected:
    // Leaves the tree attached, registered and laid out, so rows and cells can be read at once.
    // The tree's own owner is passed separately, since a chooser and an editing screen behave
    // differently.
    std::shared_ptr<Tree> showTree(const Number& orgId, int modeFlag, const std::shared_ptr<UIViewController>& treeOwner) {
        auto tree = Tree::create(owner->view()->bounds(), orgId, modeFlag, treeOwner);
        owner->view()->addSubview(tree);
        // Has to come before the reload, because a tree that is not the current display view does
        // not rebuild the shared rows. The view is identified by its bare address.
        store()->setCurrentDisplayView(static_cast<const void*>(tree.get()));
        tree->reloadDataAndRefreshTableView();
        tree->layoutIfNeeded();
        return tree;
    }
    // The names of the rows shown, a branch with its count.
    static std::vector<std::string> rows(Tree& tree) {
        std::vector<std::string> names;
        for (int row = 0; row < tree.numberOfRowsInSection(0); ++row) {
            // These are the store's shared rows, so the result describes this tree only while it
            // is the current display view.
            const auto node = store()->structForDisplayAtRow(row);
            // Type 0 marks a branch, which gets its member count in brackets; a member row is the
            // bare name.
            names.push_back(node->name.value_or("") + (node->type == 0 ? "(" + std::to_string(node->memberCount.value_or(0)) + ")" : ""));
        }
        return names;
    }
    int rowOf(Tree& tree, const std::string& name) {
        for (int row = 0; row < tree.numberOfRowsInSection(0); ++row) {
            if (store()->structForDisplayAtRow(row)->name == name) return row;
        }
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and row 0 handed back. The test then goes on with the wrong row.
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    void tapRow(Tree& tree, const std::string& name) { ASSERT_TRUE(driver().selectRow(tree, {0, rowOf(tree, name)})); }
    // The row is scrolled in and laid out first, so that rows far down the unfolded tree have a
    // cell too.
    std::shared_ptr<Cell> cellOf(Tree& tree, const std::string& name) {
        const NSIndexPath path{0, rowOf(tree, name)};
        tree.scrollToRowAtIndexPath(path, UITableView::ScrollPosition::none, false);
        tree.layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(tree.cellForRowAtIndexPath(path));
    }

    std::shared_ptr<CountingChooser> chooser = std::make_shared<CountingChooser>();
};

TEST_F(TreeTest, BranchesFoldAndUnfoldInPlaceAndMembersWithoutMobileAreCountedButNotListed) {
    const auto tree = showTree(std::nullopt, Tree::kSelectMode, chooser);
    // The total is Sales with 42, HQ with 1 and 赵总 himself: 42 + 1 + 1 = 44.
    EXPECT_EQ(rows(*tree), (std::vector<std::string>{"Org(44)"}));
    tapRow(*tree, "Org");
    EXPECT_EQ(rows(*tree).size(), 4u);  // Sales, HQ and 赵总
    tapRow(*tree, "HQ");
    EXPECT_EQ(rows(*tree).size(), 4u);  // 李秘书 has no mobile
    EXPECT_EQ(rows(*tree)[rowOf(*tree, "HQ")], "HQ(1)");
    tapRow(*tree, "Sales");
    // Sales adds 42 rows: its 40 members and its two branches, East and West, which are still
    // folded.
    EXPECT_EQ(rows(*tree).size(), 4u + 42u);
    EXPECT_TRUE(cellOf(*tree, "Sales")->unfold());

    tapRow(*tree, "Org");
    EXPECT_EQ(rows(*tree).size(), 1u);
    tapRow(*tree, "Org");
    // Folding Org also folds what lay below it, so the rows of Sales do not return with it.
    EXPECT_EQ(rows(*tree).size(), 4u);  // its children come back folded
    EXPECT_FALSE(cellOf(*tree, "Sales")->unfold());
}

TEST_F(TreeTest, ABranchTickTicksItsSubtreeAndAnUntickClearsOnlyTheRowAndItsAncestors) {
    const auto tree = showTree(std::nullopt, Tree::kSelectMode, chooser);
    tapRow(*tree, "Org");
    tapRow(*tree, "Sales");
    tapRow(*tree, "East");
    const auto sales = cellOf(*tree, "Sales");
    ASSERT_FALSE(sales->selectBtn()->isHidden());
    driver().tap(*sales->selectBtn());
    // Only members are counted: the 40 in Sales itself and the two in East. Ticked branches add
    // nothing to the number.
    EXPECT_EQ(tree->numOfSelectStruct(), 42u);
    EXPECT_EQ(chooser->recounts, 1);
    EXPECT_TRUE(cellOf(*tree, "王经理")->selectState());

    tapRow(*tree, "王经理");  // a member row's tap ticks in select mode
    EXPECT_EQ(tree->numOfSelectStruct(), 41u);
    EXPECT_EQ(chooser->recounts, 2);
    // A branch stays ticked only while its whole subtree is, so the untick climbs from the member
    // through East and Sales to Org. The other members keep their ticks.
    for (const char* unticked : {"王经理", "East", "Sales", "Org"}) EXPECT_FALSE(cellOf(*tree, unticked)->selectState()) << unticked;
    for (const char* ticked : {"我", "张01"}) EXPECT_TRUE(cellOf(*tree, ticked)->selectState()) << ticked;
}

TEST_F(TreeTest, EditModeUnfoldsTheOrganisationAndOpensFormsAndTheEditableCard) {
    const auto tree = showTree(kOrg, Tree::kEditMode, owner);
    EXPECT_EQ(rows(*tree).size(), 4u);
    const auto boss = cellOf(*tree, "赵总");
    EXPECT_FALSE(boss->editBtn()->isHidden());
    EXPECT_TRUE(boss->selectBtn()->isHidden());

    // In edit mode a tap on a member row opens the card, where select mode would tick the row.
    tapRow(*tree, "赵总");
    advance(1s);
    const auto card = std::dynamic_pointer_cast<HVUIOrgMemberDetailInfoController>(navigation->topViewController());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isEditable());
    // The card is popped so that the top controller checked next can only be the branch form.
    navigation->popViewControllerAnimated(false);

    cellOf(*tree, "Sales")->editStruct();
    advance(1s);
    const auto branch = std::dynamic_pointer_cast<HVUIOrgStructEditController>(navigation->topViewController());
    ASSERT_TRUE(branch);
    EXPECT_EQ(branch->orgStruct()->structID, kSales);
}

TEST_F(TreeTest, OnlyTheCurrentDisplayViewRebuildsTheSharedRows) {
    const auto chooserTree = showTree(std::nullopt, Tree::kSelectMode, chooser);
    tapRow(*chooserTree, "Org");
    // Created without going through showTree, so it never becomes the current display view and its
    // reload has to leave the shared rows alone.
    auto other = Tree::create(owner->view()->bounds(), kOrg, Tree::kEditMode, owner);
    other->reloadDataAndRefreshTableView();
    EXPECT_EQ(rows(*chooserTree).size(), 4u);
    chooserTree.get()->removeFromSuperview();
}

TEST_F(TreeTest, SearchInTheChooserMovesTheTreeUpAndFindsMembersWhenAsked) {
    const auto tree = showTree(std::nullopt, Tree::kSelectMode, chooser);
    // The offset has to be set before the search begins, since that is when the tree is shifted by
    // it.
    tree->setSearchModeOffset(-44);
    driver().typeText(*tree->topSearchBar()->searchField(), "张0");
    EXPECT_EQ(tree->transform().ty, -44);
    EXPECT_EQ(tree->topSearchBar()->cancelButton()->titleForState(UIControl::normal), "确定");
    EXPECT_FALSE(tree->topSearch()->showsResults());

    tree->topSearch()->searchButtonClicked();
    auto& results = *tree->topSearch()->resultsTable();
    EXPECT_EQ(results.numberOfRowsInSection(0), 9);
    results.layoutIfNeeded();
    // In the chooser a picked result ticks the member, so the selection count rises to one.
    tree->selectRowAtRow(results, 0, "张0");
    EXPECT_EQ(tree->numOfSelectStruct(), 1u);

    tree->topSearch()->setActive(false, true);
    // The tree slides back when the search ends, so its transform is read after the animation has
    // had its second.
    advance(1s);
    EXPECT_TRUE(tree->transform().isIdentity());
}

}  // namespace
}  // namespace quenta::test
