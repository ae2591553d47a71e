#pragma once

#include <cstdint>

// Told about the bytes as they come (downloaded, or written while unpacking);
// asked whether to stop between reads and every 100 ms while waiting.
class ProgressObserver {
public:
    virtual void onProgress(uint64_t done, uint64_t total, uint64_t bytesPerSecond) = 0;
    virtual bool cancelRequested() const = 0;

protected:
    ~ProgressObserver() = default;
};
