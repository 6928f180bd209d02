// vistrel-render: composes frames of the transitions without a display: one frame, a
// contact sheet of styles, or whole transitions as one animated picture.
#include "tools/render/RenderCommand.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    return vistrel::RunRenderCommand({argv + 1, argv + argc}, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
