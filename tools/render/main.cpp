// vistrel-render: composes frames of the transitions without a display: one frame, a
// contact sheet of styles, or whole transitions as one animated picture.
#include "tools/render/Animation.h"
#include "tools/render/ContactSheet.h"
#include "tools/render/FrameRender.h"
#include "tools/render/RenderOptions.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace vistrel;
    try {
        const RenderOptions options = parseRenderOptions({argv + 1, argv + argc});
        if (options.help)
            std::cout << kRenderUsage;
        else if (options.animate)
            writeAnimation(options);
        else if (options.lastStyle)
            writeContactSheet(options);
        else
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
