// Shared helpers of the type file tests: writing a fixture and opening it, and walking a
// decoded tree into plain records that the tests compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "vemo32r.h"
#include "writer/file_writer.h"
#include "writer/type_file_writer.h"

namespace type_tests {

// A type file written into a temporary directory and opened; closed on destruction.
class OpenTypeFile {
  public:
    explicit OpenTypeFile(const vemo_writer::TypeFileContent& content);
    // Damaged fixtures are opened without the CRC checks, so that the damage reaches the
    // queries.
    explicit OpenTypeFile(const vemo_writer::Bytes& bytes, bool verifyCrc = true);
    ~OpenTypeFile();
    OpenTypeFile(const OpenTypeFile&) = delete;
    OpenTypeFile& operator=(const OpenTypeFile&) = delete;

    FileInfoHandle handle() const { return handle_; }
    VemoStatus openStatus() const { return openStatus_; }

  private:
    vemo_testing::TempDir dir_;
    FileInfoHandle handle_ = nullptr;
    VemoStatus openStatus_ = VEMO_ERR_INTERNAL;
};

// One node as a walk delivers it, with the details of its kind.
struct NodeView {
    uint32_t type = 0;
    uint16_t offset = 0;
    uint16_t size = 0;
    std::string name;
    uint8_t infoByte1 = 0;
    uint32_t infoValue1 = 0;
    int32_t minimum = 0;  // scalar, enumeration, bitfield
    int32_t maximum = 0;
    uint16_t factorA = 0;
    uint16_t factorB = 0;
    uint16_t factorC = 0;
    uint8_t invalidSet = 0;
    uint32_t invalidValue = 0;
    double floatMinimum = 0;  // float, double float
    double floatMaximum = 0;
    uint16_t count = 0;  // array count, declared member count
    uint8_t width = 0;   // bitfield
    uint8_t bitOffset = 0;
    uint32_t isSigned = 0;
    uint8_t enumByte = 0;
    uint16_t enumWord = 0;
    uint8_t refScope = 0;
    uint16_t refNvtIndex = 0;
};

// Walks a complete tree (arrays not expanded: each element node is read once).
std::vector<NodeView> WalkTree(TypeTreeHandle tree);

// Fetches NVT index and walks it; the tree is freed. status receives the fetch status.
std::vector<NodeView> FetchNvt(FileInfoHandle file, uint32_t index, VemoStatus* status);

// A one-record type file holding this NVT definition.
vemo_writer::TypeFileContent OneNvt(uint8_t formatVersion, const vemo_writer::Bytes& definition);

}  // namespace type_tests
