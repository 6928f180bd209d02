#pragma once

#include <string>
#include <vector>

namespace vistrel {

// Starts outside programs with an argument list, never through a shell, so no text we
// pass (a file path, say) can change what is run.
class CommandRunner {
public:
    struct Result {
        bool started = false;
        int exitCode = -1;
        std::string output; // what the program wrote to its standard output
    };

    virtual ~CommandRunner() = default;

    // Whether `program` is found on the search path.
    virtual bool isAvailable(const std::string& program) const;
    // Runs `program` with `arguments` and waits for it, at most a few seconds.
    virtual Result run(const std::string& program, const std::vector<std::string>& arguments);
};

} // namespace vistrel
