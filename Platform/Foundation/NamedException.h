#pragma once

#include <stdexcept>
#include <string>

namespace quenta {

// A failure that travels by throwing: a short name saying where it comes from ("socket",
// "HVDbHelper exception", ...) and a reason text for people, which is also what() answers.
class NamedException : public std::runtime_error {
public:
    NamedException(std::string name, const std::string& reason) : std::runtime_error(reason), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::string reason() const { return what(); }

private:
    std::string name_;
};

}  // namespace quenta
