// A buffered random-access view of a binary file: a window of up to 4096 bytes served from
// memory, changed bytes written back as one run, large transfers passed straight to the file,
// a logical length, and failures latched so that nothing further touches the file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

constexpr uint16_t kWindowCapacity = 4096;
constexpr uint32_t kNoWindow = 0xFFFFFFFF;

struct WindowFile {
    std::FILE* stream = nullptr;  // null after close
    uint32_t length = 0;          // logical length in bytes
    uint32_t position = 0;        // position of the next read or write
    uint32_t windowStart = kNoWindow;
    uint32_t windowLast = 0;  // last valid buffered byte (inclusive), when windowHoldsBytes
    uint32_t error = 0;       // latched error code, 0 while nothing failed
    uint32_t seekErrorCode = 1;
    uint32_t readErrorCode = 1;
    uint32_t writeErrorCode = 1;
    uint16_t dirtyStart = 0;
    uint16_t dirtyLength = 0;
    uint16_t capacity = kWindowCapacity;
    bool resizeAllowed = false;
    bool writable = false;
    // The window at windowStart holds file bytes up to windowLast; false for a window loaded
    // at or beyond the logical end, which holds none yet.
    bool windowHoldsBytes = false;
    std::array<uint8_t, kWindowCapacity> buffer{};

    WindowFile() = default;
    WindowFile(const WindowFile&) = delete;
    WindowFile& operator=(const WindowFile&) = delete;
    // Destroying a window that was not closed closes its stream without writing back.
    ~WindowFile();
};

// Opens the file in mode "rb", "r+b" or "w+b" and loads the first window; null on failure.
// size 0 or above 4096 means 4096.
std::unique_ptr<WindowFile> WindowOpen(const char* path, const char* mode, uint16_t size,
                                       uint32_t seekErrorCode, uint32_t readErrorCode,
                                       uint32_t writeErrorCode);

// Reads count bytes at the position; returns the bytes delivered, 0 on failure. Only bytes
// before the logical end are delivered: a read running past it delivers the bytes up to the end
// (the rest of data is zeroed) and still advances the position by count; a read that starts at
// or beyond the end delivers nothing and fails without latching an error.
uint32_t WindowRead(WindowFile& window, void* data, uint32_t count);

// Writes count bytes at the position; returns the bytes accepted, 0 on failure.
uint32_t WindowWrite(WindowFile& window, const void* data, uint32_t count);

void WindowSeek(WindowFile& window, uint32_t offset);
uint32_t WindowTell(const WindowFile& window);

// Sets the logical length (and the physical size when resizeAllowed); position becomes 0.
void WindowResize(WindowFile& window, uint32_t newLength);

// Writes back, closes and destroys the window; a writable file gains trailingByte at its end.
// Returns true on success.
bool WindowClose(std::unique_ptr<WindowFile> window, uint8_t trailingByte);
