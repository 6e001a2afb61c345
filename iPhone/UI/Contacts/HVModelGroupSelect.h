#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// One group offered by the chooser's group source: its current members, read at first use, and
// which of them are chosen.
class HVModelGroupSelect {
public:
    HVModelGroupSelect(std::string name, Number msgGroupId) : name_(std::move(name)), msgGroupId_(msgGroupId) {}

    const std::string& name() const { return name_; }
    const Number& msgGroupId() const { return msgGroupId_; }
    // None until loaded.
    const std::optional<std::vector<std::shared_ptr<HVModelUniversalContacter>>>& arrMember() const { return arrMember_; }
    const std::set<std::shared_ptr<HVModelUniversalContacter>>& selectedMembers() const { return selectedMembers_; }

    // Reads the group's members once: every stored member but the removed ones, in stored order.
    void checkOrInit();
    // True when at least one member is chosen and every member is.
    bool checkSelection() const;
    bool isSelected(const std::shared_ptr<HVModelUniversalContacter>& member) const {
        return selectedMembers_.contains(member);
    }
    void select(const std::shared_ptr<HVModelUniversalContacter>& member) { selectedMembers_.insert(member); }
    void deselect(const std::shared_ptr<HVModelUniversalContacter>& member) { selectedMembers_.erase(member); }
    void selectAll();
    void deselectAll() { selectedMembers_.clear(); }

private:
    std::string name_;
    Number msgGroupId_;
    std::optional<std::vector<std::shared_ptr<HVModelUniversalContacter>>> arrMember_;
    std::set<std::shared_ptr<HVModelUniversalContacter>> selectedMembers_;
};

}  // namespace quenta
