#include "platform/ui/Threads.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vistrel {

namespace {

const std::thread::id mainThreadId = std::this_thread::get_id();

struct Request {
    const std::function<void()>* code;
    bool done = false;
    std::exception_ptr failure;
};

// The queue of requests from workers. A worker waits on its own request's `done`.
class RequestQueue {
public:
    // Never destroyed: a worker that was cut off from its component may still be
    // waiting in it for its last request while the process exits, and destroying a
    // condition variable that has a waiter blocks for ever.
    static RequestQueue& instance()
    {
        static RequestQueue* queue = new RequestQueue;
        return *queue;
    }

    void runAndWait(const std::function<void()>& code)
    {
        Request request{&code, false, nullptr};
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(&request);
        }
        arrived_.notify_all();
        wakeEventLoop();
        std::unique_lock lock(mutex_);
        served_.wait(lock, [&] { return request.done; });
        if (request.failure)
            std::rethrow_exception(request.failure);
    }

    void serveAll()
    {
        while (Request* request = next())
            serve(*request);
    }

    void waitServing(const std::function<bool()>& done)
    {
        while (!done()) {
            Request* request = nullptr;
            {
                std::unique_lock lock(mutex_);
                arrived_.wait_for(lock, std::chrono::milliseconds(10), [&] { return !pending_.empty(); });
                request = takeLocked();
            }
            if (request)
                serve(*request);
        }
    }

private:
    Request* next()
    {
        std::lock_guard lock(mutex_);
        return takeLocked();
    }

    Request* takeLocked()
    {
        if (pending_.empty())
            return nullptr;
        Request* request = pending_.front();
        pending_.pop_front();
        return request;
    }

    void serve(Request& request)
    {
        std::exception_ptr failure;
        try {
            (*request.code)();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            request.failure = failure;
            request.done = true;
        }
        served_.notify_all();
    }

    // With a Qt application the event loop drains the queue as well, so requests run
    // while the main thread sits in the loop.
    static void wakeEventLoop()
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { ProcessMainThreadRequests(); }, Qt::QueuedConnection);
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::condition_variable served_;
    std::deque<Request*> pending_;
};

} // namespace

bool IsMainThread()
{
    return std::this_thread::get_id() == mainThreadId;
}

void RunOnMainThread(const std::function<void()>& code)
{
    if (IsMainThread())
        code();
    else
        RequestQueue::instance().runAndWait(code);
}

void ProcessMainThreadRequests()
{
    RequestQueue::instance().serveAll();
}

void WaitServing(const std::function<bool()>& done)
{
    RequestQueue::instance().waitServing(done);
}

std::uint32_t TickCount()
{
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetCurrentThreadNice(int nice)
{
    // Linux keeps a nice value per thread, addressed by the thread's id.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}

} // namespace vistrel
