#include "tests/e2e/Processes.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vistrel::test {

namespace {

namespace fs = std::filesystem;

std::vector<int> allProcesses()
{
    std::vector<int> pids;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

// The state letter and parent of /proc/PID/stat; the command name in parentheses may
// hold spaces, so the fields are read after its closing one.
bool readStat(int pid, char& state, int& parent)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(text.substr(close + 1));
    return bool(fields >> state >> parent);
}

} // namespace

std::vector<int> ProcessesOf(const std::string& program)
{
    std::vector<int> found;
    for (int pid : allProcesses()) {
        std::error_code error;
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
        if (!error && exe == program && ProcessRuns(pid))
            found.push_back(pid);
    }
    return found;
}

bool ProcessRuns(int pid)
{
    char state = 0;
    int parent = 0;
    return readStat(pid, state, parent) && state != 'Z' && state != 'X';
}

std::vector<int> ChildrenOf(int pid)
{
    std::vector<int> children;
    for (int candidate : allProcesses()) {
        char state = 0;
        int parent = 0;
        if (readStat(candidate, state, parent) && parent == pid)
            children.push_back(candidate);
    }
    return children;
}

} // namespace vistrel::test
