#pragma once

#include <QPointer>

#include <string>

class QMessageBox;
class QWidget;

namespace vistrel {

// Shows `text` (UTF-8) in a modal message box with one OK button; returns when the
// user closes it. `detail`, such as the system's reason in English, goes only to stderr.
void ShowMessage(const std::string& text, const std::string& detail = {});

// A message box that waits for nobody, for a full-screen show that goes on beneath
// it: it comes up above the windows that bypass the window manager (on Wayland, above
// the window it was raised over) without taking the keyboard or the focus from them,
// and its text may change while it is open. It closes when the user presses its
// button, or when the object goes.
class PassingMessageBox {
public:
    PassingMessageBox() = default;
    ~PassingMessageBox();
    PassingMessageBox(const PassingMessageBox&) = delete;
    PassingMessageBox& operator=(const PassingMessageBox&) = delete;

    bool isOpen() const;
    // Opens the box with `text` (UTF-8), or, while it is open, gives it that text.
    void show(const std::string& text);
    // Puts the box back above windows raised since it opened. On Wayland, where a
    // program cannot stack its windows, the box becomes a dialog of `window` instead,
    // which the compositor keeps above it, and so do boxes opened later.
    void raise(QWidget* window);

private:
    QPointer<QMessageBox> box_;
    QPointer<QWidget> owner_; // on Wayland: the window the box is a dialog of
};

} // namespace vistrel
