#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quenta {

// Where the settings store keeps the signed-in user's private settings: text values by key. The
// database layer implements it on the settings table of the user's main file and registers it
// with HVSettings::setPrivateSettingsStorage at start-up, so the settings store stays below the
// database in the layers.
class HVPrivateSettingsStorage {
public:
    virtual ~HVPrivateSettingsStorage() = default;

    // The stored text, none when the key is not stored (or nothing can be read).
    virtual std::optional<std::string> valueForKey(const std::string& key) const = 0;
    // Stores the text under the key; throws a NamedException when it cannot be stored.
    virtual void setValue(const std::string& value, const std::string& key) const = 0;
    // Runs the action once the value just stored is the one readers of other threads get. A
    // write that joins a transaction is seen only once the transaction ends; by default a write
    // is seen at once.
    virtual void afterWriteIsSeen(std::function<void()> action) const { action(); }
    // The signed-in user's storage, which stays theirs after a change of user: a write queued now
    // lands where the person who chose it keeps their settings, whoever is signed in when it runs.
    virtual std::shared_ptr<const HVPrivateSettingsStorage> ofSignedInUser() const = 0;
};

}  // namespace quenta
