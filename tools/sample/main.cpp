// vistrel-sample-pictures: draws the sample pictures the package ships as JPEG files,
// for the build to pack into the sample archive. Not installed.
#include "tools/sample/JpegFile.h"
#include "tools/sample/SamplePictures.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    constexpr int kWidth = 1600, kHeight = 1000, kQuality = 90;
    const auto& pictures = vistrel::SamplePictures();
    if (std::size_t(argc - 1) != pictures.size()) {
        std::cerr << "usage: vistrel-sample-pictures FILE... (" << pictures.size()
                  << " JPEG files, one per picture)\n";
        return 2;
    }
    try {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            vistrel::WriteJpegFile(pictures[i](kWidth, kHeight), argv[i + 1], kQuality);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "vistrel-sample-pictures: " << e.what() << "\n";
        return 1;
    }
}
