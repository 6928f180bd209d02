#include "app/Entry.h"

#include "app/DisplayCheck.h"
#include "archive/ArchiveReader.h"
#include "platform/x11/Preview.h"
#include "commandline/IdleAutostart.h"
#include "commandline/RunMode.h"
#include "commandline/SaverOptions.h"
#include "commandline/XScreenSaverList.h"
#include "settings/IdleSettings.h"
#include "settings/IdleStart.h"
#include "settings/ShowSettings.h"
#include "config/ConfigMode.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramInfo.h"
#include "platform/files/ProgramPath.h"
#include "platform/files/UserFolders.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserText.h"
#include "show/qt/ShowOnEveryScreen.h"
#include "show/x11/HostedShow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace vistrel {

namespace {

constexpr const char* kXScreenSaverDefaults = "/etc/X11/app-defaults/XScreenSaver";

std::string programName(char** argv)
{
    return argv[0] ? std::filesystem::path(argv[0]).filename().string() : "vistrel";
}

int runPreview(std::uint32_t window)
{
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
    const bool installed = IsInstalledProgram(ProgramPath());
    environment.settingsDefaults = ShowDefaults(installed);
    if (installed)
        environment.defaultPictures = DefaultPictures{picturesFolderAskedOnce(), kSampleArchive};
    return environment;
}

int runShow(ShowEnvironment environment)
{
    ShowOnEveryScreen show(std::move(environment));
    // The show windows are unmanaged and carry no taskbar button of their own; there is
    // no separate application window to hide.
    show.showOnScreens();
    return show.run();
}

bool carriesArchive()
{
    return AttachedArchiveStart(ReadOnlyFile(ProgramPath())).has_value();
}

// What the run mode takes from the rest of the command line: the preview's window and
// the show's options.
struct ModeArguments {
    std::uint32_t previewWindow = 0;
    SaverOptions options;
};

// The arguments from the `start`th on.
std::vector<std::string> argumentsFrom(const std::vector<std::string>& arguments, std::size_t start)
{
    return {arguments.begin() + std::ptrdiff_t(std::min(start, arguments.size())), arguments.end()};
}

// The arguments after the program's name: the switch, for the preview its window's
// handle, then the options. Raises OptionError or PreviewHandleError.
ModeArguments readModeArguments(TRunMode mode, const std::vector<std::string>& arguments)
{
    ModeArguments read;
    std::size_t optionsStart = 1;
    if (mode == TRunMode::rmPreview) {
        read.previewWindow = PreviewWindow(arguments.size() > 1 ? arguments[1] : std::string());
        optionsStart = 2;
    }
    const std::string switchName = arguments.empty() ? "" : arguments.front();
    read.options = ParseSwitchOptions(argumentsFrom(arguments, optionsStart), switchName, mode == TRunMode::rmShow);
    return read;
}

int runMode(Application& application, TRunMode mode, ModeArguments& args)
{
    switch (mode) {
    case TRunMode::rmPreview:
        return runPreview(args.previewWindow);
    case TRunMode::rmConfig:
        // With no pictures of its own to page through, the settings are what is left.
        return carriesArchive() ? runConfiguration(application) : runSettingsDialog(application);
    case TRunMode::rmShow:
        return runShow(commandLineEnvironment(std::move(args.options.bundle), std::move(args.options.overrides)));
    case TRunMode::rmPassword:
        break;
    }
    return 0;
}

// Runs `mode` once the application object exists; an error that reaches here is shown
// in a message box and ends the program with 1. Qt is given the program's name alone:
// it would take arguments of ours such as --style for its own.
template <typename Mode>
int runWithApplication(char** argv, Mode mode)
{
    if (const std::optional<std::string> problem = DisplayUnavailable()) {
        std::cerr << programName(argv) << ": " << *problem << '\n';
        return 1;
    }
    int ownArgumentsOnly = argv[0] ? 1 : 0;
    Application application(ownArgumentsOnly, argv);
    try {
        return mode(application);
    } catch (const std::exception& error) {
        ShowMessage(UserText(error));
        return 1;
    }
}

// `vistrel --idle`: the idle watch is a small program of its own, which this process
// becomes, so nothing of Qt stays loaded while it waits. It starts this program's show.
int runIdleWatch(std::optional<double> idleAfter)
{
    const std::string program = ProgramPath();
    std::string watcher = std::filesystem::path(program).replace_filename("vistrel-idle").string();
    if (access(watcher.c_str(), X_OK) != 0)
        watcher = kInstalledIdleWatcher;
    const double minutes = idleAfter.value_or(ReadIdleAfter(IniFile(SettingsPath()).load()));
    std::vector<std::string> arguments{watcher, "--idle-after", std::to_string(minutes), "--", program, "/s"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::cerr << "vistrel: cannot start the idle watch " << watcher << ": " << std::strerror(errno) << '\n';
    return 1;
}

// A command line of options. Only the show and the dialog connect to a display.
int runOptions(int argc, char** argv)
{
    const std::string name = programName(argv);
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
    case SaverAction::WatchIdle:
        return runIdleWatch(options.idleAfter);
    case SaverAction::EnableIdleStart:
    case SaverAction::DisableIdleStart:
        return SetIdleStart(options.action == SaverAction::EnableIdleStart, ProgramPath(),
                            IdleStartFile(), std::cout, std::cerr);
    case SaverAction::Configure:
        return runWithApplication(argv, runSettingsDialog);
    case SaverAction::Show:
        break;
    }
    ShowEnvironment environment = commandLineEnvironment(std::move(options.bundle), std::move(options.overrides));
    if (options.host.isHosted())
        return runHostedShow(options.host, std::move(environment));
    Application::useDevicePixels();
    Application::chooseDisplay(options.x11);
    return runWithApplication(argv, [&](Application&) { return runShow(std::move(environment)); });
}

} // namespace

int RunEntry(int argc, char** argv)
{
    const std::vector<std::string> arguments = argumentsFrom(std::vector<std::string>(argv, argv + argc), 1);
    if (IsOptionCommandLine(arguments))
        return runOptions(argc, argv);

    const TRunMode mode = SelectRunMode(ReadRunArguments(argc, argv).arg1);
    ModeArguments args;
    try {
        args = readModeArguments(mode, arguments);
    } catch (const std::runtime_error& error) {
        // OptionError or PreviewHandleError, on stderr: a message box over the
        // preview's host or a script would wait for nobody.
        std::cerr << programName(argv) << ": " << error.what() << '\n';
        return 2;
    }
    if (args.options.action == SaverAction::Help) {
        std::cout << SaverHelp(programName(argv));
        return 0;
    }
    // Password mode ends at once, before the application object connects to a display.
    if (mode == TRunMode::rmPassword)
        return 0;
    if (mode == TRunMode::rmShow) {
        Application::useDevicePixels();
        Application::chooseDisplay(args.options.x11);
    }
    return runWithApplication(argv, [&](Application& application) { return runMode(application, mode, args); });
}

} // namespace vistrel
