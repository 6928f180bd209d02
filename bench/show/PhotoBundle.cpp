/*
 * Scales four installed photos with ImageMagick's convert, packs them in array order into one
 * bundle and writes its settings file next to it.
 */
#include "bench/show/PhotoBundle.h"

#include "tests/e2e/ChildProcess.h"

#include <fstream>
#include <vector>

namespace vistrel::bench {

namespace fs = std::filesystem;

const char* const kDemoPhotos[4] = {
    "/usr/share/backgrounds/mate/nature/Aqua.jpg",
    "/usr/share/backgrounds/mate/nature/Dune.jpg",
    "/usr/share/backgrounds/mate/nature/Garden.jpg",
    "/usr/share/backgrounds/mate/nature/Storm.jpg",
};

std::string MakePhotoBundle(const fs::path& dir, int width, int height, const std::string& settings)
{
    fs::create_directories(dir);
    std::vector<std::string> pack{VISTREL_PACK, "-o", (dir / "show.scr").string(), "--program", VISTREL_PROGRAM};
    // The "!" makes convert ignore the aspect ratio: 1920 and 1080 give "1920x1080!".
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "!";
    for (int i = 0; i < 4; ++i) {
        const std::string out = (dir / ("p" + std::to_string(i) + ".jpg")).string();
        // Only the name is checked, so each size needs its own `dir`.
        if (!fs::exists(out))
            test::runTool({"convert", kDemoPhotos[i], "-resize", size, "-quality", "90", out});
        pack.push_back(out);
    }
    test::runTool(pack);
    // Replaces earlier settings; the temporary stream closes here, before the caller can start the
    // show.
    std::ofstream(dir / "show.ini") << "[Setup]\n" << settings;
    return (dir / "show.scr").string();
}

} // namespace vistrel::bench
