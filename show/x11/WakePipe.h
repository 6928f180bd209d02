#pragma once

namespace vistrel {

// A pipe a poll loop watches so that it can be woken: from another thread or from a
// signal handler (wake() only writes). Both ends are non-blocking and close on exec.
class WakePipe {
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    // The end to poll for reading.
    int fd() const { return read_; }
    // Async-signal-safe. A full pipe already wakes the loop, so a write it refuses is lost
    // harmlessly.
    void wake() const;
    // Empties the pipe; returns whether it had been woken.
    bool drain() const;
    // Whether it has been woken since it was last drained; leaves it as it is.
    bool woken() const;

private:
    int read_ = -1;
    int write_ = -1;
};

} // namespace vistrel
