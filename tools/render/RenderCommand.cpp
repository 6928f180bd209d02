/*
 * Takes one command line through to its exit code. Options are parsed first, and help or version
 * is answered without touching a file. Otherwise the output is opened, the frame, sheet or
 * animation is rendered wholly into memory, and the bytes are written and committed at the end.
 * Failures below are thrown as exceptions and turned into a message and a code here.
 */
#include "tools/render/RenderCommand.h"

#include "platform/files/AtomicWriter.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/ProgramInfo.h"
#include "tools/render/Animation.h"
#include "tools/render/ContactSheet.h"
#include "tools/render/FrameRender.h"
#include "tools/render/RenderOptions.h"

#include <ostream>
#include <stdexcept>

namespace vistrel {

namespace {

void refuseInputAsOutput(const RenderOptions& options)
{
    const std::pair<const char*, const std::string&> inputs[] = {{"old", options.oldPath},
                                                                 {"new", options.newPath}};
    // The input's path is added to the message only when it is spelled differently from the
    // output's, as with a link, where the clash would be hard to see.
    for (const auto& [role, path] : inputs)
        if (WouldOverwrite(options.outPath, path))
            throw std::runtime_error("the output " + options.outPath + " is the " + role + " picture" +
                                     (path == options.outPath ? "" : " " + path) +
                                     "; writing there would destroy it");
}

std::vector<std::uint8_t> rendered(const RenderOptions& options, ImageFormat format, const FrameProgress& progress)
{
    if (options.animate) {
        AnimationFrames frames(options);
        return encodeAnimation(frames, format, progress);
    }
    // lastStyle is what marks a sheet: it is set for --styles even if the list comes to one style,
    // so 5-5 gives a sheet with one cell.
    return encodeFrame(options.lastStyle ? renderContactSheet(options) : renderFrame(options), format);
}

} // namespace

int RunRenderCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                     bool showProgress)
{
    RenderOptions options;
    try {
        options = parseRenderOptions(arguments);
    } catch (const UsageError& e) {
        err << "vistrel-render: " << e.what() << "\n" << kRenderUsage;
        return 2;
    }
    if (options.help) {
        out << kRenderUsage;
        return 0;
    }
    if (options.version) {
        out << "vistrel-render " << kProgramVersion << '\n';
        return 0;
    }
    // True while the last count written has no line end. It lives outside the try block so that
    // the handler can move to a new line before its message.
    bool progressLineOpen = false;
    FrameProgress progress;
    if (showProgress)
        progress = [&err, &progressLineOpen](std::size_t done, std::size_t total) {
            progressLineOpen = done != total;
            // The carriage return makes each count overwrite the one before; the flush is needed
            // because no line end follows until the last frame.
            err << "\rrendering frames: " << done << " of " << total << (done == total ? "\n" : "") << std::flush;
        };
    try {
        // Has to come before the writer is made for the same path.
        refuseInputAsOutput(options);
        AtomicWriter output(options.outPath);
        // The format is present here: parseRenderOptions refuses output names that have none.
        writeWhole(output, rendered(options, *imageFormatOf(options.outPath), progress));
        return 0;
    } catch (const std::exception& e) {
        err << (progressLineOpen ? "\n" : "") << "vistrel-render: " << e.what() << '\n';
        return 1;
    }
}

} // namespace vistrel
