#include "app/Entry.h"

#include "platform/x11/Preview.h"
#include "commandline/RunMode.h"
#include "settings/ShowSettings.h"
#include "config/ConfigMode.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "show/qt/ShowOnEveryScreen.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>

namespace vistrel {

namespace {

int runPreview(const std::string& handleText)
{
    // X11 window ids are unsigned 32-bit; "$FFFFFFFF" converts to -1 and means the same id.
    const auto window = std::uint32_t(StrToInt(handleText));
    Preview(window).run(&Application::processMessages);
    return 0;
}

int runShow()
{
    ShowOnEveryScreen show;
    // The show windows are unmanaged and carry no taskbar button of their own; there is
    // no separate application window to hide.
    show.showOnScreens();
    return Application::run(show.primary());
}

int runMode(Application& application, TRunMode mode, const RunArguments& args)
{
    switch (mode) {
    case TRunMode::rmPreview:
        return runPreview(args.arg2);
    case TRunMode::rmConfig:
        return runConfiguration(application);
    case TRunMode::rmShow:
        return runShow();
    case TRunMode::rmPassword:
        break;
    }
    return 0;
}

} // namespace

int RunEntry(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--print-settings") == 0)
        return RunPrintSettings(std::cout);

    const RunArguments args = ReadRunArguments(argc, argv);
    const TRunMode mode = SelectRunMode(args.arg1);
    // Password mode ends at once, before the application object connects to a display.
    if (mode == TRunMode::rmPassword)
        return 0;

    if (mode == TRunMode::rmShow)
        Application::useDevicePixels();
    Application application(argc, argv);
    try {
        return runMode(application, mode, args);
    } catch (const std::exception& error) {
        ShowMessage(error.what());
        return 1;
    }
}

} // namespace vistrel
