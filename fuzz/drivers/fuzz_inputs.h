// The inputs the fuzz targets feed to the library, one per kind of input it parses. Each
// driver writes the input where the library expects it (a file in a scratch directory, the
// registry file), drives every public call that reads what was opened, and checks what must
// hold for any input: every status is one the library defines, nothing stays registered,
// nothing read-only changed on disk, and no allocation is out of proportion to the input.
// The same drivers run the regression inputs in the test suite.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "testing/queries.h"

namespace fuzz {

using Input = std::span<const uint8_t>;
using Driver = void (*)(Input input, sweep::Checker& check);

struct FuzzInput {
    const char* name;  // the fuzz target is named <name>_fuzzer
    Driver run;
};

// Every input kind, in a fixed order.
std::span<const FuzzInput> FuzzInputs();
// The input kind of that name; null when there is none.
const FuzzInput* FindFuzzInput(std::string_view name);

// The drivers (resource_file_input.cpp, catalog_input.cpp, text_inputs.cpp,
// type_tree_input.cpp).
void RunTypeFile(Input input, sweep::Checker& check);
void RunFptFile(Input input, sweep::Checker& check);
void RunLanguageFile(Input input, sweep::Checker& check);
void RunCatalog(Input input, sweep::Checker& check);
void RunFormatFile(Input input, sweep::Checker& check);
void RunLanguageTable(Input input, sweep::Checker& check);
void RunRegistry(Input input, sweep::Checker& check);
void RunTypeTreeCalls(Input input, sweep::Checker& check);

// The vemo tool's drivers (tool_inputs.cpp, description_inputs.cpp), in builds with the tool.
void RunShowType(Input input, sweep::Checker& check);
void RunShowFpt(Input input, sweep::Checker& check);
void RunShowLanguage(Input input, sweep::Checker& check);
void RunShowCatalog(Input input, sweep::Checker& check);
void RunShowText(Input input, sweep::Checker& check);
void RunCheckCommand(Input input, sweep::Checker& check);
void RunDescriptionReader(Input input, sweep::Checker& check);
void RunBuildCommand(Input input, sweep::Checker& check);

// The checks every driver ends with: no file record, type tree or string service left
// registered.
void CheckNothingRegistered(sweep::Checker& check);

// A directory of this process's own (on a memory file system where there is one), removed
// with everything in it when the process ends.
const std::string& ScratchDirectory();
// An empty subdirectory of the scratch directory (emptied if it holds anything).
std::string FreshDirectory(std::string_view name);
// Writes the bytes as the file at path; a failure is a failed check.
void WriteInput(const std::string& path, Input bytes, sweep::Checker& check);

}  // namespace fuzz
