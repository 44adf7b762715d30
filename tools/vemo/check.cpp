// vemo check: whether resource files are sound: header and data CRCs, every entry readable,
// names found again through the name indexes, and for a directory its catalog (current, every
// listed file present). One line per problem; exit status 0 only when there is none.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "catalog_access.h"
#include "commands.h"
#include "entries.h"
#include "exit_status.h"

namespace vemo {

namespace {

namespace fs = std::filesystem;

// Walks the given paths, tells directories from files, tries each file as one resource kind after
// another, and runs the CRC, entry and name tests on the first kind that fits. The steps share one
// Problems object, which feeds the messages, the JSON document and the exit status, so a check can
// go on after a problem instead of stopping there. In a directory the catalog comes after the
// other files. RunCheck prints the JSON or the summary last.
struct CheckOptions {
    std::vector<std::string> paths;
    OutputOptions output;
};

// Files are tried in this order, and the first kind that is not refused as wrong decides which
// tests run.
constexpr uint32_t kResourceKinds[] = {VEMO_FILE_TYPE, VEMO_FILE_FPT, VEMO_FILE_LANGUAGE};

// Separates "some other kind of file" from real failures. CheckResourceFile moves on to the next
// kind only for these statuses; one missing here would be reported as a problem under the kind
// just tried.
bool IsWrongKind(VemoStatus status) {
    return status == VEMO_ERR_FILE_TYPE || status == VEMO_ERR_NOT_TYPE_FILE ||
           status == VEMO_ERR_NOT_FPT_FILE || status == VEMO_ERR_NOT_LANGUAGE_FILE;
}

// The problems found, each reported at once as "vemo: FILE: problem" and kept for JSON.
class Problems {
  public:
    // Both records are written only here, which keeps the exit status and the JSON list in step.
    void Add(const std::string& file, const std::string& problem) {
        failures_.Add(file, problem);
        list_.push_back({{"file", Latin1ToUtf8(file)}, {"problem", problem}});
    }
    // Marks a file as looked at, not as sound. The number in the summary line comes from this
    // list.
    void AddChecked(const std::string& file, uint32_t kind) {
        checked_.push_back({{"file", Latin1ToUtf8(file)}, {"kind", KindName(kind)}});
    }
    const Json& List() const { return list_; }
    const Json& Checked() const { return checked_; }
    int ExitStatus() const { return failures_.ExitStatus(); }

  private:
    Failures failures_;
    Json list_ = Json::array();
    Json checked_ = Json::array();
};

// Finds every entry with a name again by its name; a lookup that lands on another entry of a
// different name means the name index is out of order or points elsewhere.
void CheckNameIndex(FileInfoHandle file, const Json& entries, const char* label, bool allIndexed,
                    const std::string& path, Problems& problems) {
    // Each entry must carry an index and a type with a name, which may be empty.
    for (const Json& entry : entries) {
        // The entries hold UTF-8 while the lookup takes Latin-1, so the name is converted back
        // first.
        std::string name = Utf8ToLatin1(entry["type"]["name"].get<std::string>());
        if (name.empty()) continue;
        uint16_t found = 0;
        VemoStatus status = VEMO_OK;
        // The label chooses the lookup as well as the wording: one that begins with N goes to
        // VemoGetNVTByName, any other to VemoGetCPTByNameEx.
        if (label[0] == 'N') {
            TypeTreeHandle tree = nullptr;
            status = VemoGetNVTByName(file, name.c_str(), &found, &tree);
            // Only the index found matters here; the tree that comes with it is taken over so that
            // it does not leak.
            Tree owned(tree);
        } else {
            TypeTreeHandle tree = nullptr;
            status = VemoGetCPTByNameEx(file, name.c_str(), &found, &tree, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
            Tree owned(tree);
        }
        unsigned index = entry["index"].get<unsigned>();
        if (status == VEMO_ERR_NOT_FOUND && !allIndexed) continue;  // left out of the index
        if (status != VEMO_OK) {
            problems.Add(
                path, Format("%s %u: not found by its name: ", label, index) + StatusText(status));
        } else if (found != index) {
            // Entries may share a name. If 2 and 5 do and the lookup for 5 gives 2, nothing is
            // reported. If entry 2 has another name, or is not among the entries read, it is a
            // problem.
            bool sameName = false;
            for (const Json& other : entries) {
                sameName = sameName || (other["index"] == found &&
                                        other["type"]["name"] == entry["type"]["name"]);
            }
            if (!sameName) {
                problems.Add(path,
                             Format("%s %u: its name leads to entry %u", label, index, found));
            }
        }
    }
}

void CheckEntries(FileInfoHandle file, uint32_t kind, const std::string& path, Problems& problems) {
    // Handed to the readers so that an entry they cannot read becomes a problem of this file.
    ProblemSink sink = [&](const std::string& what, VemoStatus status) {
        problems.Add(path, what + ": " + StatusText(status));
    };
    // The type entries collected here feed the name checks; for the other kinds only the calls to
    // the sink matter.
    Json out = Json::object();
    if (kind == VEMO_FILE_TYPE) {
        ReadTypeEntries(file, nullptr, nullptr, out, sink);
        uint8_t formatVersion = 0;
        VemoGetFileVersion(file, &formatVersion, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // From format version 4 a name index may leave entries out.
        bool allIndexed = formatVersion < 4;
        // A missing list counts as empty. In a version 3 file a name that is not found is a
        // problem; in version 4 it is passed over, but a name that leads to a wrong entry is
        // reported in both.
        CheckNameIndex(file, out.value("nvts", Json::array()), "NVT", allIndexed, path, problems);
        CheckNameIndex(file, out.value("cpts", Json::array()), "CPT", allIndexed, path, problems);
    } else if (kind == VEMO_FILE_FPT) {
        ReadProfileEntries(file, out, sink);
    } else {
        ReadStringEntries(file, out, sink);
    }
}

// Opens the file as each resource kind in turn. Returns false when it is of none of them.
bool CheckResourceFile(const std::string& path, const std::string& name, Problems& problems) {
    for (uint32_t kind : kResourceKinds) {
        VemoStatus status = VEMO_OK;
        File file = OpenResourceFile(path, kind, false, status);
        // Only a wrong kind leads to another try. Any other failure to open ends the search below,
        // with the file counted as checked.
        if (IsWrongKind(status)) continue;
        problems.AddChecked(name, kind);
        if (!file) {
            // The path is what was opened and the name is what the user sees; for standard input
            // they are the temporary file and "standard input".
            problems.Add(name, FailureText(status, path));
            return true;
        }
        status = VemoCheckHeaderCRC(file.get());
        // A bad CRC does not end the check. The entries are still read, so one run can show
        // several problems of a file.
        if (status != VEMO_OK) problems.Add(name, "header CRC: " + StatusText(status));
        status = VemoCheckDataCRC(file.get());
        if (status != VEMO_OK) problems.Add(name, "data CRC: " + StatusText(status));
        CheckEntries(file.get(), kind, name, problems);
        // True means that the file is of a resource kind, not that it is sound.
        return true;
    }
    return false;
}

void CheckCatalog(const std::string& directory, Problems& problems) {
    std::string path = (fs::path(directory) / "VEMO.CAT").string();
    // Recorded before the opening, so a catalog that cannot be opened still counts as checked.
    problems.AddChecked(path, VEMO_FILE_CATALOG);
    Failures failures;
    // Opened read-only, because otherwise the library could create or refresh the very catalog
    // that is being checked.
    Catalog catalog = OpenCatalog(directory, true, failures);
    if (!catalog) {
        // The detailed reason goes to the local failures, so this entry is what brings the failure
        // into the JSON and the exit status.
        problems.Add(path, "cannot be opened (see above)");
        return;
    }
    VemoStatus status = VemoCheckHeaderCRC(catalog.get());
    if (status != VEMO_OK) problems.Add(path, "header CRC: " + StatusText(status));
    status = VemoCheckDataCRC(catalog.get());
    if (status != VEMO_OK) problems.Add(path, "data CRC: " + StatusText(status));
    CatalogContents contents;
    if (ReadCatalogContents(catalog.get(), path, contents, failures) != VEMO_OK) return;
    if (contents.stale) problems.Add(path, "stale: directories changed since the last refresh");
    for (const CatalogFile& file : contents.files) {
        // Tests only that a listed file can be read; its contents are not checked from here.
        std::string reason = UnreadableReason(file.path, PathUse::kFile);
        if (!reason.empty()) problems.Add(path, "lists " + file.path + ": " + reason);
    }
}

void CheckDirectory(const std::string& directory, Problems& problems) {
    std::error_code error;
    std::vector<std::string> files;
    // Subdirectories are not entered. A link to a regular file counts as a file, since the test
    // follows links.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path().string());
    }
    if (error) {
        problems.Add(directory, error.message());
        return;
    }
    // The iterator gives entries in no defined order, so sorting keeps the output the same from
    // run to run.
    std::sort(files.begin(), files.end());
    bool hasCatalog = false;
    for (const std::string& file : files) {
        std::string name = fs::path(file).filename().string();
        if (name == "VEMO.CAT") {
            // Kept out of the resource checks and left for CheckCatalog. The name must match in
            // exact case.
            hasCatalog = true;
            continue;
        }
        std::string reason = UnreadableReason(file, PathUse::kFile);
        if (!reason.empty()) {
            problems.Add(file, reason);
            continue;
        }
        CheckResourceFile(file, file, problems);  // other files of the directory are not resources
    }
    // A directory without a catalog is not a problem in itself.
    if (hasCatalog) CheckCatalog(directory, problems);
}

void CheckPath(const std::string& argument, Problems& problems) {
    std::error_code error;
    // For a path that does not exist is_directory gives false without throwing, so the path goes
    // on to the file branch, where UnreadableReason supplies the message. "-" means standard input
    // even if a directory has that name.
    if (argument != "-" && fs::is_directory(argument, error)) {
        std::string reason = UnreadableReason(argument, PathUse::kDirectory);
        if (!reason.empty()) {
            problems.Add(argument, reason);
        } else {
            CheckDirectory(argument, problems);
        }
        return;
    }
    // Lives until the function returns, so the temporary copy is there for the checks below.
    InputFile input(argument);
    if (!input.Error().empty()) {
        problems.Add(input.Name(), input.Error());
        return;
    }
    std::string reason = UnreadableReason(input.Path(), PathUse::kFile);
    if (!reason.empty()) {
        problems.Add(input.Name(), reason);
        return;
    }
    // A file that the user named must be a resource file; CheckDirectory ignores the same false
    // result.
    if (!CheckResourceFile(input.Path(), input.Name(), problems)) {
        problems.Add(input.Name(),
                     "not a type, FPT or language file: " + StatusText(VEMO_ERR_FILE_TYPE));
    }
}

int RunCheck(const CheckOptions& options) {
    Problems problems;
    for (const std::string& path : options.paths) CheckPath(path, problems);
    if (options.output.json) {
        Json document = JsonDocument();
        document["checked"] = problems.Checked();
        document["problems"] = problems.List();
        document["sound"] = problems.List().empty();
        PrintJson(document);
    } else if (problems.List().empty()) {
        // Problems were shown as they were found, so only a run without them needs a line.
        // Catalogs count as files: two resource files and a VEMO.CAT give "3 files checked", a
        // single file "1 file checked", and a directory with nothing to check "0 files checked".
        size_t count = problems.Checked().size();
        OutLine(Format("%zu file%s checked, no problems", count, count == 1 ? "" : "s"));
    }
    return problems.ExitStatus();
}

}  // namespace

void AddCheckCommand(CLI::App& app, Action& action) {
    // The callback shares ownership, since the paths are filled in only after this function has
    // returned.
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = AddCommand(
        app, action, "check",
        "Check resource files (or every one in a directory, and its catalog): CRCs, indexes, "
        "every entry; exit status 0 only when all are sound",
        [options] { return RunCheck(*options); });
    command
        ->add_option("FILE", options->paths,
                     "Resource files or directories; - reads standard "
                     "input")
        ->required();
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
