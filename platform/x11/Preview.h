#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace vistrel {

// The preview: two lines of white text drawn into a window of another program (an X11
// window id) for as long as that window is visible, in a language of the windows'
// ("zh_CN"; empty for English). The program has no window of its own in this mode.
class Preview {
public:
    // Opens its own connection to the X server; throws std::runtime_error without one.
    explicit Preview(unsigned long windowId, std::string_view language = {});
    ~Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Waits until the window is visible, serving `processMessages` meanwhile, then draws
    // until the window is hidden or destroyed. Returns at once when the id names no
    // window; gives up on a window that stays hidden for kVisibleWaitMs.
    void run(const std::function<void()>& processMessages);

    static constexpr int kVisibleWaitMs = 60000;

private:
    struct X;
    std::unique_ptr<X> x_;
};

} // namespace vistrel
