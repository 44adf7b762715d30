#include "fileio/window_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/file.h"
#include "platform/file_replace.h"
#include "platform/system_failure.h"

namespace {

void Latch(WindowFile& window, uint32_t code) {
    if (window.error == 0) window.error = code != 0 ? code : 1;
}

void DropWindow(WindowFile& window) {
    window.windowStart = kNoWindow;
    window.windowHoldsBytes = false;
    window.dirtyLength = 0;
}

// True when the file bytes first to last (inclusive) are all in the window.
bool InWindow(const WindowFile& window, uint64_t first, uint64_t last) {
    return window.windowStart != kNoWindow && window.windowHoldsBytes &&
           first >= window.windowStart && last <= window.windowLast;
}

// Writes the changed bytes of the window back as one run, clipped to the logical length.
void Flush(WindowFile& window) {
    if (window.dirtyLength == 0 || window.error != 0) return;
    const uint64_t start = uint64_t{window.windowStart} + window.dirtyStart;
    if (start >= window.length) {
        window.dirtyLength = 0;
        return;
    }
    const uint16_t count =
        static_cast<uint16_t>(std::min<uint64_t>(window.dirtyLength, window.length - start));
    if (!platform::SeekFile(window.stream, start)) {
        Latch(window, window.seekErrorCode);
        return;
    }
    if (platform::WriteFile(window.stream, window.buffer.data() + window.dirtyStart, count) !=
        count) {
        Latch(window, window.writeErrorCode);
        return;
    }
    window.dirtyLength = 0;
}

// Loads the window at the position. Bytes of the logical file that lie beyond its physical end
// read as zeros.
void Refill(WindowFile& window) {
    Flush(window);
    if (window.error != 0) return;
    DropWindow(window);
    window.windowStart = window.position;
    if (window.position >= window.length) return;
    const uint32_t count = std::min<uint32_t>(window.capacity, window.length - window.position);
    if (!platform::SeekFile(window.stream, window.position)) {
        Latch(window, window.seekErrorCode);
        return;
    }
    size_t got = 0;
    if (!platform::ReadFile(window.stream, window.buffer.data(), count, &got)) {
        Latch(window, window.readErrorCode);
        return;
    }
    std::fill(window.buffer.begin() + got, window.buffer.begin() + count, uint8_t{0});
    window.windowLast = window.position + count - 1;
    window.windowHoldsBytes = true;
}

// Prepares a transfer that bypasses the window: writes back and seeks. A write also drops the
// window, which may hold bytes it replaces; after a read the window still holds the file's
// bytes, so reads near it afterwards need no reload.
bool PrepareDirectTransfer(WindowFile& window, bool forWrite) {
    Flush(window);
    if (window.error != 0) return false;
    if (forWrite) DropWindow(window);
    if (!platform::SeekFile(window.stream, window.position)) {
        Latch(window, window.seekErrorCode);
        return false;
    }
    return true;
}

// Reads straight into data; what lies beyond the bytes read is zeroed, as for a buffered read.
uint32_t ReadDirect(WindowFile& window, void* data, uint32_t count) {
    if (window.position >= window.length) return 0;
    if (!PrepareDirectTransfer(window, false)) return 0;
    const uint32_t wanted = std::min(count, window.length - window.position);
    size_t got = 0;
    if (!platform::ReadFile(window.stream, data, wanted, &got) || got == 0) {
        Latch(window, window.readErrorCode);
        return 0;
    }
    std::memset(static_cast<uint8_t*>(data) + got, 0, count - got);
    return static_cast<uint32_t>(got);
}

uint32_t ReadBuffered(WindowFile& window, void* data, uint32_t count) {
    const uint64_t last = uint64_t{window.position} + count - 1;
    if (!InWindow(window, window.position, last)) {
        Refill(window);
        if (window.error != 0 || !window.windowHoldsBytes) return 0;
    }
    const uint32_t offset = window.position - window.windowStart;
    const uint32_t available = std::min<uint32_t>(count, window.windowLast - window.position + 1);
    std::memcpy(data, window.buffer.data() + offset, available);
    std::memset(static_cast<uint8_t*>(data) + available, 0, count - available);
    return available;
}

uint32_t WriteDirect(WindowFile& window, const void* data, uint32_t count) {
    if (!PrepareDirectTransfer(window, true)) return 0;
    const size_t written = platform::WriteFile(window.stream, data, count);
    // A short write lost data: latch it, so nothing afterwards passes for success.
    if (written != count) Latch(window, window.writeErrorCode);
    return static_cast<uint32_t>(written);
}

// Makes the window cover position to last, loading it when needed; false on a latched error.
bool PlaceWriteWindow(WindowFile& window, uint32_t last) {
    const bool appendsInSpan = last >= window.length && window.windowStart != kNoWindow &&
                               window.windowStart <= window.position &&
                               uint64_t{last} <= uint64_t{window.windowStart} + window.capacity - 1;
    if (!appendsInSpan && !InWindow(window, window.position, last)) {
        Refill(window);
        if (window.error != 0) return false;
    }
    if (!window.windowHoldsBytes || last > window.windowLast) {
        // The bytes between the old end of the window and the write are not in the file yet.
        const uint32_t validEnd =
            window.windowHoldsBytes ? window.windowLast - window.windowStart + 1 : 0;
        const uint32_t writeStart = window.position - window.windowStart;
        if (writeStart > validEnd) {
            std::fill(window.buffer.begin() + validEnd, window.buffer.begin() + writeStart,
                      uint8_t{0});
        }
        window.windowLast = last;
        window.windowHoldsBytes = true;
    }
    return true;
}

void MarkDirty(WindowFile& window, uint32_t offset, uint32_t count) {
    if (window.dirtyLength == 0) {
        window.dirtyStart = static_cast<uint16_t>(offset);
        window.dirtyLength = static_cast<uint16_t>(count);
        return;
    }
    const uint32_t start = std::min<uint32_t>(window.dirtyStart, offset);
    const uint32_t end = std::max<uint32_t>(window.dirtyStart + window.dirtyLength, offset + count);
    window.dirtyStart = static_cast<uint16_t>(start);
    window.dirtyLength = static_cast<uint16_t>(end - start);
}

uint32_t WriteBuffered(WindowFile& window, const void* data, uint32_t count) {
    const uint32_t last = window.position + count - 1;
    if (!PlaceWriteWindow(window, last)) return 0;
    const uint32_t offset = window.position - window.windowStart;
    std::memcpy(window.buffer.data() + offset, data, count);
    MarkDirty(window, offset, count);
    return count;
}

// A transfer must not run past the last offset a 32-bit position can name.
bool FitsInFile(const WindowFile& window, uint32_t count) {
    return count <= UINT32_MAX - window.position;
}

}  // namespace

WindowFile::~WindowFile() {
    if (stream != nullptr) platform::ReleaseFile(stream);
}

std::unique_ptr<WindowFile> WindowOpen(const char* path, const char* mode, uint16_t size,
                                       uint32_t seekErrorCode, uint32_t readErrorCode,
                                       uint32_t writeErrorCode) {
    if (path == nullptr || mode == nullptr || mode[0] == '\0') return nullptr;
    std::unique_ptr<WindowFile> window(new (std::nothrow) WindowFile);
    if (!window) {
        platform::NoteSystemFailure();  // not a file that cannot be opened
        return nullptr;
    }
    window->stream = platform::OpenFile(path, mode);
    if (window->stream == nullptr) return nullptr;
    // The window is the only buffer: the stream passes every transfer straight to the file,
    // so a seek costs one system call and a large read goes in one piece.
    std::setvbuf(window->stream, nullptr, _IONBF, 0);
    uint64_t physicalSize = 0;
    if (!platform::SeekFileEnd(window->stream, &physicalSize) || physicalSize > UINT32_MAX) {
        // A file this open created exclusively ("x") is nobody else's: it goes again.
        if (std::strchr(mode, 'x') != nullptr) platform::RemoveFile(path);
        return nullptr;
    }
    window->length = static_cast<uint32_t>(physicalSize);
    window->seekErrorCode = seekErrorCode;
    window->readErrorCode = readErrorCode;
    window->writeErrorCode = writeErrorCode;
    window->capacity = size == 0 || size > kWindowCapacity ? kWindowCapacity : size;
    window->writable = mode[0] == 'w' || mode[1] == '+';
    Refill(*window);
    if (window->error != 0) return nullptr;
    return window;
}

uint32_t WindowRead(WindowFile& window, void* data, uint32_t count) {
    if (window.stream == nullptr || data == nullptr || count == 0) return 0;
    if (!FitsInFile(window, count)) return 0;
    const uint32_t delivered = count > window.capacity ? ReadDirect(window, data, count)
                                                       : ReadBuffered(window, data, count);
    if (delivered != 0) window.position += count;
    return delivered;
}

uint32_t WindowWrite(WindowFile& window, const void* data, uint32_t count) {
    if (window.stream == nullptr || data == nullptr || count == 0) return 0;
    if (!FitsInFile(window, count)) return 0;
    const uint32_t accepted = count > window.capacity ? WriteDirect(window, data, count)
                                                      : WriteBuffered(window, data, count);
    if (accepted == 0) return 0;
    const uint32_t end = window.position + accepted;
    if (end > window.length) window.length = end;
    window.position += count;
    return accepted;
}

void WindowSeek(WindowFile& window, uint32_t offset) {
    window.position = offset;
}

uint32_t WindowTell(const WindowFile& window) {
    return window.position;
}

void WindowResize(WindowFile& window, uint32_t newLength) {
    if (window.stream == nullptr) return;
    Flush(window);
    if (window.error != 0) return;
    window.length = newLength;
    window.position = 0;
    DropWindow(window);
    if (window.resizeAllowed && !platform::ResizeFile(window.stream, newLength)) {
        Latch(window, window.writeErrorCode);
        return;
    }
    Refill(window);
}

bool WindowClose(std::unique_ptr<WindowFile> window, uint8_t trailingByte) {
    if (!window) return false;
    bool success = false;
    if (window->stream != nullptr) {
        Flush(*window);
        if (window->error == 0) {
            success = true;
            if (window->writable) {
                uint64_t end = 0;
                if (!platform::SeekFileEnd(window->stream, &end)) {
                    Latch(*window, window->seekErrorCode);
                    success = false;
                } else if (!platform::PutFileByte(window->stream, trailingByte)) {
                    success = false;
                }
                if (!platform::CloseFile(window->stream)) success = false;
                window->stream = nullptr;
            }
        }
    }
    // A read-only file, or one after a failure: closed without looking at the outcome.
    if (window->stream != nullptr) platform::ReleaseFile(window->stream);
    window->stream = nullptr;
    return success;
}
