#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"

namespace quenta {

struct HVModelActivity;
struct HVModelActivityOption;

// The part of a composer that knows the kind of item being written: it owns the record under
// construction and its option list (shared with the record, so every change is a change of the
// record), and answers the composer's questions: placeholder, how many options may not be deleted,
// which may be edited, what the record sends as notifyAll, whether it is complete. The kinds
// override what differs. A group with SMS copies for every member (mode 1 or 2) changes the tips
// and the notify value; a group the store does not hold counts as another mode. Main thread only.
class HVUIActivityTableView : public UITableView {
public:
    using Options = std::vector<std::shared_ptr<HVModelActivityOption>>;

    // A new record of that category for the group, created by the signed-in user.
    HVUIActivityTableView(Rect frame, int64_t category, int64_t qunId);
    // Over an existing record (a survey's question).
    HVUIActivityTableView(Rect frame, std::shared_ptr<HVModelActivity> activity);

    const std::shared_ptr<HVModelActivity>& activity() const { return activity_; }
    void setActivity(std::shared_ptr<HVModelActivity> activity);
    int64_t activityType() const { return activityType_; }

    int numberOfOptions() const;
    // The option's text; none beyond the end.
    std::optional<std::string> textForOptionsAtRow(int row) const;
    virtual int minNumOfOptions() const { return 0; }
    virtual bool optionEditable(int /*row*/) const { return true; }
    virtual std::optional<std::string> editTextPlaceholder() const { return std::nullopt; }
    // The kind's controls under the options; none by default.
    virtual std::shared_ptr<UIView> editFooterOfTableView() { return nullptr; }
    // The kind's box in the composer's toolbar; none by default.
    virtual std::shared_ptr<UIView> customToolbarButtom() { return nullptr; }
    // Adds options; returns how many.
    virtual int addOptions();
    // Removes the option (an index beyond the end is ignored); the vote limit follows the count.
    virtual void removeOptionAtRow(int row);
    void optionChange(const std::string& text, int index);
    void optionImageChange(const std::optional<std::string>& resourceId, int index);
    void activityContentChange(const std::string& text);
    void activityImageChange(const std::optional<std::string>& resourceId);
    virtual void setVoteLimit(int64_t limit);
    // 2 when every member gets an SMS copy, else 1.
    virtual int64_t notifyAll() const;
    // Readies the record for sending.
    virtual void submitActivity() {}
    // The record is complete; otherwise the message to show.
    virtual std::optional<std::string> activityValid();

    // The height of the whole content: the sections (or the header without any) and the footer.
    double heightOfTableView() const;
    // After the table's own handling, the composer on top leaves editing (keyboard, face panel).
    void touchesBegan(const UITouch& touch) override;

    // Every member of the group gets an SMS copy (mode 1 or 2).
    bool groupSendsToAll() const;
    static bool qunSendsToAll(int64_t qunId);
    static std::string smsTip(bool toAll);

protected:
    // "选项%d内容不能为空！" for the first option without text.
    std::optional<std::string> optionTextsValid() const;
    void appendOption(const std::string& content);

    std::shared_ptr<HVModelActivity> activity_;
    int64_t activityType_ = 0;
};

}  // namespace quenta
