// The library's handles and outputs held in owning records, so that nothing stays open or
// allocated on an early return.
#pragma once

#include <vemo32r.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vemo {

struct FileCloser {
    void operator()(VemoFileInfoRecord* file) const { VemoCloseFile(file); }
};
struct CatalogCloser {
    void operator()(VemoFileInfoRecord* catalog) const { VemoCloseCatalog(catalog); }
};
struct TreeFreer {
    void operator()(VemoTypeTreeRecord* tree) const { VemoFreeTypeTree(tree); }
};
struct ServiceStopper {
    void operator()(VemoStringServiceRecord* service) const { VemoStopStringService(&service); }
};
struct ByteArrayFreer {
    void operator()(uint8_t* bytes) const { VemoFreeByteArray(bytes); }
};

using File = std::unique_ptr<VemoFileInfoRecord, FileCloser>;
using Catalog = std::unique_ptr<VemoFileInfoRecord, CatalogCloser>;
using Tree = std::unique_ptr<VemoTypeTreeRecord, TreeFreer>;
using StringService = std::unique_ptr<VemoStringServiceRecord, ServiceStopper>;
using ByteArray = std::unique_ptr<uint8_t, ByteArrayFreer>;

// Closes a catalog now and reports the status of writing it back.
VemoStatus CloseCatalog(Catalog& catalog);

// Runs a library call that delivers a text into a buffer and a 16-bit length, with a buffer
// large enough for any text the call can deliver. On VEMO_OK `text` holds the text.
VemoStatus ReadText(std::string& text, const std::function<VemoStatus(char*, uint16_t*)>& call);

// The program ID stored in an open file's header.
VemoStatus ReadFileProgramId(FileInfoHandle file, uint8_t (&programId)[8]);

// Opens a resource file of a kind with empty entries enabled; null and `status` on failure.
File OpenResourceFile(const std::string& path, uint32_t kind, bool verifyCrc, VemoStatus& status);

}  // namespace vemo
