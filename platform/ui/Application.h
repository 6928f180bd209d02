#pragma once

#include "platform/ui/UiLanguage.h"

#include <memory>
#include <string>

class QApplication;
class QWidget;

namespace vistrel {

// The application object: created once, before any window. The message loop ends
// when the main window closes (not when some other window, such as a message box
// shown before the main window appears, closes). The windows speak the language of the
// environment (ChooseUiLanguage); Qt's own texts (standard buttons, the colour and file
// dialogs) follow it, and those dialogs are Qt's, not the desktop's, which the
// translation would not reach.
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Called before the application object: its windows measure and draw in the
    // screens' own pixels, whatever scale the desktop (its font DPI) or Qt's variables
    // ask for, so a picture stays sharp on a high-density screen.
    static void useDevicePixels();

    // Called before the application object: the windows open through Qt's Wayland
    // platform when the session offers a Wayland display (and the user chose no
    // platform), or through X11 (XWayland in a Wayland session) when `x11` is set.
    static void chooseDisplay(bool x11);

    // Whether the windows are Wayland clients: no placing of windows, no grabs and no
    // reading of the screen.
    static bool onWayland();

    // Runs the message loop until `mainWindow` closes; returns the loop's exit code.
    static int run(QWidget& mainWindow);

    // Runs the message loop until quit() is called, before the loop starts or in it.
    static int run();
    static void quit();

    // Runs every pending timer, paint and input handler, and the requests a worker
    // posted to the event loop, on the calling (main) thread, then returns.
    static void processMessages();

    // Windows made from now on speak `language`, Qt's own dialogs included.
    static void useLanguage(UiLanguage language);
    static UiLanguage language();

    // The title message boxes carry, the program's name until it is set. It is not
    // added to other windows' captions.
    static void setTitle(const std::string& title);
    static std::string title();

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace vistrel
