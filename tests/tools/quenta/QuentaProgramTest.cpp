#include <cstdio>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace quenta {
namespace {

TEST(QuentaProgramTest, WithoutADisplayItSaysSoAndExitsNonZero) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(QUENTA_PATH) + " 2>&1 </dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
}

}  // namespace
}  // namespace quenta
