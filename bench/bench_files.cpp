/*
 * Builds benchmark inputs and holds the calls that get timed. Type definitions are composed in
 * memory, turned into records, padded and written to the caller's directory. The catalog fixture
 * writes its file once and keeps the bytes, so a library search and a plain loop over memory work
 * on the same data. The read, walk and search helpers work on inputs prepared beforehand, which
 * keeps setup out of the timing.
 */
#include "bench_files.h"

#include <fcntl.h>
#include <unistd.h>

#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/file_writer.h"
#include "writer/type_file_writer.h"

namespace vemo_bench {

namespace {

using vemo_writer::Bounds;
using vemo_writer::TypeDefinition;
using vemo_writer::TypeLimits;

// One of five shapes, chosen by the number.
vemo_writer::Bytes MixedShape(size_t number) {
    const std::string name = "SNVT_bench_" + std::to_string(number);
    TypeDefinition def(5);
    switch (number % 5) {
        case 0:
            def.Scalar(name, VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 65535));
            break;
        case 1:
            // The 3 counts a, data and c. The unnamed scalar after the array is its element type,
            // not a member.
            def.Struct(name, 3)
                .Scalar("a", VEMO_TYPE_UNSIGNED_LONG, Bounds(0, 65535))
                .Array("data", 16)
                .Scalar("", VEMO_TYPE_SIGNED_SHORT, TypeLimits())
                .Scalar("c", VEMO_TYPE_FLOAT, TypeLimits());
            break;
        case 2:
            def.Struct(name, 4)
                .Enum("mode", 1, 7)
                .Bitfield("low", false, 0, 3)
                .Bitfield("high", true, 3, 5)
                .Scalar("count", VEMO_TYPE_UNSIGNED_SHORT, Bounds(0, 1000));
            break;
        case 3:
            def.Union(name, 2)
                .Scalar("asLong", VEMO_TYPE_SIGNED_LONG, TypeLimits())
                .Array("asBytes", 4)
                .Scalar("", VEMO_TYPE_UNSIGNED_CHAR, TypeLimits());
            break;
        default:
            // Definitions run parent first: inner takes x and y, then samples takes the unnamed
            // structure of value and unit as its element.
            def.Struct(name, 2)
                .Struct("inner", 2)
                .Scalar("x", VEMO_TYPE_SIGNED_SHORT, Bounds(-100, 100))
                .Scalar("y", VEMO_TYPE_SIGNED_SHORT, Bounds(-100, 100))
                .Array("samples", 8)
                .Struct("", 2)
                .Scalar("value", VEMO_TYPE_FLOAT, TypeLimits())
                .Enum("unit", 1, 2);
            break;
    }
    return def.Data();
}

}  // namespace

std::string WriteTypeFile(const vemo_testing::TempDir& dir, const std::string& name, size_t count,
                          size_t totalSize) {
    vemo_writer::TypeFileContent content;
    content.formatVersion = 5;
    for (size_t i = 0; i < count; ++i) {
        content.nvts.push_back(vemo_writer::StoredTypeRecord(MixedShape(i)));
    }
    vemo_writer::TypeFileWriter writer(content);
    vemo_writer::ByteWriter& out = writer.Image().Out();
    // Padding has to come before Build(). The test also keeps the unsigned subtraction from
    // wrapping: 300 bytes with a totalSize of 0 adds nothing, with 1000 it adds 700.
    if (out.Size() < totalSize) out.Fill(totalSize - out.Size(), 0x5A);
    const std::string path = dir.File(name);
    vemo_writer::WriteFileBytes(path, writer.Image().Build());
    return path;
}

size_t ReadWholeFile(const std::string& path, std::vector<uint8_t>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // The buffer's size, not its capacity, limits the read, so callers size it beforehand. An
    // empty file gives 0, just like a failure.
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

size_t WalkTree(TypeTreeHandle tree) {
    uint16_t rootSize = 0;
    uint32_t hasReferences = 0;
    VemoScanTypeTree(tree, &rootSize, &hasReferences);
    uint32_t type = 0;
    uint16_t offset = 0;
    uint16_t size = 0;
    char name[64];
    uint16_t nameLength = sizeof name;
    size_t nodes = 0;
    while (VemoReadTypeTreeNode(tree, &type, &offset, &size, name, &nameLength, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr) == VEMO_ERR_INCOMPLETE) {
        // The length is passed by address, so the full 64 is restored before the next read; a
        // short name must not shrink the room for a longer one.
        nameLength = sizeof name;
        ++nodes;
    }
    return nodes;
}

SearchCatalog::SearchCatalog(uint64_t count) {
    vemo_writer::CatalogDescription description;
    description.directories = {Directory()};
    for (uint64_t i = 0; i < count; ++i) {
        vemo_writer::CatalogFileEntry entry;
        // Scopes cycle from 1 to 6: entry 0 gets 1, entry 5 gets 6, entry 6 gets 1 again.
        entry.scope = static_cast<uint8_t>(1 + i % 6);
        entry.programIdTemplate = programId;
        entry.programIdTemplate[1] = 0x99;  // another manufacturer ...
        entry.programIdTemplate[3] = 0x99;  // ... and another device class
        entry.path = temp.Path() + "/type_file_" + std::to_string(i) + ".typ";
        description.files.push_back(entry);
    }
    // Needs a count of at least 1, as back() requires an element. Restoring the device's own
    // program ID makes this the one matching entry, so a search has to pass all the others first.
    description.files.back().scope = 6;
    description.files.back().programIdTemplate = programId;
    vemo_writer::WriteCatalog(temp.Path(), description);
    catalogBytes = vemo_writer::ReadFileBytes(vemo_writer::CatalogPathIn(temp.Path()));
}

VemoStatus SearchToTheLast(FileInfoHandle catalog, const SearchCatalog& fixture) {
    char path[300];
    uint16_t length = sizeof path;
    return VemoSearchCatalog(catalog, fixture.programId.data(), 255, VEMO_FILE_TYPE, 0, path,
                             &length, nullptr, nullptr);
}

}  // namespace vemo_bench
