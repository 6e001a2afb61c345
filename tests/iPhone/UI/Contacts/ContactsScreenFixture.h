#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/SignedInStore.h"

namespace quenta::test {

// A signed-in user's stores without a session (groups and members in the main file, the
// organisation directory in its own) and a key window showing a navigation controller, where the
// screens under test are pushed.
class ContactsScreenFixture : public ScreenTest {
protected:
    static constexpr const char* kMobile = SignedInStore::kMobile;
    static constexpr int64_t kOrg = 7;

    ContactsScreenFixture();
    ~ContactsScreenFixture() override;

    // A group; `manager` marks the user as its creator.
    static void addGroup(int64_t id, const std::string& name, int64_t privacyFlag = 0, bool manager = false);
    // Members of a group named "<prefix>1", "<prefix>2", ... with mobiles "1370000<group><n>";
    // `removed` of them (the last ones) have left.
    static void addMembers(int64_t groupId, int count, const std::string& prefix, int removed = 0);
    // A member of the group with the given mobile.
    static void addMember(int64_t groupId, const std::string& name, const std::string& mobile);
    // Directory members (ids from `firstId`), each placed in one branch, in one transaction; an
    // empty mobile stores none.
    static void addDirectoryMembers(int64_t firstId, int count, const std::string& mobile = "auto");
    // A branch of the directory's organisation.
    static void addBranch(int64_t id, int64_t parent, const std::string& name);
    // Marks a member's rows of the tree as selected.
    static void selectDirectoryMember(int64_t memberId);
    static void selectDirectoryMembers(int64_t firstId, int count);

    void push(const std::shared_ptr<UIViewController>& screen);
    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> navigation = std::make_shared<UINavigationController>(root);

private:
    SignedInStore store_;
};

}  // namespace quenta::test
