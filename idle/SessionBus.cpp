/*
 * Wraps sd-bus so that callers see optionals instead of error codes and reply messages. The call
 * methods share one pattern: a Call owns the error and the reply, the reply's single value is read
 * by its D-Bus type letter, and a failure of either step gives nullopt. Signals take another path:
 * onUintSignal registers a handler, and process later runs it while working through the
 * connection's messages. The caller's poll loop therefore has to keep calling process, or no
 * signal is delivered.
 */
#include "idle/SessionBus.h"

#include <systemd/sd-bus.h>

#include <poll.h>

namespace vistrel {

namespace {

// A reply to read, freed with the call's error.
struct Call {
    // Both members start null and both release functions accept null, so the destructor suits a
    // call that failed before filling either.
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    ~Call()
    {
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
    }
};

// T must be the C type sd-bus stores for the letter: int for "b", std::uint32_t for "u",
// std::uint64_t for "t", const char* for "o". A pointer read this way belongs to the reply and
// ends with the Call.
template <typename T>
std::optional<T> read(Call& call, const char* type)
{
    T value{};
    if (sd_bus_message_read(call.reply, type, &value) < 0)
        return std::nullopt;
    return value;
}

} // namespace

std::unique_ptr<SessionBus> SessionBus::open(Kind kind)
{
    sd_bus* bus = nullptr;
    const int opened = kind == Kind::Session ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus);
    if (opened < 0)
        return nullptr;
    // The SessionBus takes over the reference that opening gave and drops it in its destructor.
    return std::unique_ptr<SessionBus>(new SessionBus(bus));
}

SessionBus::~SessionBus()
{
    // The slot goes first because it belongs to the connection released on the next line; it is
    // null when no signal was registered, which unref accepts.
    sd_bus_slot_unref(signalSlot_);
    sd_bus_flush_close_unref(bus_);
}

std::optional<bool> SessionBus::callBool(const char* service, const char* path, const char* interface,
                                         const char* method)
{
    Call call;
    if (sd_bus_call_method(bus_, service, path, interface, method, &call.error, &call.reply, "") < 0)
        return std::nullopt;
    // sd-bus writes a D-Bus boolean as an int, so reading into a bool would overrun it. An answer
    // of false stays distinct from nullopt, which means no answer.
    const std::optional<int> value = read<int>(call, "b");
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

std::optional<bool> SessionBus::callBoolWithUint(const char* service, const char* path, const char* interface,
                                                 const char* method, std::uint32_t argument)
{
    Call call;
    if (sd_bus_call_method(bus_, service, path, interface, method, &call.error, &call.reply, "u", argument) < 0)
        return std::nullopt;
    const std::optional<int> value = read<int>(call, "b");
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

std::optional<std::uint32_t> SessionBus::callUintWithUint64(const char* service, const char* path,
                                                            const char* interface, const char* method,
                                                            std::uint64_t argument)
{
    Call call;
    if (sd_bus_call_method(bus_, service, path, interface, method, &call.error, &call.reply, "t", argument) < 0)
        return std::nullopt;
    return read<std::uint32_t>(call, "u");
}

std::optional<std::uint64_t> SessionBus::callUint64(const char* service, const char* path, const char* interface,
                                                    const char* method)
{
    Call call;
    if (sd_bus_call_method(bus_, service, path, interface, method, &call.error, &call.reply, "") < 0)
        return std::nullopt;
    return read<std::uint64_t>(call, "t");
}

std::optional<std::string> SessionBus::callPathWithString(const char* service, const char* path,
                                                          const char* interface, const char* method,
                                                          const char* argument)
{
    Call call;
    if (sd_bus_call_method(bus_, service, path, interface, method, &call.error, &call.reply, "s", argument) < 0)
        return std::nullopt;
    const std::optional<const char*> value = read<const char*>(call, "o");
    // Copied into a std::string here, while the Call still keeps the reply's text alive.
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<bool> SessionBus::boolProperty(const char* service, const char* path, const char* interface,
                                             const char* property)
{
    // This call hands back no message, only the value, so there is just the error to free.
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int value = 0;
    const int got = sd_bus_get_property_trivial(bus_, service, path, interface, property, &error, 'b', &value);
    sd_bus_error_free(&error);
    return got < 0 ? std::nullopt : std::optional<bool>(value != 0);
}

// Stores the handler before adding the match, so it is in place when the first signal is
// dispatched. The object keeps one handler and one slot, enough for a single registration.
bool SessionBus::onUintSignal(const char* path, const char* interface, const char* member,
                              std::function<void(std::uint32_t)> handler)
{
    signalHandler_ = std::move(handler);
    auto callback = [](sd_bus_message* message, void* data, sd_bus_error*) -> int {
        std::uint32_t value = 0;
        // A signal whose first argument is not a "u" is passed over without calling the handler.
        if (sd_bus_message_read(message, "u", &value) >= 0)
            static_cast<SessionBus*>(data)->signalHandler_(value);
        return 0;
    };
    // The null sender matches the signal from whichever service emits it. The raw this stays valid
    // because the destructor drops the slot.
    return sd_bus_match_signal(bus_, &signalSlot_, nullptr, path, interface, member, callback, this) >= 0;
}

int SessionBus::fd() const
{
    return sd_bus_get_fd(bus_);
}

short SessionBus::events() const
{
    const int events = sd_bus_get_events(bus_);
    // On an error the caller still gets a usable mask, and the next process call reports the state
    // of the connection.
    return events < 0 ? POLLIN : short(events);
}

bool SessionBus::process()
{
    int processed;
    // A positive result means something was handled and more may be queued; 0 means nothing is
    // left, negative that the connection failed. Stopping early could leave messages queued in
    // memory, which do not make the descriptor readable.
    while ((processed = sd_bus_process(bus_, nullptr)) > 0) {
    }
    return processed >= 0;
}

} // namespace vistrel
