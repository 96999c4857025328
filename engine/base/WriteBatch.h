#pragma once
// The bookkeeping of a store whose writes can be held together: a write asked for while a batch
// is open waits, and the last batch to close writes once, so changes made together cost one
// write with the same final bytes.
namespace engine {

class WriteBatch {
public:
    void Open() { ++_open; }
    // True when the caller is to write now: the last batch closed and a write waited for it.
    bool Close() {
        if (_open > 0) --_open;  // a store reset while a batch was open has closed it already
        if (_open > 0 || !_pending) return false;
        _pending = false;
        return true;
    }
    // In the store's write: true when the write waits for the open batch.
    bool Defer() {
        if (_open == 0) return false;
        _pending = true;
        return true;
    }

private:
    int _open = 0;
    bool _pending = false;
};

} // namespace engine
