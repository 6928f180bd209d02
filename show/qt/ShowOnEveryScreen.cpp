#include "show/qt/ShowOnEveryScreen.h"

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
        own.report = [this](const std::string& text, const std::string& detail) { reports_.report(text, detail); };
        forms_.push_back(std::make_unique<TMainForm>(std::move(own), screen));
        QObject::connect(forms_.back().get(), &TMainForm::showEnded, forms_.back().get(), [this] { closeAll(); });
    }
}

ShowOnEveryScreen::~ShowOnEveryScreen() = default;

void ShowOnEveryScreen::showOnScreens()
{
    // The window shown last keeps the keyboard.
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form)
        (*form)->showOnScreen();
    reports_.raise();
}

void ShowOnEveryScreen::closeAll()
{
    for (const std::unique_ptr<TMainForm>& form : forms_)
        form->close();
}

} // namespace vistrel
