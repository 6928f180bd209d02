#pragma once

namespace vistrel {

class Application;

// Configuration mode: creates the viewer window (the main window) and then the settings
// dialog, hidden, shows the viewer and runs the message loop until the viewer closes.
// Returns the loop's exit code.
int runConfiguration(Application& application);

} // namespace vistrel
