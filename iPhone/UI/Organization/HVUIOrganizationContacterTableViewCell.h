#pragma once

#include <any>
#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

class HVUIOrganizationContacterTableViewCell;

// The table that hears a cell's tick and edit buttons.
class HVUIOrganizationCellDelegate {
public:
    virtual ~HVUIOrganizationCellDelegate() = default;
    virtual void selectNode(HVUIOrganizationContacterTableViewCell& cell) = 0;
    virtual void editStruct(HVUIOrganizationContacterTableViewCell& cell) = 0;
};

// A row of the organisation tree and of the member search results: a branch (name, "(count)" and a
// fold arrow; identifier kBranchIdentifier) or a member (head picture, name, detail line and a title
// at the right end; any other identifier), indented by its level. Select mode (mode bit 1) shows a
// tick button before the row, edit mode (bit 2) an edit button at its end; both go to the delegate.
// Main thread only.
class HVUIOrganizationContacterTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kBranchIdentifier = "OrganizationCell";
    static constexpr const char* kMemberIdentifier = "ContacterCell";
    static constexpr double kRowHeight = 56;
    static constexpr double kRowWidth = 320;
    static constexpr double kSelectModeIndent = 39;
    static constexpr double kEditModeRoom = 41;
    static constexpr double kTitleMaxHeight = 40;

    static std::shared_ptr<HVUIOrganizationContacterTableViewCell> create(unsigned level, int modeFlag,
                                                                           const std::string& reuseIdentifier);
    HVUIOrganizationContacterTableViewCell(unsigned level, int modeFlag, const std::string& reuseIdentifier);

    bool isBranchRow() const { return branchRow_; }
    bool selectMode() const { return selectMode_; }
    void setSelectMode(bool selectMode);
    bool editMode() const { return editMode_; }
    void setEditMode(bool editMode);
    unsigned organizationLevel() const { return organizationLevel_; }
    void setOrganizationLevel(unsigned level);
    static double levelWidth(unsigned level) { return level * 10.0; }

    void setName(const std::string& name, int64_t memberCount);
    void setContacterTitle(const std::string& title);
    bool unfold() const { return unfold_; }
    void setUnfold(bool unfold);
    void setUnfold(bool unfold, bool animated);
    bool selectState() const { return selected_; }
    void setSelectState(bool ticked);

    // The tree row or member shown (HVModelOrganizationStruct or HVModelOrganizationMember).
    const std::any& node() const { return node_; }
    void setNode(std::any node) { node_ = std::move(node); }
    void setDelegate(std::weak_ptr<HVUIOrganizationCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // The buttons' actions: passed on to the delegate.
    void selectNode();
    void editStruct();

    const std::shared_ptr<UIView>& indentationView() const { return indentationView_; }
    const std::shared_ptr<UIButton>& selectBtn() const { return selectBtn_; }
    const std::shared_ptr<UIButton>& editBtn() const { return editBtn_; }
    const std::shared_ptr<UIImageView>& arrow() const { return arrow_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& memberCount() const { return memberCount_; }
    const std::shared_ptr<HVUIImageControl>& header() const { return header_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    void buildBranchLayout();
    void buildMemberLayout();
    void layoutRow();

    bool branchRow_;
    bool selectMode_;
    bool editMode_;
    unsigned organizationLevel_ = 0;
    bool unfold_ = false;
    bool selected_ = false;
    std::string name_;
    int64_t count_ = 0;
    std::string title_;
    std::any node_;
    std::weak_ptr<HVUIOrganizationCellDelegate> delegate_;

    std::shared_ptr<UIView> indentationView_ = std::make_shared<UIView>();
    std::shared_ptr<UIButton> selectBtn_;
    std::shared_ptr<UIButton> editBtn_;
    std::shared_ptr<UIImageView> arrow_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> memberCount_;
    std::shared_ptr<HVUIImageControl> header_;
    std::shared_ptr<UILabel> detailLabel_;
    std::shared_ptr<UILabel> titleLabel_;
};

}  // namespace quenta
