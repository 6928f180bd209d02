// vistrel-render: composes frames of the transitions without a display: one frame, or a
// contact sheet of a range of styles.
#include "tools/render/ContactSheet.h"
#include "tools/render/FrameRender.h"
#include "tools/render/RenderOptions.h"

#include <QGuiApplication>

#include <exception>
#include <iostream>

namespace {

void renderContactSheet(int argc, char** argv, const vistrel::RenderOptions& options)
{
    // The labels need fonts, hence an application, but never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vistrel::writeContactSheet(options);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace vistrel;
    try {
        const RenderOptions options = parseRenderOptions({argv + 1, argv + argc});
        if (options.help)
            std::cout << kRenderUsage;
        else if (options.lastStyle)
            renderContactSheet(argc, argv, options);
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
