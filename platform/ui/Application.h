#pragma once

#include <memory>
#include <string>

class QApplication;
class QWidget;

namespace vistrel {

// The application object: created once, before any window. The message loop ends
// when the main window closes (not when some other window, such as a message box
// shown before the main window appears, closes).
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the message loop until `mainWindow` closes; returns the loop's exit code.
    static int run(QWidget& mainWindow);

    // Runs every pending timer, paint and input handler and every main-thread request
    // of a worker on the calling (main) thread, then returns.
    static void processMessages();

    static void setTitle(const std::string& title);
    static std::string title();

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace vistrel
