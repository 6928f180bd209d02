/*
 * Answers questions about processes from /proc. The search matches each numeric entry's exe link
 * against the program path, then drops those whose state shows they have ended. A process that is
 * gone yields empty results or false, not an error.
 */
#include "tests/e2e/Processes.h"

#include <filesystem>
#include <fstream>

namespace vistrel::test {

namespace {

namespace fs = std::filesystem;

std::string procFile(int pid, const std::string& name)
{
    return "/proc/" + std::to_string(pid) + "/" + name;
}

// The NUL-separated strings of a /proc file.
std::vector<std::string> readStrings(int pid, const std::string& name)
{
    std::ifstream in(procFile(pid, name));
    std::vector<std::string> strings;
    // Splitting at NUL keeps empty arguments; a file that cannot be opened gives an empty list.
    for (std::string text; std::getline(in, text, '\0');)
        strings.push_back(text);
    return strings;
}

} // namespace

std::vector<int> ProcessesOf(const std::string& program)
{
    std::vector<int> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int pid = std::stoi(name);
        std::error_code linkError;
        // The link is unreadable for kernel threads and for processes that end during the scan;
        // the error code turns that into a skip.
        if (fs::read_symlink(procFile(pid, "exe"), linkError) == program && !linkError && ProcessRuns(pid))
            found.push_back(pid);
    }
    return found;
}

bool ProcessRuns(int pid)
{
    // The state follows the command name, which may hold spaces and parentheses.
    std::ifstream in(procFile(pid, "stat"));
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    // Searching from the end matters: in "42 (a) b) Z 1" the last ") " precedes the state Z, the
    // first one precedes b. An unreadable file gives npos, so false.
    const auto close = stat.rfind(") ");
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z' && stat[close + 2] != 'X';
}

std::vector<std::string> CommandLineOf(int pid)
{
    return readStrings(pid, "cmdline");
}

std::string EnvironmentOf(int pid, const std::string& name)
{
    // The "=" in the prefix keeps PATH from matching PATHEXT=x.
    for (const std::string& entry : readStrings(pid, "environ"))
        if (entry.starts_with(name + "="))
            return entry.substr(name.size() + 1);
    return {};
}

} // namespace vistrel::test
