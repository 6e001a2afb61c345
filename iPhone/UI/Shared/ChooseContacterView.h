#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// One source of people in the contact chooser (the organisation tree, the groups): the view the
// chooser shows behind its segment, and what is chosen in it. Selections live in the source.
class ChooseContacterView {
public:
    virtual ~ChooseContacterView() = default;

    // The view shown for this source's segment.
    virtual std::shared_ptr<UIView> contacterView() = 0;
    // The segment's title; none gives an empty title.
    virtual std::optional<std::string> nameOfSelectContacterView() const = 0;
    // The records chosen in this source, each one entry (records are equal only to themselves).
    virtual std::vector<std::shared_ptr<HVModelUniversalContacter>> getSelectContacters() = 0;
    // How many are chosen, cheaply, without building the records.
    virtual int32_t getSelectContacterCount() const = 0;
    // Drops a search display whose contents controller is the chooser; the chooser calls it as it
    // goes away.
    virtual void releaseSearchController() {}
};

// The chooser as its sources see it: told after every change of a source's selection.
class ChooseViewController {
public:
    virtual ~ChooseViewController() = default;
    virtual void updateSelectedCount() = 0;
};

}  // namespace quenta
