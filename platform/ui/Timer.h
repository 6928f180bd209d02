#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace vistrel {

// A timer that fires on the main thread. Enabling it starts the interval anew;
// disabled, it never fires. Setting the state it already has changes nothing.
class Timer {
public:
    explicit Timer(int intervalMs = 1000);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const;
    // A new interval on an enabled timer starts it anew.
    void setInterval(int ms);
    bool enabled() const;
    void setEnabled(bool enabled);
    void setOnTimer(std::function<void()> onTimer) { onTimer_ = std::move(onTimer); }

private:
    std::unique_ptr<QTimer> timer_;
    std::function<void()> onTimer_;
};

} // namespace vistrel
