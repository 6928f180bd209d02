#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sd_bus;
struct sd_bus_slot;

namespace vistrel {

// One connection to a D-Bus bus (the session's or the system's) through sd-bus, with
// the few calls the watcher makes. Every call is synchronous and short; a service that
// is not there answers with an error, which the calls give as "nothing".
class SessionBus {
public:
    enum class Kind { Session, System };

    // Nothing when the bus cannot be reached.
    static std::unique_ptr<SessionBus> open(Kind kind);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // A method with no arguments or one of the simple ones, answering one value.
    std::optional<bool> callBool(const char* service, const char* path, const char* interface, const char* method);
    std::optional<bool> callBoolWithUint(const char* service, const char* path, const char* interface,
                                         const char* method, std::uint32_t argument);
    std::optional<std::uint32_t> callUintWithUint64(const char* service, const char* path, const char* interface,
                                                    const char* method, std::uint64_t argument);
    std::optional<std::uint64_t> callUint64(const char* service, const char* path, const char* interface,
                                            const char* method);
    std::optional<std::string> callPathWithString(const char* service, const char* path, const char* interface,
                                                  const char* method, const char* argument);
    std::optional<bool> boolProperty(const char* service, const char* path, const char* interface,
                                     const char* property);

    // Calls `handler` with the signal's first argument, an unsigned 32-bit one, whenever
    // `member` of `interface` comes from `path`.
    bool onUintSignal(const char* path, const char* interface, const char* member,
                      std::function<void(std::uint32_t)> handler);

    // For the caller's poll loop: the connection's descriptor, the events to wait for,
    // and the handling of what came.
    int fd() const;
    short events() const;
    // False once the connection has gone.
    bool process();

private:
    explicit SessionBus(sd_bus* bus) : bus_(bus) {}

    sd_bus* bus_;
    sd_bus_slot* signalSlot_ = nullptr;
    std::function<void(std::uint32_t)> signalHandler_;
};

} // namespace vistrel
