#pragma once

#include <map>
#include <string>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// The screen of a subsystem that is not built yet, opened under its own class name: it shows its
// title and keeps what it was given, so a test can see what the opening screen handed over.
class StandInViewController : public UIViewController {
public:
    explicit StandInViewController(std::string title);

    void record(const std::string& key, std::string value) { given_[key] = std::move(value); }
    const std::map<std::string, std::string>& given() const { return given_; }

    void viewDidLoad() override;

private:
    std::map<std::string, std::string> given_;
};

}  // namespace quenta
