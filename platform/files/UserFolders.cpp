#include "platform/files/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vistrel {

namespace {

// More than any folder path xdg-user-dir prints; the rest is not read.
constexpr std::size_t kMaxAnswer = 4096;

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string withoutSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The XDG variable when it holds an absolute path (the XDG rules ignore relative ones),
// otherwise the fallback under the home folder.
std::string xdgFolder(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return withSlash(value);
    return HomeFolder() + fallbackUnderHome + "/";
}

// The environment, with HOME set to HomeFolder() where it is unset (xdg-user-dir
// answers relative to it).
std::vector<char*> environmentWithHome(std::string& homeEntry)
{
    std::vector<char*> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.push_back(*entry);
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        homeEntry = "HOME=" + withoutSlash(HomeFolder());
        entries.push_back(homeEntry.data());
    }
    entries.push_back(nullptr);
    return entries;
}

// What `program` PICTURES writes to its standard output, at most kMaxAnswer bytes;
// nothing when it cannot be started or does not exit with 0.
std::optional<std::string> runForAnswer(const std::string& program)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char picturesArgument[] = "PICTURES";
    char* argv[] = {const_cast<char*>(program.c_str()), picturesArgument, nullptr};
    std::string homeEntry;
    std::vector<char*> environment = environmentWithHome(homeEntry);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string answer;
    if (spawned == 0) {
        char buffer[512];
        while (answer.size() < kMaxAnswer) {
            const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            answer.append(buffer, std::size_t(got));
        }
    }
    // Closed before waiting: a program that writes on gets SIGPIPE rather than blocking.
    ::close(pipeFds[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

} // namespace

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return withSlash(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return withSlash(entry->pw_dir);
    return "/";
}

std::string WindowsFolder()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share") + "vistrel/";
}

std::string PictureExtractFolder()
{
    return HomeFolder() + "PicTemp/";
}

std::string ConfigFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config") + "vistrel/";
}

std::string CacheFolder()
{
    return xdgFolder("XDG_CACHE_HOME", ".cache") + "vistrel/";
}

std::string AutostartFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config") + "autostart/";
}

std::string UserPicturesFolder(const std::string& program)
{
    std::optional<std::string> answer = runForAnswer(program);
    if (!answer)
        return {};
    if (const std::size_t lineEnd = answer->find('\n'); lineEnd != std::string::npos)
        answer->resize(lineEnd);
    const std::string folder = withoutSlash(*answer);
    if (folder.empty() || folder[0] != '/' || folder == withoutSlash(HomeFolder()))
        return {};
    return folder;
}

} // namespace vistrel
