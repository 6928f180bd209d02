#include "show/qt/ShowOnEveryScreen.h"

#include "platform/ui/Application.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vistrel {

ShowOnEveryScreen::ShowOnEveryScreen(const ShowEnvironment& environment) : environment_(environment)
{
    // One sequence of pictures, taken in turn: each screen shows a picture of its own.
    environment_.pictures = std::make_shared<SharedPictureSource>();
    environment_.lockstep = std::make_shared<ShowLockstep>();
    QList<QScreen*> screens = QGuiApplication::screens(); // the primary one first
    if (screens.isEmpty())
        screens.append(nullptr);
    environment_.pictures->screens = int(screens.size());
    for (QScreen* screen : screens)
        addWindow(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, &screenWatch_, [this](QScreen* s) { screenAdded(s); });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, &screenWatch_, [this](QScreen* s) { screenRemoved(s); });
}

ShowOnEveryScreen::~ShowOnEveryScreen() = default;

void ShowOnEveryScreen::addWindow(QScreen* screen)
{
    ShowEnvironment own = TMainForm::windowEnvironment(environment_, screen);
    own.report = [this](const Message& message) { reports_.report(message); };
    auto form = std::make_unique<TMainForm>(std::move(own), screen);
    QObject::connect(form.get(), &TMainForm::showEnded, form.get(), [this] { closeAll(); });
    windows_.push_back({screen, std::move(form)});
}

void ShowOnEveryScreen::screenAdded(QScreen* screen)
{
    if (ended_)
        return;
    environment_.pictures->screens = int(windows_.size()) + 1;
    addWindow(screen);
    if (shown_) {
        windows_.back().form->showOnScreen();
        reports_.raise(windows_.front().form.get());
    }
}

void ShowOnEveryScreen::screenRemoved(QScreen* screen)
{
    // The last window stays: Qt moves it to whatever screen remains.
    const auto gone = std::ranges::find(windows_, screen, &ScreenWindow::screen);
    if (gone == windows_.end() || windows_.size() == 1)
        return;
    // Deleted later: the removal may come while one of the window's own handlers runs.
    gone->form.release()->deleteLater();
    windows_.erase(gone);
    environment_.pictures->screens = int(windows_.size());
    // Before the window goes: on Wayland the box may be its dialog.
    if (shown_)
        reports_.raise(windows_.front().form.get());
}

void ShowOnEveryScreen::showOnScreens()
{
    shown_ = true;
    // The window shown last keeps the keyboard.
    for (auto window = windows_.rbegin(); window != windows_.rend(); ++window)
        window->form->showOnScreen();
    reports_.raise(windows_.front().form.get());
}

int ShowOnEveryScreen::run()
{
    return Application::run();
}

void ShowOnEveryScreen::closeAll()
{
    if (ended_)
        return;
    ended_ = true;
    for (const ScreenWindow& window : windows_)
        window.form->close();
    Application::quit();
}

} // namespace vistrel
