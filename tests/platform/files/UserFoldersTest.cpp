#include "platform/files/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vistrel {
namespace {

// Sets an environment variable for the life of the object (unset for nothing).
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFolders, FollowTheXdgVariablesAndFallBackUnderHome)
{
    struct Case {
        std::optional<std::string> dataHome, configHome;
        std::string windows, config;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "/home/u/.local/share/vistrel/", "/home/u/.config/vistrel/"},
        {"/data", "/conf/", "/data/vistrel/", "/conf/vistrel/"},
        {"", "", "/home/u/.local/share/vistrel/", "/home/u/.config/vistrel/"},
        // Relative values do not count.
        {"rel/data", "rel", "/home/u/.local/share/vistrel/", "/home/u/.config/vistrel/"},
    };
    const ScopedEnv home("HOME", "/home/u");
    for (const Case& c : cases) {
        const ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(WindowsFolder(), c.windows);
        EXPECT_EQ(ConfigFolder(), c.config);
        EXPECT_EQ(PictureExtractFolder(), "/home/u/PicTemp/");
    }
}

} // namespace
} // namespace vistrel
