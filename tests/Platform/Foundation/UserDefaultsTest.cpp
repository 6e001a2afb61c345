/*
 * Exercises the JSON settings store through a file in the test's home folder: one store object
 * writes and another reads back, so the values compared have passed through the disk. Other cases
 * plant files before a store opens, to show what leftovers, damaged content and wrongly typed
 * values do to it. The fixture holds just the path and a raw writer that goes round the store.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <fstream>

#include "tests/Platform/Foundation/EndedProcess.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

class UserDefaultsTest : public test::ManualClockTest {
protected:
    std::filesystem::path file = home() / "defaults.json";
    void writeFile(const std::string& content) { std::ofstream(file, std::ios::trunc) << content; }
};

TEST_F(UserDefaultsTest, ValuesSurviveAReload) {
    {
        // The block ends this store's life before the second one opens the file.
        UserDefaults defaults(file);
        EXPECT_EQ(defaults.getString("missing", "fallback"), "fallback");
        EXPECT_TRUE(defaults.setString("name", "张三"));
        // 1 << 40 is 1099511627776, past 32 bits, so a narrowing on the way to disk or back would
        // show.
        EXPECT_TRUE(defaults.setInt("count", 1LL << 40));
        EXPECT_TRUE(defaults.setBool("sound_enable", true));
        EXPECT_TRUE(defaults.setDouble("ratio", 0.5));
        EXPECT_TRUE(defaults.setStringList("list", {"a", "b"}));
        EXPECT_TRUE(defaults.setBoolMap("switches", {{"a", true}, {"b", false}}));
        EXPECT_TRUE(defaults.setString("gone", "x"));
        EXPECT_TRUE(defaults.remove("gone"));
    }
    UserDefaults reloaded(file);
    EXPECT_EQ(reloaded.getString("name"), "张三");
    EXPECT_EQ(reloaded.getInt("count"), 1LL << 40);
    EXPECT_TRUE(reloaded.getBool("sound_enable"));
    EXPECT_DOUBLE_EQ(reloaded.getDouble("ratio"), 0.5);
    EXPECT_EQ(reloaded.getStringList("list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(reloaded.getBoolMap("switches"), (std::map<std::string, bool>{{"a", true}, {"b", false}}));
    EXPECT_FALSE(reloaded.contains("gone"));
}

TEST_F(UserDefaultsTest, TemporaryFilesOfAKilledWriterAreRemovedWhenTheStoreOpens) {
    const auto stale = home() / (".tmp-" + std::to_string(test::endedProcess()) + "-0");
    std::ofstream(stale) << "{\"kept\": \"half";
    // Constructing the store is enough to clear the stale file; no read or write is needed first.
    UserDefaults defaults(file);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(UserDefaultsTest, AStrayTemporaryFileFromACrashLeavesThePreviousValues) {
    { UserDefaults(file).setString("kept", "yes"); }
    // A crash after writing the temporary file and before the rename.
    std::ofstream(file.string() + ".tmp") << "{\"kept\": \"half";
    // Half a JSON object in defaults.json.tmp must neither be read in place of the real file nor
    // block the next save.
    UserDefaults reloaded(file);
    EXPECT_EQ(reloaded.getString("kept"), "yes");
    EXPECT_TRUE(reloaded.setString("next", "1"));
    EXPECT_EQ(UserDefaults(file).getString("kept"), "yes");
}

TEST_F(UserDefaultsTest, AValueAlreadyWrittenIsNotWrittenAgainButOneAFailedWriteKeptIs) {
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.setString("last", "12:05"));
    // Deleting the file behind the store's back makes a write visible: saving the same value again
    // would bring it back.
    std::filesystem::remove(file);
    EXPECT_TRUE(defaults.setString("last", "12:05"));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The same number as another type is a change.
    EXPECT_TRUE(defaults.setInt("ratio", 1));
    // 1 and 1.0 are equal as numbers, so the comparison has to include the type. The file then
    // holds a double, and getInt gives its fallback.
    EXPECT_TRUE(defaults.setDouble("ratio", 1.0));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(UserDefaults(file).getInt("ratio", -1), -1);

    const auto blocked = home() / "blocked";
    std::ofstream(blocked) << "a file where the folder should be";
    // A plain file stands where the parent folder is needed, so the save fails. The equal-value
    // shortcut must not swallow the second call, which has to reach the disk once the folder
    // exists.
    UserDefaults unwritable(blocked / "defaults.json");
    EXPECT_FALSE(unwritable.setString("last", "12:05"));
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    EXPECT_TRUE(unwritable.setString("last", "12:05"));
    EXPECT_EQ(UserDefaults(blocked / "defaults.json").getString("last"), "12:05");
}

TEST_F(UserDefaultsTest, CorruptFilesAndWrongTypesReadAsDefaults) {
    for (const std::string content : {"not json", "[1,2]", "", "{\"a\": "}) {
        writeFile(content);
        UserDefaults defaults(file);
        EXPECT_EQ(defaults.getInt("a", 7), 7) << content;
    }
    // Types are not converted: "12" is not read as 12, nor 5 as "5". From mixed the two booleans
    // are kept and the other entries dropped, the number 1 not counting as true.
    writeFile(R"({"number": "12", "text": 5, "flag": "yes", "list": "x", "map": [true],
                   "mixed": {"on": true, "off": false, "text": "yes", "number": 1}})");
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.getInt("number", -1), -1);
    EXPECT_EQ(defaults.getString("text", "d"), "d");
    EXPECT_FALSE(defaults.getBool("flag", false));
    EXPECT_TRUE(defaults.getStringList("list").empty());
    EXPECT_TRUE(defaults.getBoolMap("map").empty());
    EXPECT_EQ(defaults.getBoolMap("mixed"), (std::map<std::string, bool>{{"off", false}, {"on", true}}));
}

}  // namespace
}  // namespace quenta
