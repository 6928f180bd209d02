/*
 * Carries closures from worker threads to the main thread and blocks each worker until its closure
 * has run. Workers queue requests under one mutex; the main thread takes them in arrival order
 * from processMessages or waitServing, runs them unlocked, and hands completion or an exception
 * back.
 */
#include "picshow/PlainThreads.h"

#include <chrono>
#include <exception>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vistrel {

// A worker's request: it lives on the worker's stack until the main thread has run it.
struct PlainThreads::Request {
    const std::function<void()>* code;
    bool done = false;
    std::exception_ptr failure;
};

namespace {

// Set during static initialization, so it names the thread that loads the program even when a
// worker is the first to call instance().
const std::thread::id programLoader = std::this_thread::get_id();

} // namespace

PlainThreads& PlainThreads::instance()
{
    static PlainThreads* threads = new PlainThreads(loadingThread());
    return *threads;
}

PlainThreads::PlainThreads() : mainThread_(std::this_thread::get_id()) {}

PlainThreads::PlainThreads(std::thread::id mainThread) : mainThread_(mainThread) {}

std::thread::id PlainThreads::loadingThread()
{
    return programLoader;
}

bool PlainThreads::isMainThread() const
{
    return std::this_thread::get_id() == mainThread_;
}

void PlainThreads::runOnMainThread(const std::function<void()>& code)
{
    if (isMainThread()) {
        code();
        return;
    }
    // Queuing a pointer to this local works because the function cannot return before done is set.
    Request request{&code, false, nullptr};
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(&request);
    }
    arrived_.notify_all();
    posted();
    std::unique_lock lock(mutex_);
    served_.wait(lock, [&] { return request.done; });
    if (request.failure)
        std::rethrow_exception(request.failure);
}

void PlainThreads::waitServing(const std::function<bool()>& done)
{
    while (!done()) {
        Request* request = nullptr;
        {
            std::unique_lock lock(mutex_);
            // The 10 ms limit makes done() get checked again even when it turns true without a
            // request arriving.
            arrived_.wait_for(lock, std::chrono::milliseconds(10), [&] { return !pending_.empty(); });
            request = takeLocked();
        }
        if (request)
            serve(*request);
    }
}

void PlainThreads::processMessages()
{
    while (Request* request = take())
        serve(*request);
}

std::uint32_t PlainThreads::tickCount() const
{
    using namespace std::chrono;
    // The cast wraps after about 49.7 days; unsigned subtraction still gives the elapsed time, as
    // 5 - 4294967290 yields 11.
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PlainThreads::setCurrentThreadPriority(TThreadPriority priority)
{
    // Linux keeps a nice value per thread, addressed by the thread's id.
    static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -20};
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kNice[priority]);
}

PlainThreads::Request* PlainThreads::take()
{
    std::lock_guard lock(mutex_);
    return takeLocked();
}

PlainThreads::Request* PlainThreads::takeLocked()
{
    if (pending_.empty())
        return nullptr;
    Request* request = pending_.front();
    pending_.pop_front();
    return request;
}

void PlainThreads::serve(Request& request)
{
    std::exception_ptr failure;
    try {
        (*request.code)();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // Once done is visible and the lock released, the worker may return and destroy the
        // request, so nothing touches it afterwards.
        std::lock_guard lock(mutex_);
        request.failure = failure;
        request.done = true;
    }
    served_.notify_all();
}

} // namespace vistrel
