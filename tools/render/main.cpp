// vistrel-render: composes one frame of a transition without a display.
#include "tools/render/FrameRender.h"
#include "tools/render/RenderOptions.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace vistrel;
    try {
        const RenderOptions options = parseRenderOptions({argv + 1, argv + argc});
        writeFrame(renderFrame(options), options.outPath);
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "vistrel-render: " << e.what() << "\n" << kRenderUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vistrel-render: " << e.what() << "\n";
        return 1;
    }
}
