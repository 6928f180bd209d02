#pragma once

namespace vistrel {

class Application;

// Configuration mode: creates the viewer window (the main window) and then the settings
// dialog, hidden, shows the viewer and runs the message loop until the viewer closes.
// Returns the loop's exit code.
int runConfiguration(Application& application);

// `--configure`: the settings dialog alone, until it closes. Returns 0.
int runSettingsDialog(Application& application);

} // namespace vistrel
