#include "app/Entry.h"

#include "platform/x11/Preview.h"
#include "commandline/RunMode.h"
#include "settings/ShowSettings.h"
#include "config/ConfigMode.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "show/qt/TMainForm.h"
#include "show/x11/HostedShow.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string_view>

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
    TMainForm form;
    // The show window is unmanaged and carries no taskbar button of its own; there is
    // no separate application window to hide.
    form.showOnScreen();
    return Application::run(form);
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

// The window a screen-saver host gives: --root or --window-id ID (each also with one
// dash) anywhere on the command line. Throws std::invalid_argument for a bad id.
HostRequest readHostRequest(int argc, char** argv)
{
    HostRequest request;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--root" || arg == "-root")
            request.root = true;
        else if (arg == "--window-id" || arg == "-window-id")
            request.windowId = parseWindowId(i + 1 < argc ? argv[++i] : "", arg);
    }
    return request;
}

} // namespace

int RunEntry(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--print-settings") == 0)
        return RunPrintSettings(std::cout);

    // Hosted, the show starts no QApplication.
    try {
        if (const HostRequest host = readHostRequest(argc, argv); host.isHosted())
            return runHostedShow(host, {});
    } catch (const std::invalid_argument& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }

    const RunArguments args = ReadRunArguments(argc, argv);
    const TRunMode mode = SelectRunMode(args.arg1);
    // Password mode ends at once, before the application object connects to a display.
    if (mode == TRunMode::rmPassword)
        return 0;

    Application application(argc, argv);
    try {
        return runMode(application, mode, args);
    } catch (const std::exception& error) {
        ShowMessage(error.what());
        return 1;
    }
}

} // namespace vistrel
