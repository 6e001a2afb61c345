#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Platform/UIKit/UITableView.h"

namespace quenta {

class ContacterSearchResult;
class HVDContacterSearch;
class HVModelMessageGroup;
class HVModelUniversalContacter;
class HVSearchMethods;
class Notification;
class HVUIGroupMemberListDelegate;
class UIButton;
class UILabel;
class UISearchBar;
class UISearchDisplayController;
struct HVDContacterSearchDelegate;
struct UISearchBarDelegate;
struct UISearchDisplayDelegate;

// The members of the open group, as a table a screen embeds (its owner). The user and the creator
// stand first; removed members are not shown. A header counts the members and the registered ones
// and starts a search by name, pinyin or number; numbers are shown, and searched, only where the
// group lets the user see them. A tap opens the member's detail, or, while the owner chooses
// members, marks the member. Removal by swipe follows the group's rules; the service's answer comes
// to the owner as "HVNOTIFY_MSGGROUP_REMOVEMEMBER", and the list changes with the member
// notification, which the owner routes to refreshMember(). Marks survive a refresh for the members
// still in the group. Main thread only.
class HVUIGroupMemberListTableView : public UITableView {
public:
    using Member = std::shared_ptr<HVModelMessageGroupMember>;
    static constexpr double kRowHeight = 55;
    static constexpr double kHeaderHeight = 40;
    static constexpr double kSearchBarHeight = 44;
    static constexpr const char* kSearchPlaceholder = "输入姓名或拼音或者电话号码查询";
    static constexpr const char* kOfflineText = "您已离线,请登录后再做操作！";

    HVUIGroupMemberListTableView(Rect frame, std::weak_ptr<HVUIGroupMemberListDelegate> owner);
    ~HVUIGroupMemberListTableView() override;

    void setSearchModeOffset(double offset) { searchModeOffset_ = offset; }
    double searchModeOffset() const { return searchModeOffset_; }
    // Every member the group has, removed ones included, in the group's order.
    const std::vector<Member>& arrOrgMember() const { return arrOrgMember_; }
    // The members shown, in display order.
    const std::vector<Member>& membersMuArray() const { return members_; }
    std::set<Member>& selectedMemberSet() { return selected_; }
    // Marks or unmarks the member of a check button (its tag: the member's place in the list), and
    // the button with it.
    void toggleChoice(UIButton& button);
    // The marked members but the user, in list order, as people for a new group.
    std::vector<std::shared_ptr<HVModelUniversalContacter>> chosenForNewGroup() const;
    bool membersEditing() const { return editing_; }
    void setMembersEdit(bool editing);
    // Redraws the list (and the search results).
    void refreshData();
    // Reads the members again; a running search runs again over them.
    void refreshMember(const Notification& notification);

    // The header's count line and its search button.
    std::string headerText() const;
    const std::shared_ptr<UIButton>& searchButton() const { return searchButton_; }
    // Searching: begun by the header's button, ended by the search bar's cancel button.
    void searchMode();
    bool isSearchMode() const;
    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    // The members the search results table shows.
    std::vector<Member> searchResults() const;
    UITableView& searchResultsTableView() const;
    // The member at a row of the list, or of the search results table.
    Member getCurrentMember(const UITableView& table, int row) const;

private:
    void initMemberArray();
    void loadHeadView();
    std::shared_ptr<HVModelMessageGroup> group() const;
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, const Member& member);
    void didSelect(UITableView& table, NSIndexPath path);
    void removeMember(const Member& member);
    void startSearch(const std::string& text);
    void showResults();
    const ContacterSearchResult& shownResults() const;

    std::weak_ptr<HVUIGroupMemberListDelegate> owner_;
    double searchModeOffset_ = 0;
    bool editing_ = false;
    std::vector<Member> arrOrgMember_;
    std::vector<Member> members_;
    std::set<Member> selected_;
    bool resultsShown_ = false;
    // What the search runs over: the members, or, with numbers hidden, copies without them.
    std::vector<std::shared_ptr<HVSearchMethods>> searchList_;
    std::shared_ptr<UIButton> searchButton_;
    std::shared_ptr<UILabel> headerLabel_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::unique_ptr<UISearchDisplayController> searchDisplay_;
    std::unique_ptr<HVDContacterSearch> memberSearch_;
    std::shared_ptr<HVDContacterSearchDelegate> searchListener_;
    std::shared_ptr<UISearchBarDelegate> barListener_;
    std::shared_ptr<UISearchDisplayDelegate> displayListener_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
