// Files of every kind for the round trips of vemo show and vemo build, made with the resource
// writer at a given format version: every field the writer takes set to something other than
// its default somewhere, empty entries included, and header texts with Latin-1 letters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/program_run.h"
#include "writer/file_writer.h"

namespace vemo_test {

// The program that the tests run, and the samples the build made.
std::string VemoProgram();
std::string SamplesDirectory();
std::string SourceDirectory();
// Copies the samples the build made to `to`, without the catalogs that a user's run of the
// tool on them may have left there: copied, a catalog is one made for another folder.
void CopySamples(const std::string& to);
// Runs the program with `arguments`.
vemo_testing::ProgramRun Vemo(const std::vector<std::string>& arguments);
// A catalog description of one directory and one type file in it, for the build tests.
std::string CatalogDescriptionText();

vemo_writer::Bytes TypeFileAt(uint8_t formatVersion);
vemo_writer::Bytes FptFileAt(uint8_t formatVersion);
vemo_writer::Bytes LanguageFileAt(uint8_t formatVersion);
vemo_writer::Bytes CatalogAt(uint8_t formatVersion);
std::string FormatFileText();
std::string LanguageTableText();

}  // namespace vemo_test
