/*
 * Writes small type and language files and turns runs of library calls on them into text, so that
 * a threaded run can be compared with a serial one by comparing strings. WriteTypes and
 * WriteStrings make the files that FileSession opens, walks and closes again. CatalogSession and
 * StringSession instead work on a handle their caller has opened, and leave it open. The sessions
 * keep their buffers and transcript in locals and pass each status through Note, so the handle is
 * all that calls of them on several threads share. RunTogether supplies those threads.
 */
#include "tests/threads/thread_fixture.h"

#include <latch>
#include <thread>
#include <vector>

#include "testing/tree_walk.h"
#include "writer/file_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace threads_test {

using namespace vemo_writer;

namespace {

StoredTypeRecord Nvt(const TypeDefinition& definition) {
    return StoredTypeRecord(definition.Data());
}

// Two digits a byte, high half first and leading zeros kept: 0x90, 0x01 gives "9001".
std::string Hex(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

bool WriteTypes(const std::string& path, const std::string& tag, uint8_t scope,
                const ProgramId& programId) {
    const uint8_t version = 5;
    TypeDefinition record(version);
    // The 3 counts a, b and c. The unnamed scalar right after Array is the element type of b, not
    // a member of its own.
    record.Struct("record" + tag, 3)
        .Scalar("a", VEMO_TYPE_UNSIGNED_CHAR, Bounds(1, 200))
        .Array("b", 3)
        .Scalar("", VEMO_TYPE_SIGNED_SHORT, TypeLimits())
        .Scalar("c", VEMO_TYPE_UNSIGNED_LONG, TypeLimits());
    TypeDefinition mode(version);
    mode.Enum("mode" + tag, 1, 2, Bounds(0, 3));
    TypeDefinition pair(version);
    pair.Struct("pair" + tag, 2)
        .Bitfield("f", false, 2, 3, Bounds(0, 7))
        .Scalar("g", VEMO_TYPE_FLOAT, Bounds(0, 1));

    TypeFileContent content;
    content.formatVersion = version;
    content.userSet = scope != 0;
    content.nvts = {Nvt(record), Nvt(mode), Nvt(pair)};
    TypeFileWriter writer(content);
    // The header must be set before Build, whose result is what gets written.
    writer.Image().Header().scope = scope;
    writer.Image().Header().programId = programId;
    return WriteFileBytes(path, writer.Build());
}

bool WriteStrings(const std::string& path, const std::string& tag, uint32_t locale, uint8_t scope,
                  const ProgramId& programId) {
    LanguageFile file;
    file.userSet = scope != 0;
    file.locale = locale;
    file.scope = scope;
    file.programId = programId;
    for (uint32_t index = 1; index <= kStringCount; ++index) {
        file.strings.push_back(Text("string " + std::to_string(index) + " of " + tag));
    }
    return WriteLanguageFile(path, file);
}

// The newline ends every entry, even one without output, so tests can count entries by patterns
// such as "\n0: ".
void Note(std::string& transcript, VemoStatus status, const std::string& output) {
    transcript += std::to_string(status) + ": " + output + "\n";
}

// No status ends the run early: a failed call leaves its line and the calls after it are still
// made, so a failure shows up as a differing transcript.
std::string FileSession(const std::string& typePath, const std::string& stringPath) {
    std::string transcript;
    FileInfoHandle types = nullptr;
    FileInfoHandle strings = nullptr;
    Note(transcript, VemoOpenFile(typePath.c_str(), VEMO_FILE_TYPE, 0, 1, &types));
    Note(transcript, VemoOpenFile(stringPath.c_str(), VEMO_FILE_LANGUAGE, 0, 1, &strings));
    for (uint32_t index = 1; index <= kNvtCount; ++index) {
        TypeTreeHandle tree = nullptr;
        Note(transcript, VemoGetNVT(types, index, &tree));
        // Receives the status that ended the walk. For a complete walk that is
        // VEMO_ERR_NO_MORE_NODES, not VEMO_OK.
        VemoStatus end = VEMO_OK;
        const std::string nodes = vemo_testing::WalkTreeText(tree, &end);
        Note(transcript, end, nodes);
        Note(transcript, VemoFreeTypeTree(tree));
    }
    for (uint32_t index = 1; index <= kStringCount; ++index) {
        // Buffer and length are set afresh for every call: the length goes in by pointer, and a
        // call that writes no text must not show the previous answer.
        char text[100] = {};
        uint16_t length = sizeof text;
        const VemoStatus status = VemoGetResourceString(strings, index, text, &length);
        Note(transcript, status, text);
    }
    Note(transcript, VemoCloseFile(strings));
    Note(transcript, VemoCloseFile(types));
    return transcript;
}

std::string CatalogSession(FileInfoHandle catalog) {
    std::string transcript;
    for (const ProgramId& device : {kDevice, kOtherModel, kOtherMaker}) {
        for (uint32_t kind : {VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE}) {
            // With 3 devices, 2 kinds and 4 scopes this makes 24 searches. The braces around
            // VEMO_SCOPE_ANY give all four elements one type, which the list needs.
            for (uint32_t scope : {0u, 3u, 6u, unsigned{VEMO_SCOPE_ANY}}) {
                char path[300] = {};
                uint16_t length = sizeof path;
                uint16_t major = 0;
                uint8_t minor = 0;
                const VemoStatus status = VemoSearchCatalog(catalog, device.data(), scope, kind,
                                                            kGerman, path, &length, &major, &minor);
                Note(transcript, status,
                     std::string(path) + " " + std::to_string(major) + "." + std::to_string(minor));
            }
        }
        uint32_t code = 0;
        const VemoStatus status = VemoCatalogDependencyCode(catalog, device.data(), &code);
        // The device's digits come first, so these lines start with "0: 90" on success and can be
        // told from search results.
        Note(transcript, status, Hex(device.data(), device.size()) + " " + std::to_string(code));
    }
    return transcript;
}

std::string StringSession(StringServiceHandle service) {
    std::string transcript;
    for (const ProgramId& device : {kDevice, kOtherMaker}) {
        for (uint32_t scope : {0u, 6u}) {
            // Goes one past the last string on purpose, so that index 5 also records the answer
            // for a string no file holds.
            for (uint32_t index = 1; index <= kStringCount + 1; ++index) {
                char text[100] = {};
                uint16_t length = sizeof text;
                const VemoStatus status =
                    VemoStringServiceRequest(service, device.data(), scope, index, text, &length);
                Note(transcript, status, text);
            }
        }
    }
    return transcript;
}

void RunTogether(int count, const std::function<void(int)>& body) {
    std::latch start(count);
    // Declared after the latch, so it is destroyed first: the jthreads join there, while the latch
    // and body they refer to still exist.
    std::vector<std::jthread> threads;
    for (int i = 0; i < count; ++i) {
        // The index is captured by value because the loop changes i while earlier threads are
        // still waiting.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            body(i);
        });
    }
}

}  // namespace threads_test
