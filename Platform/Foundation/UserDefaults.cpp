/*
 * Holds settings as one JSON object in memory and mirrors it to a file. Getters read only the
 * memory and fall back to the default, or to an empty collection, when a key is missing or its
 * value has an unsuitable type. Setters go through set(), which changes the memory and then
 * rewrites the whole file before returning, so their result tells whether the file now holds the
 * change. One mutex per instance covers values and writes, and another guards the creation and
 * reset of the standard instance.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/JsonDocument.h"
#include "Platform/Foundation/ProcessState.h"

namespace quenta {

struct UserDefaults::Store {
    nlohmann::json values = nlohmann::json::object();
    // The file holds what values hold: false after a write failed.
    bool written = true;
};

namespace {
std::mutex standardMutex;
std::unique_ptr<UserDefaults>& standardStore() {
    static std::unique_ptr<UserDefaults> store;
    return store;
}
}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)), store_(std::make_unique<Store>()) {
    // The first store opened at start: it clears what killed writes left in its folder, which
    // also holds the password digest.
    AtomicFile::removeStaleTemporaries(file_.parent_path());
    reload();
}

UserDefaults::~UserDefaults() = default;

// The reference is good until resetStandard() destroys the instance, so callers should ask again
// after a reset rather than keep it.
UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(standardMutex);
    auto& store = standardStore();
    if (!store) {
        store = std::make_unique<UserDefaults>(DataLocations::documents() / "UserDefaults.json");
        ProcessState::addReset(&store, [] { resetStandard(); });
    }
    return *store;
}

void UserDefaults::resetStandard() {
    std::lock_guard lock(standardMutex);
    standardStore().reset();
}

// Reads and parses before taking the lock, so getters on other threads wait only for the swap. A
// file that cannot be opened, or whose content is not a JSON object, leaves no values at all; what
// was in memory is dropped either way.
void UserDefaults::reload() {
    nlohmann::json values = nlohmann::json::object();
    std::ifstream in(file_, std::ios::binary);
    if (in) {
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto parsed = JsonDocument::parse(text);
        if (parsed.is_object()) values = std::move(parsed);
    }
    std::lock_guard lock(mutex_);
    store_->values = std::move(values);
    store_->written = true;
}

std::string UserDefaults::getString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = store_->values.find(key);
    // No conversion is made: a stored number 5 gives the default, not "5".
    return it != store_->values.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

int64_t UserDefaults::getInt(const std::string& key, int64_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = store_->values.find(key);
    if (it == store_->values.end()) return defaultValue;
    // A fractional number such as 2.5 is not rounded but gives the default, while a stored true
    // reads as 1.
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return defaultValue;
}

double UserDefaults::getDouble(const std::string& key, double defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = store_->values.find(key);
    // Integers count as numbers here, so a stored 3 gives 3.0; a boolean gives the default.
    return it != store_->values.end() && it->is_number() ? it->get<double>() : defaultValue;
}

bool UserDefaults::getBool(const std::string& key, bool defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = store_->values.find(key);
    if (it == store_->values.end()) return defaultValue;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number_integer()) return it->get<int64_t>() != 0;
    return defaultValue;
}

std::vector<std::string> UserDefaults::getStringList(const std::string& key) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> list;
    auto it = store_->values.find(key);
    if (it == store_->values.end() || !it->is_array()) return list;
    for (const auto& item : *it) {
        // Items of another type are skipped without failing the list: ["a", 1, "b"] gives "a" and
        // "b".
        if (item.is_string()) list.push_back(item.get<std::string>());
    }
    return list;
}

std::map<std::string, bool> UserDefaults::getBoolMap(const std::string& key) const {
    std::lock_guard lock(mutex_);
    std::map<std::string, bool> map;
    auto it = store_->values.find(key);
    if (it == store_->values.end() || !it->is_object()) return map;
    for (const auto& [name, item] : it->items()) {
        if (item.is_boolean()) map.emplace(name, item.get<bool>());
    }
    return map;
}

bool UserDefaults::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return store_->values.contains(key);
}

template <class Value>
bool UserDefaults::set(const std::string& key, const Value& value) {
    std::lock_guard lock(mutex_);
    nlohmann::json next = value;
    // Screens set some keys each time they show; a value already written is not written again.
    const auto held = store_->values.find(key);
    // The types are compared too, because the JSON library holds 1 and 1.0 equal, and a change
    // from integer to double would otherwise be lost. After a failed write even an equal value
    // goes on to the file, which makes the next set() a retry.
    if (store_->written && held != store_->values.end() && held->type() == next.type() && *held == next) return true;
    // The new value stays in memory even if the write below fails, so getters answer it at once
    // and the next successful write of any key carries it to the file.
    store_->values[key] = std::move(next);
    return writeLocked();
}

bool UserDefaults::setString(const std::string& key, const std::string& value) { return set(key, value); }
bool UserDefaults::setInt(const std::string& key, int64_t value) { return set(key, value); }
bool UserDefaults::setDouble(const std::string& key, double value) { return set(key, value); }
bool UserDefaults::setBool(const std::string& key, bool value) { return set(key, value); }
bool UserDefaults::setStringList(const std::string& key, const std::vector<std::string>& value) {
    return set(key, value);
}

bool UserDefaults::setBoolMap(const std::string& key, const std::map<std::string, bool>& value) {
    return set(key, value);
}

bool UserDefaults::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    store_->values.erase(key);
    // Writes even when the key was not there, so this too retries an earlier failed write.
    return writeLocked();
}

// The caller must hold mutex_, as this reads the values and sets the flag that set() relies on to
// skip writes.
bool UserDefaults::writeLocked() {
    // With the replace handler, invalid UTF-8 in a string is written as the replacement character;
    // the library's default would throw out of the setter instead.
    store_->written = AtomicFile::write(
            file_, store_->values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), {.ownerOnly = true});
    return store_->written;
}

}  // namespace quenta
