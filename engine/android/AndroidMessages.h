#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Messages from the Java side to scene objects by name, each with one text.
//
// A receiver registers a whitelist under its object name: the methods the Java side may
// reach, each with its handler. Nothing else of the object is reachable by name. The main
// loop delivers once per frame (step 1 of its order, after the HTTP replies), in send
// order, by the real (unscaled) clock, so messages arrive while the time scale is 0. A
// message sent during delivery waits for the next frame. A message to an unknown object
// or method gets one log line naming object and method (never its text) and is dropped;
// a handler that throws is logged with its object and method, and delivery goes on.
//
// Main thread only. After warm-up, sending and delivering allocate nothing.
class AndroidMessages {
public:
    using Handler = std::function<void(std::string_view text)>;
    struct Method {
        std::string Name;
        Handler Fn;
    };
    using Table = std::vector<Method>;

    // Keeps a registration; dropping it (or destroying it) removes the table. Safe to
    // drop from inside a handler.
    class Receiver {
    public:
        Receiver() = default;
        ~Receiver() { Drop(); }
        Receiver(Receiver&& other) noexcept : m_Id(other.m_Id) { other.m_Id = 0; }
        Receiver& operator=(Receiver&& other) noexcept;
        Receiver(const Receiver&) = delete;
        Receiver& operator=(const Receiver&) = delete;

        void Drop();
        bool Registered() const;

    private:
        friend class AndroidMessages;
        explicit Receiver(std::uint64_t id) : m_Id(id) {}
        std::uint64_t m_Id = 0;
    };

    // Registers the table under the object name. Several receivers may share a name
    // (components of one object); each gets the methods its own table names.
    [[nodiscard]] static Receiver Register(std::string objectName, Table table);

    // Queues a message, due delayRealSeconds of real time from now (0: the next delivery).
    static void Send(std::string_view objectName, std::string_view method, std::string_view text = {},
                     double delayRealSeconds = 0);

    // Delivers every queued message that is due. The main loop calls it once per frame.
    static void Deliver();

    // Messages queued and not yet delivered.
    static std::size_t Pending();
    // Drops every queued message and registration (tests).
    static void Reset();
};

} // namespace zv
