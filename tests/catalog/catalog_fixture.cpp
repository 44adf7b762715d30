/*
 * Writes small resource files into a temporary tree and wraps the catalog calls so that a test can
 * state its expectations briefly. The Write functions turn one ResourceSpec into a file of the
 * wanted kind and hand back its path, ready for an add or a scan. Handles that open successfully
 * are kept in open_ until Close takes them out or TearDown closes what is left. The readers ask
 * Counts for the length of a list and then fetch its entries by number, starting at 1. Failures
 * inside the helpers are reported as non-fatal test failures, so a helper still returns a value
 * after one.
 */
#include "tests/catalog/catalog_fixture.h"

#include <filesystem>

#include "writer/type_file_writer.h"

namespace catalog_test {

using namespace vemo_testing;
using namespace vemo_writer;

namespace {

void ApplyVersion(FileImage& image, const ResourceSpec& described) {
    image.Header().dataVersionMajor = described.dataVersionMajor;
    image.Header().dataVersionMinor = described.dataVersionMinor;
}

}  // namespace

// Each step shifts the value up one byte and puts the next byte below it: 00 00 01 02 gives
// 0x0102, which is 258. Widths up to four fit the result.
uint32_t BigEndian(const Bytes& bytes, size_t offset, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value = value << 8 | bytes.at(offset + i);
    return value;
}

void CatalogTest::TearDown() {
    // Handles are still here when a test ends early on a failed ASSERT or simply leaves them open.
    // They are closed before temp_ is destroyed along with the fixture.
    for (FileInfoHandle handle : open_) VemoCloseFile(handle);
    open_.clear();
}

std::string CatalogTest::Dir(const std::string& name) const {
    // Missing parents are created too, so "res/sub" works, and an existing directory is no error.
    std::filesystem::create_directories(temp_.Path() + "/" + name);
    return temp_.Path() + "/" + name + "/";
}

std::string CatalogTest::WriteLanguage(const std::string& path,
                                       const ResourceSpec& described) const {
    LanguageFile file;
    // Version 0 in the spec selects version 2 here, while WriteType falls back to 3 and WriteFpt
    // keeps the default of FptFile.
    file.formatVersion = described.formatVersion != 0 ? described.formatVersion : 2;
    // The flag follows from the scope: scope 0 leaves it false, scope 4 sets it.
    file.userSet = described.scope != 0;
    file.scope = described.scope;
    file.programId = described.programId;
    file.locale = described.locale;
    file.dataVersionMajor = described.dataVersionMajor;
    file.dataVersionMinor = described.dataVersionMinor;
    file.strings = {Text("first"), Text("second")};
    EXPECT_TRUE(WriteLanguageFile(path, file));
    return path;
}

std::string CatalogTest::WriteType(const std::string& path, const ResourceSpec& described) const {
    vemo_writer::TypeFileContent content;  // an empty type file index
    content.formatVersion = described.formatVersion != 0 ? described.formatVersion : 3;
    content.userSet = described.scope != 0;
    vemo_writer::TypeFileWriter writer(content);
    // The image is a reference into the writer, so the header has to be filled in before Build
    // produces the bytes.
    FileImage& image = writer.Image();
    image.Header().scope = described.scope;
    image.Header().programId = described.programId;
    ApplyVersion(image, described);
    EXPECT_TRUE(WriteFileBytes(path, writer.Build()));
    return path;
}

std::string CatalogTest::WriteFpt(const std::string& path, const ResourceSpec& described) const {
    FptFile file;
    if (described.formatVersion != 0) file.formatVersion = described.formatVersion;
    file.userSet = described.scope != 0;
    file.scope = described.scope;
    file.programId = described.programId;
    FptProfile lamp;
    lamp.key = 3;
    lamp.name = "Lamp";
    file.entries.push_back(lamp);
    FileImage image = BuildFptImage(file);
    // The data version is put into the header of the finished image, before Build turns it into
    // bytes.
    ApplyVersion(image, described);
    EXPECT_TRUE(WriteFileBytes(path, image.Build()));
    return path;
}

// Only the program ID and the scope of the spec are used; its versions and locale have no effect
// on a format file.
std::string CatalogTest::WriteFormat(const std::string& path, const ResourceSpec& described) const {
    FormatHeaderSpec format;
    format.programTemplate = described.programId;
    format.scope = described.scope;
    EXPECT_TRUE(WriteFormatFile(path, format));
    return path;
}

std::string CatalogTest::WriteText(const std::string& path, const std::string& text) const {
    EXPECT_TRUE(WriteFormatFile(path, text));
    return path;
}

VemoStatus CatalogTest::Open(const std::string& directory, bool readOnly, FileInfoHandle* handle) {
    VemoStatus status = VemoOpenCatalog(directory.c_str(), readOnly ? 1 : 0, handle);
    // A failed open leaves nothing to close, so its handle is not remembered.
    if (status == VEMO_OK) open_.push_back(*handle);
    return status;
}

FileInfoHandle CatalogTest::OpenOk(const std::string& directory, bool readOnly) {
    FileInfoHandle handle = nullptr;
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failed
    // open the caller goes on with whatever the handle holds.
    EXPECT_EQ(Open(directory, readOnly, &handle), VEMO_OK) << directory;
    return handle;
}

VemoStatus CatalogTest::Close(FileInfoHandle handle) {
    // Forgotten before the call, so TearDown does not close it a second time whatever status comes
    // back.
    std::erase(open_, handle);
    return VemoCloseCatalog(handle);
}

std::array<uint16_t, 5> CatalogTest::Counts(FileInfoHandle handle) const {
    std::array<uint16_t, 5> counts{};
    EXPECT_EQ(VemoGetCatalogInfo(handle, nullptr, &counts[0], &counts[1], &counts[2], &counts[3],
                                 &counts[4]),
              VEMO_OK);
    return counts;
}

uint32_t CatalogTest::Stale(FileInfoHandle handle) const {
    // Starts at a value that is neither 0 nor 1, so an output left unwritten does not pass for a
    // real answer.
    uint32_t stale = 99;
    EXPECT_EQ(VemoGetCatalogInfo(handle, &stale, nullptr, nullptr, nullptr, nullptr, nullptr),
              VEMO_OK);
    return stale;
}

std::vector<std::string> CatalogTest::Directories(FileInfoHandle handle) const {
    std::vector<std::string> paths;
    for (uint32_t i = 1; i <= Counts(handle)[0]; ++i) {
        char buffer[300];
        // Passed by address as the buffer's size, so it is set anew for each entry.
        uint16_t length = sizeof buffer;
        EXPECT_EQ(VemoCatalogGetDir(handle, i, buffer, &length), VEMO_OK);
        paths.emplace_back(buffer);
    }
    return paths;
}

std::vector<Entry> CatalogTest::Files(FileInfoHandle handle, uint32_t kind) const {
    std::vector<Entry> entries;
    // Slot 0 of Counts holds the directories and the file kinds follow from slot 1, so kind 3
    // finds its count in slot 2.
    for (uint32_t i = 1; i <= Counts(handle)[kind - 1]; ++i) {
        Entry entry;
        uint8_t* copy = nullptr;
        char buffer[300];
        uint16_t length = sizeof buffer;
        EXPECT_EQ(VemoCatalogGetFile(handle, kind, i, &entry.scope, &copy, &entry.directoryNumber,
                                     &entry.dataVersionMajor, &entry.dataVersionMinor,
                                     &entry.locale, buffer, &length),
                  VEMO_OK);
        // Without a template the array keeps its zeros. The eight bytes are copied out because the
        // returned block is released right after.
        if (copy != nullptr) std::copy(copy, copy + 8, entry.programIdTemplate.begin());
        VemoFreeByteArray(copy);
        entry.path = buffer;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> CatalogTest::FilePaths(FileInfoHandle handle, uint32_t kind) const {
    std::vector<std::string> paths;
    for (const Entry& entry : Files(handle, kind)) paths.push_back(entry.path);
    return paths;
}

}  // namespace catalog_test
