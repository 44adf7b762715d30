// What the files of `vemo show` share: the options, the record of one file being shown, and the
// text view of each kind, read through the library's public C interface. The JSON view is the
// file's description (description.h).
#pragma once

#include <vemo32r.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/vemo/base/output.h"
#include "tools/vemo/description/description_member_types.h"

namespace vemo {

// One entry chosen with --nvt, --cpt, --enum, --profile, --key or --string: a number or a
// name (a tag for --enum).
struct EntryChoice {
    enum Kind { kNone, kNvt, kCpt, kEnum, kProfile, kKey, kString } kind = kNone;
    std::string text;
    std::optional<uint32_t> number;  // when text is a number
};

struct ShowOptions {
    std::vector<std::string> files;
    bool verifyCrc = true;
    bool expandArrays = false;
    OutputOptions output;
    EntryChoice entry;
    // With --json, profile members name their types by the NVTs and CPTs of these files.
    std::vector<std::string> typeFiles;
    TypeFileNames typeNames;
};

// What one file turned out to be, and whether anything about it failed.
class ShowJob {
  public:
    ShowJob(const std::string& path, const std::string& name, const ShowOptions& options)
        : path_(path), name_(name), options_(options) {}

    const std::string& Path() const { return path_; }  // handed to the library
    const std::string& Name() const { return name_; }  // shown in messages
    const ShowOptions& Settings() const { return options_; }
    bool Failed() const { return failed_; }

    // Reports a failure with the library's text for its status.
    void Fail(const std::string& what, VemoStatus status);
    void Fail(const std::string& message);
    void Warn(const std::string& message) const;
    // Whether reading the entry `what` delivered it; an entry the file holds as empty gets its
    // line ("what: empty"), any other failure is reported.
    bool Delivered(const std::string& what, VemoStatus status);
    // An entry the library cannot decode: its line in the view ("what: not decoded: STATUS")
    // and the failure reported; the view goes on with the next entry.
    void Undecoded(const std::string& what, VemoStatus status);

  private:
    std::string path_;
    std::string name_;
    const ShowOptions& options_;
    bool failed_ = false;
};

// The common header of every binary kind.
void PrintHeader(ShowJob& job, FileInfoHandle file, uint32_t kind);

// Type trees: walked one line per node, indented by depth; references replaced by the types
// they name through the catalog of the file's directory, when there is one.
void PrintTree(ShowJob& job, const std::string& what, TypeTreeHandle tree, int indent);
void ResolveReferences(ShowJob& job, const std::string& what, FileInfoHandle catalog,
                       FileInfoHandle file, TypeTreeHandle tree);

// The bodies of the binary resource files; with an entry chosen, that entry alone.
void ShowTypeFile(ShowJob& job, FileInfoHandle file);
void ShowFptFile(ShowJob& job, FileInfoHandle file);
void ShowLanguageFile(ShowJob& job, FileInfoHandle file);
// A file the library opened as its kind, with empty entries enabled: header and body.
void ShowResourceFile(ShowJob& job, FileInfoHandle file, uint32_t kind);

// Catalogs and the format files they list (their entries are read as catalog_access.h reads
// them). The catalog of the directory, opened read-only; null when it cannot be opened, reported
// when asked to.
FileInfoHandle OpenCatalogOf(ShowJob& job, const std::string& directory, bool reportFailure);
// A catalog file, opened read-only as the catalog of a directory that holds it as VEMO.CAT.
void ShowCatalogFile(ShowJob& job, FileInfoHandle catalog);
void ShowFormatFile(ShowJob& job);

}  // namespace vemo
