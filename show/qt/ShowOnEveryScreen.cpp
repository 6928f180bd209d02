#include "show/qt/ShowOnEveryScreen.h"

#include "platform/ui/MessageBox.h"

#include <QGuiApplication>
#include <QScreen>

namespace vistrel {

ShowOnEveryScreen::ShowOnEveryScreen(const ShowEnvironment& environment)
{
    QList<QScreen*> screens = QGuiApplication::screens(); // the primary one first
    if (screens.isEmpty())
        screens.append(nullptr);
    // One sequence of pictures, taken in turn: each screen shows a picture of its own.
    const auto pictures = std::make_shared<SharedPictureSource>();
    for (QScreen* screen : screens) {
        ShowEnvironment own = TMainForm::windowEnvironment(environment, screen);
        own.pictures = pictures;
        own.report = [this](const std::string& text, const std::string& detail) { report(text, detail); };
        forms_.push_back(std::make_unique<TMainForm>(std::move(own), screen));
        QObject::connect(forms_.back().get(), &TMainForm::showEnded, forms_.back().get(), [this] { closeAll(); });
    }
    making_ = false;
    toldWhileMaking_.clear();
}

ShowOnEveryScreen::~ShowOnEveryScreen() = default;

void ShowOnEveryScreen::report(const std::string& text, const std::string& detail)
{
    // Every window meets what fails in the files they share (no archive, a broken
    // background file) as it is made: the user hears of it once.
    if (making_ && !toldWhileMaking_.insert(text).second)
        return;
    ShowMessage(text, detail);
}

void ShowOnEveryScreen::showOnScreens()
{
    // The window shown last keeps the keyboard.
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form)
        (*form)->showOnScreen();
}

void ShowOnEveryScreen::closeAll()
{
    for (const std::unique_ptr<TMainForm>& form : forms_)
        form->close();
}

} // namespace vistrel
