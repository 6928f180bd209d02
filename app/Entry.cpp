#include "app/Entry.h"

#include "platform/x11/Preview.h"
#include "commandline/RunMode.h"
#include "commandline/SaverOptions.h"
#include "commandline/XScreenSaverList.h"
#include "settings/ShowSettings.h"
#include "config/ConfigMode.h"
#include "platform/files/ProgramInfo.h"
#include "platform/files/ProgramPath.h"
#include "platform/files/UserFolders.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserText.h"
#include "show/qt/ShowOnEveryScreen.h"
#include "show/x11/HostedShow.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

namespace vistrel {

namespace {

constexpr const char* kXScreenSaverDefaults = "/etc/X11/app-defaults/XScreenSaver";

int runPreview(const std::string& handleText)
{
    // X11 window ids are unsigned 32-bit; "$FFFFFFFF" converts to -1 and means the same id.
    const auto window = std::uint32_t(StrToInt(handleText));
    Preview(window, TranslationName(Application::language())).run(&Application::processMessages);
    return 0;
}

// The user's pictures folder, asked of xdg-user-dir once however many screens' shows
// copy the environment.
std::function<std::string()> picturesFolderAskedOnce()
{
    auto folder = std::make_shared<std::optional<std::string>>();
    return [folder] {
        if (!*folder)
            *folder = UserPicturesFolder();
        return **folder;
    };
}

// What every show takes from the command line and the program's place: the archive
// and the overrides asked for, and for an installed program its default pictures.
ShowEnvironment commandLineEnvironment(std::string bundle, ShowOverrides overrides)
{
    ShowEnvironment environment;
    environment.files.archiveFile = std::move(bundle);
    environment.overrides = std::move(overrides);
    if (IsInstalledProgram(ProgramPath()))
        environment.defaultPictures = DefaultPictures{picturesFolderAskedOnce(), kSampleArchive};
    return environment;
}

int runShow(ShowEnvironment environment)
{
    ShowOnEveryScreen show(std::move(environment));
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
        return runShow(commandLineEnvironment({}, {}));
    case TRunMode::rmPassword:
        break;
    }
    return 0;
}

// Runs `mode` once the application object exists; an error that reaches here is shown
// in a message box and ends the program with 1.
template <typename Mode>
int runWithApplication(int argc, char** argv, Mode mode)
{
    Application application(argc, argv);
    try {
        return mode(application);
    } catch (const std::exception& error) {
        ShowMessage(UserText(error));
        return 1;
    }
}

// Qt is given the program's name alone: it would take options of ours such as --style
// for its own.
constexpr int kOwnArgumentsOnly = 1;

// A command line of options. Only the show and the dialog connect to a display.
int runOptions(int argc, char** argv)
{
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "vistrel";
    SaverOptions options;
    try {
        options = ParseSaverOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const OptionError& error) {
        std::cerr << name << ": " << error.what() << '\n';
        return 2;
    }
    switch (options.action) {
    case SaverAction::Help:
        std::cout << SaverHelp(name);
        return 0;
    case SaverAction::Version:
        std::cout << name << ' ' << kProgramVersion << '\n';
        return 0;
    case SaverAction::PrintSettings:
        return RunPrintSettings(std::cout, options.overrides);
    case SaverAction::RegisterXScreenSaver:
    case SaverAction::UnregisterXScreenSaver:
        return RegisterWithXScreenSaver(options.action == SaverAction::RegisterXScreenSaver, ProgramPath(),
                                        HomeFolder() + ".xscreensaver", kXScreenSaverDefaults, std::cout, std::cerr);
    case SaverAction::Configure:
        return runWithApplication(kOwnArgumentsOnly, argv, runSettingsDialog);
    case SaverAction::Show:
        break;
    }
    ShowEnvironment environment = commandLineEnvironment(std::move(options.bundle), std::move(options.overrides));
    if (options.host.isHosted())
        return runHostedShow(options.host, std::move(environment));
    Application::useDevicePixels();
    return runWithApplication(kOwnArgumentsOnly, argv, [&](Application&) { return runShow(std::move(environment)); });
}

} // namespace

int RunEntry(int argc, char** argv)
{
    if (IsOptionCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc)))
        return runOptions(argc, argv);

    const RunArguments args = ReadRunArguments(argc, argv);
    const TRunMode mode = SelectRunMode(args.arg1);
    // Password mode ends at once, before the application object connects to a display.
    if (mode == TRunMode::rmPassword)
        return 0;
    if (mode == TRunMode::rmShow)
        Application::useDevicePixels();
    return runWithApplication(argc, argv, [&](Application& application) { return runMode(application, mode, args); });
}

} // namespace vistrel
