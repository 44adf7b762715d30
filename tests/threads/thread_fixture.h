// Fixtures of the thread tests: fixtures written by the test file writer, transcripts that put
// every status and output of a run of calls into one text, and a start line for threads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "testing/locales.h"
#include "vemo32r.h"

namespace threads_test {

using ProgramId = std::array<uint8_t, 8>;

constexpr int kThreads = 8;
using vemo_testing::kGerman;
// A model of a device, another model of the same class, and a device of another maker.
constexpr ProgramId kDevice = {0x90, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
constexpr ProgramId kOtherModel = {0x90, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08};
constexpr ProgramId kOtherMaker = {0x90, 0x09, 0x09, 0x03, 0x04, 0x05, 0x06, 0x07};
// The template that resource files of kDevice carry.
constexpr ProgramId kDeviceTemplate = {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};

// The number of NVT entries and of strings in the files below.
constexpr uint32_t kNvtCount = 3;
constexpr uint32_t kStringCount = 4;

// A type file of kNvtCount NVTs (a structure with an array, an enumeration, a structure of a
// bitfield and a float) whose root names end in tag, of the given scope and program ID.
bool WriteTypes(const std::string& path, const std::string& tag, uint8_t scope = 0,
                const ProgramId& programId = {});
// A language file whose strings 1 to kStringCount end in tag.
bool WriteStrings(const std::string& path, const std::string& tag,
                  uint32_t locale = VEMO_LOCALE_DEFAULT, uint8_t scope = 0,
                  const ProgramId& programId = {});

// Appends a call's status, and then its output, to a transcript.
void Note(std::string& transcript, VemoStatus status, const std::string& output = "");

// Opens the type and language file, fetches and walks every NVT, reads every string and
// closes both files: the transcript of it all.
std::string FileSession(const std::string& typePath, const std::string& stringPath);

// Searches the catalog for each of the devices, kinds and scopes of the catalog tests, and
// works out the devices' dependency codes: the transcript of it all.
std::string CatalogSession(FileInfoHandle catalog);

// Asks the string service for every string of the string service tests.
std::string StringSession(StringServiceHandle service);

// Runs body(0) to body(count - 1) on threads of their own, released together, and waits for
// them all.
void RunTogether(int count, const std::function<void(int)>& body);

}  // namespace threads_test
