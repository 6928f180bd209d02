/*
 * Vets the files named in a PackRequest by their stat data alone, without opening them. InputsOf
 * lists them with a role for the messages, StatInput rejects what is not a regular file, and
 * CheckInputFiles compares each with the output. The first file at fault ends the check.
 */
#include "tools/pack/InputFiles.h"

#include "platform/files/FileIdentity.h"
#include "tools/pack/BundlePacker.h"
#include "tools/pack/PackError.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vistrel {

namespace {

struct InputFile {
    const char* role;
    // A reference into the PackRequest, not a copy, so the list from InputsOf must not outlive the
    // request.
    const std::string& path;
    bool executable = false;    // must be: the program
};

// `stat` follows symbolic links, so a link is judged by its target, and the identity compared
// later is the target's too.
struct stat StatInput(const InputFile& input)
{
    struct stat info {};
    if (::stat(input.path.c_str(), &info) != 0)
        throw PackError("cannot read " + std::string(input.role) + " " + input.path + ": " + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        throw PackError(std::string(input.role) + " " + input.path + " is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        throw PackError(std::string(input.role) + " " + input.path + " is not a regular file");
    return info;
}

std::vector<InputFile> InputsOf(const PackRequest& request)
{
    std::vector<InputFile> inputs;
    if (!request.program.empty())
        inputs.push_back({"the program", request.program, true});
    if (!request.aboutFile.empty())
        inputs.push_back({"the about text file", request.aboutFile});
    if (!request.background.empty())
        inputs.push_back({"the background picture", request.background});
    for (const std::string& picture : request.pictures)
        inputs.push_back({"the picture", picture});
    return inputs;
}

} // namespace

void CheckInputFiles(const PackRequest& request)
{
    // An empty optional equals no identity, so without an identity for the output no input can
    // clash with it.
    const std::optional<FileIdentity> output = FileIdentity::of(request.output);
    for (const InputFile& input : InputsOf(request)) {
        const struct stat info = StatInput(input);
        // One execute bit, whether for owner, group or others, is enough; whether the current user
        // may run the program is not tested.
        if (input.executable && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
            throw PackError("the program " + input.path + " is not executable");
        if (output == FileIdentity{info.st_dev, info.st_ino})
            throw PackError("the output " + request.output + " is " + input.role + " " + input.path +
                            "; writing the bundle there would destroy it");
    }
}

} // namespace vistrel
