#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quenta {

// A key/value store kept as one JSON file. Every change is written at once and atomically (a
// temporary file renamed over the old one), so a crash leaves either the old or the new file; a
// value set to what the file already holds writes nothing.
// A missing or corrupt file reads as empty; a value of another type reads as the default.
class UserDefaults {
public:
    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();

    // The program's store: "UserDefaults.json" in the Documents folder.
    static UserDefaults& standard();
    static void resetStandard();

    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    int64_t getInt(const std::string& key, int64_t defaultValue = 0) const;
    double getDouble(const std::string& key, double defaultValue = 0) const;
    bool getBool(const std::string& key, bool defaultValue = false) const;
    std::vector<std::string> getStringList(const std::string& key) const;
    // The boolean entries of a dictionary value; entries of other types are left out.
    std::map<std::string, bool> getBoolMap(const std::string& key) const;
    bool contains(const std::string& key) const;

    // Each returns false when the file could not be written (the value is kept in memory).
    bool setString(const std::string& key, const std::string& value);
    bool setInt(const std::string& key, int64_t value);
    bool setDouble(const std::string& key, double value);
    bool setBool(const std::string& key, bool value);
    bool setStringList(const std::string& key, const std::vector<std::string>& value);
    bool setBoolMap(const std::string& key, const std::map<std::string, bool>& value);
    bool remove(const std::string& key);

    // Reads the file again, dropping what is in memory.
    void reload();
    const std::filesystem::path& file() const { return file_; }

private:
    struct Store;
    template <class Value>
    bool set(const std::string& key, const Value& value);
    bool writeLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::unique_ptr<Store> store_;
};

}  // namespace quenta
