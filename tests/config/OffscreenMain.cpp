// The configuration's widget tests run with one application object on Qt's offscreen
// platform.
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The windows in Chinese, as they were designed; the English tests switch over.
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    unsetenv("LANGUAGE");
    testing::InitGoogleTest(&argc, argv);
    vistrel::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
