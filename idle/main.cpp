// vistrel-idle: started by `vistrel --idle`, it watches a Wayland session for idle time
// and starts the show. Usage: vistrel-idle [--idle-after MINUTES] -- PROGRAM [ARG...]
#include "idle/IdleWatcher.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int usage(const char* problem)
{
    std::fprintf(stderr, "%s: %s\nusage: %s [--idle-after MINUTES] -- PROGRAM [ARG...]\n",
                 program_invocation_short_name, problem, program_invocation_short_name);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    vistrel::WatchOptions options;
    int i = 1;
    for (; i < argc && std::string(argv[i]) != "--"; ++i) {
        if (std::string(argv[i]) != "--idle-after" || i + 1 >= argc)
            return usage("unknown option or missing value");
        char* end = nullptr;
        const double minutes = std::strtod(argv[++i], &end);
        if (*end || !std::isfinite(minutes) || minutes <= 0 || minutes > 24 * 60)
            return usage("--idle-after takes minutes, more than 0 and at most 1440");
        options.idleAfter = std::chrono::milliseconds(std::llround(minutes * 60000));
    }
    if (i + 1 >= argc)
        return usage("no show program after --");
    options.showCommand.assign(argv + i + 1, argv + argc);
    return vistrel::WatchIdle(options);
}
