// The description of a resource file: what `vemo show --json` prints for a whole file and what
// `vemo build` reads. It holds every field the resource writer takes, so a file built from the
// description of a file the writer made is that file again, byte for byte. The layout of the
// JSON is documented in docs/vemo-description.md.
//
// From bytes: DecodeDescription reads the file into the writer's records with the writer's own
// readers (never the library's internals), and keeps what they do not carry as the stored
// remainder. To bytes: BuildDescription hands both to the writer.
// To and from JSON: DescriptionToJson and DescriptionFromJson; the latter checks every value and
// names the JSON path of the first bad one.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "writer/language_table_writer.h"
#include "writer/stored_file.h"

namespace vemo {

// The version of the description layout; a description names it in its "version" field.
// Version 2 adds references by name (an enumeration's "enum_set", a reference's "nvt"); `show
// --json` writes it, and descriptions of version 1 are still read.
constexpr int kDescriptionVersion = 2;
constexpr int kOldestDescriptionVersion = 1;
// The JSON Schema of descriptions, by its file name (docs/vemo-description.schema.json, installed
// to share/vemo32r/); a description names it in its "$schema" field, for editors.
constexpr const char* kDescriptionSchema = "vemo-description.schema.json";

enum class DescribedKind { kCatalog, kLanguage, kType, kFpt, kFormat, kLanguageTable };

// The kind's name in a description: "catalog", "language", "type", "fpt", "format",
// "language_table".
const char* DescribedKindName(DescribedKind kind);

// The records of a binary kind (StoredFile, from the writer) and the text kinds' own form.
struct Description : vemo_writer::StoredFile {
    DescribedKind kind = DescribedKind::kType;
    // Text kinds: a language table as its lines, or any text file as its text.
    std::vector<vemo_writer::LanguageLine> languageLines;
    std::optional<std::string> text;
    // From JSON: values the library reads without complaint but an author likely did not mean,
    // each "path: message" (a minimum above its maximum, a directory number no directory has).
    std::vector<std::string> warnings;
    // From JSON: whether the description gives stored bytes of its own (GivesStoredBytes).
    bool givesStoredBytes = false;
    // From stored bytes, for each CPT: the size of its value as the library reads its type (0
    // where unknown; value arrays of another size are described as stored bytes), and its
    // value arrays as values of the type (null where an array is described as hex).
    struct CptValueForm {
        uint16_t size = 0;
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
    };
    std::vector<CptValueForm> cptValueForms;
};

// A bad stored file or a bad description: `path` names the place ("nvts[3].fields[2].min",
// or a file offset for stored bytes).
class DescriptionError : public std::runtime_error {
  public:
    DescriptionError(const std::string& path, const std::string& message)
        : std::runtime_error(path.empty() ? message : path + ": " + message) {}
};

// Reads a whole file. `fileName` decides between a format file and a language table for text.
Description DecodeDescription(const vemo_writer::Bytes& bytes, const std::string& fileName);
vemo_writer::Bytes BuildDescription(const Description& description);

// `types`: the names of NVTs and CPTs by which profile members may name their types (see
// description_member_types.h); without them, members name their types by number only.
struct TypeFileNames;
nlohmann::ordered_json DescriptionToJson(const Description& description,
                                         const TypeFileNames* types = nullptr);
Description DescriptionFromJson(const nlohmann::ordered_json& json,
                                const TypeFileNames* types = nullptr);

// Type definitions: the stored bytes of one NVT or CPT as a tree of named nodes (the root's
// fields go into `node` beside the record's own fields), and back.
// DefinitionToJson reads the definition that `bytes` start with and returns its length.
size_t DefinitionToJson(const vemo_writer::Bytes& bytes, uint8_t formatVersion,
                        nlohmann::ordered_json& node);
// Values the library reads without complaint but an author likely did not mean (a minimum above
// its maximum) are warnings, "path: message", added to `warnings` when given.
vemo_writer::Bytes DefinitionFromJson(const nlohmann::ordered_json& node, uint8_t formatVersion,
                                      const std::string& path,
                                      std::vector<std::string>* warnings = nullptr);

// The base type code of a node's type name: the name the --json outputs give ("signed_long") or
// the library's ("signed long int"); 0 for neither.
uint8_t TypeCodeOfName(const std::string& name);

// Texts: stored bytes read as Latin-1 are UTF-8 in JSON; back, a character beyond Latin-1 is an
// error at `path`.
std::string Utf8ToLatin1(const std::string& text, const std::string& path);
std::string HexText(const vemo_writer::Bytes& bytes);
vemo_writer::Bytes HexBytes(const std::string& text, const std::string& path);

}  // namespace vemo
