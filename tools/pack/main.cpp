/*
 * Hands RunPackCommand the arguments and the packer's own path, which is argv[0] when ProgramPath
 * throws, and returns its exit code.
 */
#include "platform/files/ProgramPath.h"
#include "tools/pack/PackCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string self;
    try {
        self = vistrel::ProgramPath();
    } catch (const std::exception&) {
        self = argv[0];
    }
    return vistrel::RunPackCommand(arguments, self, std::cout, std::cerr);
}
