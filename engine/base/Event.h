#pragma once
// engine::Event<Args...>: a list of callbacks. Subscribing returns an id; handlers may
// unsubscribe themselves (or others) while the event runs: removed handlers are skipped,
// handlers added during a run wait for the next one.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using Subscription = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler h) {
        Subscription id = ++_nextId;
        _handlers.push_back({id, std::move(h)});
        return id;
    }
    Subscription operator+=(Handler h) { return Subscribe(std::move(h)); }

    void Unsubscribe(Subscription id) {
        for (auto& e : _handlers)
            if (e.id == id) e.id = 0;
        _dirty = true;
        Compact();
    }
    void operator-=(Subscription id) { Unsubscribe(id); }

    void Clear() {
        for (auto& e : _handlers) e.id = 0;
        _dirty = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++_depth;
        const std::size_t n = _handlers.size();
        for (std::size_t i = 0; i < n && i < _handlers.size(); ++i) {
            if (_handlers[i].id == 0) continue;
            Handler h = _handlers[i].fn;  // copy: the handler may clear the list
            h(args...);
        }
        --_depth;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : _handlers) n += e.id != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Subscription id;
        Handler fn;
    };
    void Compact() {
        if (_depth > 0 || !_dirty) return;
        std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
        _dirty = false;
    }
    std::vector<Entry> _handlers;
    Subscription _nextId = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace engine
