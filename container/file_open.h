// Opening and closing resource files, and identifying a file's kind by its magic.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/file_info.h"
#include "fileio/window_file.h"

constexpr size_t kMaxOpenPathLength = 260;

// Opens a language, type or FPT file read-only and reads its header and body.
VemoStatus OpenResourceFile(const char* path, uint32_t kind, uint32_t minDataVersion,
                            bool verifyCrc, FileInfo** opened);

// The same for a file whose window is open already (positioned at 0): the record takes the
// window over, also when the open fails.
VemoStatus OpenResourceWindow(std::unique_ptr<WindowFile> window, uint32_t kind,
                              uint32_t minDataVersion, bool verifyCrc, FileInfo** opened);

// Writes back what changed, closes the window and releases the record, whatever fails.
VemoStatus CloseFileInfo(FileInfo* record);

// Closes the window of a record whose opening failed and releases the record.
void AbandonFileInfo(FileInfo* record);

// Reports the resource kind (2, 3 or 4) of a file from its first four bytes.
VemoStatus PeekFileKind(const char* path, uint32_t* kind);

// The resource kind (2, 3 or 4) that a file's first four bytes name, or 0 for none.
uint32_t ResourceKindOfMagic(std::span<const char, 4> magic);

// The first steps of every resource body reader (core/file_kinds.h): the header, then the
// program ID and scope.
VemoStatus ReadResourcePrologue(FileInfo& record, bool verifyCrc);
