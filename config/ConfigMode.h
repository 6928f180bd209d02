#pragma once

namespace vistrel {

// Configuration mode: creates the viewer window (the main window) and then the settings
// dialog, hidden, shows the viewer and runs the event loop until the viewer closes.
// The application object must exist already. Returns the event loop's exit code.
int runConfiguration();

} // namespace vistrel
