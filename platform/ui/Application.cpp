#include "platform/ui/Application.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <optional>

namespace vistrel {

namespace {

// Ends the message loop once the watched window has closed. The close event reaches
// the filter before the window's own handler, which may still refuse it, so the test
// runs after the event has been handled.
class CloseWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            QPointer<QWidget> window = qobject_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this, [window] { if (!window || !window->isVisible()) QCoreApplication::quit(); },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

// Kept apart from Qt's application display name, which Qt would append to every
// window's caption.
std::optional<std::string>& titleStore()
{
    static std::optional<std::string> title;
    return title;
}

// The translations in use: ours and Qt's own.
struct Translations {
    UiLanguage language = UiLanguage::English;
    QTranslator ours;
    QTranslator qt;
};

Translations& translations()
{
    static Translations t;
    return t;
}

} // namespace

Application::Application(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv))
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Qt took the environment's locale; the system's own messages (strerror) stay in
    // English like the rest of standard error, whatever language the windows speak.
    std::setlocale(LC_MESSAGES, "C");
    useLanguage(ChooseUiLanguage());
}

Application::~Application() = default;

void Application::useDevicePixels()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

void Application::chooseDisplay(bool x11)
{
    if (x11)
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "wayland");
}

bool Application::onWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

int Application::run()
{
    return QApplication::exec();
}

void Application::quit()
{
    // Queued: a quit asked for before the loop runs still ends it.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

int Application::run(QWidget& mainWindow)
{
    CloseWatcher watcher;
    mainWindow.installEventFilter(&watcher);
    const int code = QApplication::exec();
    mainWindow.removeEventFilter(&watcher);
    return code;
}

void Application::processMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::setTitle(const std::string& title)
{
    titleStore() = title;
}

std::string Application::title()
{
    return titleStore().value_or(QCoreApplication::applicationName().toStdString());
}

void Application::useLanguage(UiLanguage language)
{
    Translations& t = translations();
    QCoreApplication::removeTranslator(&t.ours);
    QCoreApplication::removeTranslator(&t.qt);
    t.language = language;
    if (language == UiLanguage::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return;
    }
    const QLocale locale(QString::fromLatin1(TranslationName(language)));
    QLocale::setDefault(locale);
    // Ours are built into the program, so a bundle stays one file.
    if (t.ours.load(locale, QStringLiteral("vistrel"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&t.ours);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (t.qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(&t.qt);
    else
        std::fprintf(stderr, "Qt's own texts for %s (qtbase_%s.qm) are not in %s; its dialogs stay in English\n",
                     TranslationName(language).data(), TranslationName(language).data(),
                     folder.toLocal8Bit().constData());
}

UiLanguage Application::language()
{
    return translations().language;
}

} // namespace vistrel
