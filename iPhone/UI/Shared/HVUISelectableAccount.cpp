/*
 * Turns a list of paying accounts into JSON bytes and back, keeps those bytes under one key of the
 * private settings, and picks the account preselected in a list. store() queues what archive()
 * makes and load() reads it through unarchive(), so both must keep to the same field names.
 */
#include "iPhone/UI/Shared/HVUISelectableAccount.h"

#include <nlohmann/json.hpp>

#include "Core/Utils/HVSettings.h"

namespace quenta {

Bytes HVUISelectableAccount::archive(const List& accounts) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& account : accounts) {
        // A null entry is left out, so the stored array can be shorter than the list.
        if (account) list.push_back({{"name", account->name}, {"account", account->account}, {"default", account->isDefault}});
    }
    const std::string text = list.dump();
    return Bytes(text.begin(), text.end());
}

HVUISelectableAccount::List HVUISelectableAccount::unarchive(const Bytes& archive) {
    // The last argument turns exceptions off: bytes that do not parse give a discarded value,
    // which is no array and so ends as the empty list.
    const auto list = nlohmann::json::parse(archive.begin(), archive.end(), nullptr, false);
    List accounts;
    if (!list.is_array()) return accounts;
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("account") || !entry["account"].is_string()) continue;
        const auto name = entry.find("name");
        const auto isDefault = entry.find("default");
        accounts.push_back(std::make_shared<HVUISelectableAccount>(
            name != entry.end() && name->is_string() ? name->get<std::string>() : std::string(),
            entry["account"].get<std::string>(), isDefault != entry.end() && isDefault->is_boolean() && isDefault->get<bool>()));
    }
    return accounts;
}

HVUISelectableAccount::List HVUISelectableAccount::load() {
    const auto stored = HVSettings::getInstance()->getEncodeObjectInPrivateSettings(kSettingKey);
    return stored ? unarchive(*stored) : List();
}

void HVUISelectableAccount::store(const List& accounts, std::function<void()> refused) {
    HVSettings::getInstance()->queueEncodePrivateSettings(kSettingKey, archive(accounts), std::move(refused));
}

std::shared_ptr<HVUISelectableAccount> HVUISelectableAccount::getSelectedPayAccount(const List& accounts,
                                                                                   const std::string& loginMobile) {
    for (const auto& account : accounts) {
        if (account && account->isDefault) return account;
    }
    // Read from the back, so of two entries with the login number the later one wins.
    for (auto it = accounts.rbegin(); it != accounts.rend(); ++it) {
        if (*it && (*it)->account == loginMobile) return *it;
    }
    return nullptr;
}

}  // namespace quenta
