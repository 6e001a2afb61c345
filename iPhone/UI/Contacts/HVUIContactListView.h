#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelContact.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Contacts/ContactLetterSections.h"
#include "iPhone/UI/Contacts/ContactSearchPanel.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/Shared/ContacterView.h"

namespace quenta {

class UIViewController;

using HVContactSection = LetterSection<std::shared_ptr<HVModelContact>>;

// What the list asks of the view around it: to flash a letter in the middle of the screen, and how
// far to move while searching.
class HVUIContactListViewWrapper {
public:
    virtual ~HVUIContactListViewWrapper() = default;
    virtual void flash(const std::string& text) = 0;
    virtual double getOffset() const = 0;
};

// The user's personal contacts as a table in lettered sections ("A" to "Z", then "#") with an
// index, a search bar (incremental search, at most 30 characters), and a pull-down that imports the
// phone book's new persons (one import at a time). A tap on a row opens the contact's detail on
// the owner's navigation stack. The contacts are read at creation and again on every contact change
// and after an import that stored something. Main thread only; made with create().
class HVUIContactListView : public UITableView, public ContacterView {
public:
    static constexpr const char* kTitle = "个人通讯录";
    static constexpr const char* kNoContacts = "下拉刷新数据\n暂无数据";
    static constexpr const char* kPullText = "下拉更新本地通讯录...";
    static constexpr size_t kMaxSearchLength = 30;
    static constexpr double kPullEndDelay = 2.0;
    static constexpr double kRowHeight = 56;

    // How a screen that hosts the list differs from the plain list.
    struct Options {
        // The last section ends in a row that counts the contacts (instead of the footer).
        bool countRow = false;
        // The search text's limit; none: no limit.
        std::optional<size_t> maxSearchLength = kMaxSearchLength;
        // Moves the views around the list while searching (true) and back (false); none: the list
        // (or its wrapper) moves by the wrapper's or its own offset.
        std::function<void(bool searching)> slide;
        // Cancelling the search reloads the list (else it only gives up the keyboard).
        bool reloadOnCancel = true;
    };

    static std::shared_ptr<HVUIContactListView> create(Rect frame, const std::shared_ptr<UIViewController>& owner,
                                                        Options options);
    HVUIContactListView(Rect frame, std::weak_ptr<UIViewController> owner, Options options);
    ~HVUIContactListView() override;

    void setWrapper(HVUIContactListViewWrapper* wrapper) { wrapper_ = wrapper; }
    double offset() const { return offset_; }
    void setOffset(double offset) { offset_ = offset; }

    const std::vector<std::shared_ptr<HVModelContact>>& contacterListArray() const { return contacterListArray_; }
    const std::vector<HVContactSection>& sectionArray() const { return sectionArray_; }
    // The search bar, its result table and the result of the last search (the rows of that table).
    ContactSearchPanel& searchPanel() const { return *panel_; }
    const std::shared_ptr<HVUINoDataTipView>& noContactView() const { return noContactView_; }
    const std::shared_ptr<PLRRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    bool isReloading() const { return reloading_; }

    // Reads the contacts again, regroups them and reloads.
    void refreshTableViewData();
    // The pull-down: imports the phone book (unless an import runs) and ends the loading state
    // when the import ends or after kPullEndDelay, whichever comes first.
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();

    std::string nameOfContacterView() const override { return kTitle; }
    void onViewWillAppear() override {}
    void onControllerShow(bool) override {}

private:
    class Listener;
    void initContactData();
    void initSectionsFromContactList();
    std::shared_ptr<HVModelContact> contactAt(UITableView& table, NSIndexPath indexPath) const;
    void selectRow(UITableView& table, NSIndexPath indexPath);
    void slide(bool searching);
    void didScroll();

    std::weak_ptr<UIViewController> owner_;
    Options options_;
    HVUIContactListViewWrapper* wrapper_ = nullptr;
    double offset_ = 0;
    std::vector<std::shared_ptr<HVModelContact>> contacterListArray_;
    std::vector<HVContactSection> sectionArray_;
    std::unique_ptr<ContactSearchPanel> panel_;
    std::shared_ptr<HVUINoDataTipView> noContactView_;
    std::shared_ptr<PLRRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<UILabel> footer_;
    std::shared_ptr<UITableViewDataSource> source_;
    std::shared_ptr<UITableViewDelegate> look_;
    std::shared_ptr<Listener> listener_;
    bool reloading_ = false;
    std::optional<TimerId> pullEnd_;
};

}  // namespace quenta
