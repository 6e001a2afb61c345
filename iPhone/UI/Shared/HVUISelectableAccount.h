#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

// An account that may pay for a group's or a conference's SMS traffic: the user's own mobile
// number or an organisation's billing account ("Org-" and its id). The user's list is kept in the
// private setting "payAccount" as a JSON array of {"name", "account", "default"}: a fixed format
// read field by field, so a stored value can never make the program build anything else; a value
// that does not read counts as an empty list.
class HVUISelectableAccount {
public:
    using List = std::vector<std::shared_ptr<HVUISelectableAccount>>;
    static constexpr const char* kSettingKey = "payAccount";

    HVUISelectableAccount(std::string name, std::string account, bool isDefault = false)
        : name(std::move(name)), account(std::move(account)), isDefault(isDefault) {}

    static Bytes archive(const List& accounts);
    // Empty for anything that is not such an array; entries without a text "account" are skipped.
    static List unarchive(const Bytes& archive);

    // The signed-in user's stored list; empty when none is stored or it does not read.
    static List load();
    // Stores the list for the signed-in user: load() answers it at once and the write is queued
    // (HVSettings::queueEncodePrivateSettings); `refused` runs on the main loop when the store
    // refuses it, load() answering the stored list again.
    static void store(const List& accounts, std::function<void()> refused);
    // The account chosen in a list: the first marked default; else the last that is the user's own
    // (its account is the login mobile number); else none.
    static std::shared_ptr<HVUISelectableAccount> getSelectedPayAccount(const List& accounts,
                                                                      const std::string& loginMobile);

    std::string name;
    std::string account;
    bool isDefault = false;
};

}  // namespace quenta
