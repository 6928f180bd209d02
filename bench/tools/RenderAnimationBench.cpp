// vistrel-render --animate over two 1920 x 1080 photos: the peak resident memory of a
// run of 20 styles (501 frames) and of a run of 2 (51 frames), and their ratio. The
// frames go to the encoder as they are made, so the long run should take about what
// the short one takes (a ratio near 1); holding every frame made it grow with the frames.
#include "bench/common/CameraPhoto.h"
#include "bench/common/WorkFolder.h"
#include "platform/raster/Picture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vistrel {
namespace {

// The peak resident memory of vistrel-render with `args`, in MB; -1 when it fails.
double peakMegabytes(const std::vector<std::string>& args)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv = {const_cast<char*>(VISTREL_RENDER)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(VISTREL_RENDER, argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024;
}

} // namespace
} // namespace vistrel

int main()
{
    using namespace vistrel;
    const std::string folder = WorkFolder("render-animation").string();
    SaveBmp(cameraPhoto(1920, 1080, 1), folder + "/a.bmp");
    SaveBmp(cameraPhoto(1920, 1080, 2), folder + "/b.bmp");
    auto run = [&](const char* styles) {
        return peakMegabytes({"--old", folder + "/a.bmp", "--new", folder + "/b.bmp", "--styles", styles, "--animate",
                              folder + "/out.webp"});
    };
    const double shortRun = run("1-2"), longRun = run("1-20");
    std::printf("peak memory, 2 styles (51 frames):   %8.1f MB\n", shortRun);
    std::printf("peak memory, 20 styles (501 frames): %8.1f MB\n", longRun);
    std::printf("ratio long / short:                  %8.2f (frames streamed: about 1)\n", longRun / shortRun);
    std::filesystem::remove_all(folder);
    return shortRun > 0 && longRun > 0 ? 0 : 1;
}
