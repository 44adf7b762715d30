// vemo check: whether resource files are sound: header and data CRCs, every entry readable,
// names found again through the name indexes, format file headers and language tables through
// the library's readers, and for a directory everything in it and below, and its catalog
// (current, made for this folder, every listed directory and file present, every listed file
// sound). One line per problem; exit status 0 only when there is none. Each file is read entry
// by entry, once, so the time is linear in its entries.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "tools/vemo/catalog/catalog_access.h"
#include "commands.h"
#include "tools/vemo/entries/entries.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/check/name_index.h"
#include "tools/vemo/base/path_text.h"
#include "tools/vemo/base/resource_kind.h"
#include "tools/vemo/check/text_file_check.h"
#include "writer/file_writer.h"

namespace vemo {

namespace {

namespace fs = std::filesystem;

struct CheckOptions {
    std::vector<std::string> paths;
    OutputOptions output;
};

constexpr const char* kLanguageTable = "tessel32.inf";

// The problems found, each reported at once as "vemo: FILE: problem" and kept for JSON, and
// the files checked.
class Problems {
  public:
    void Add(const std::string& file, const std::string& problem) {
        failures_.Add(file, problem);
        Json entry = Json::object();
        SetPathJson(entry, "file", file);
        entry["problem"] = problem;
        list_.push_back(entry);
    }
    void AddChecked(const std::string& file, const char* kind) {
        Json entry = Json::object();
        SetPathJson(entry, "file", file);
        entry["kind"] = kind;
        checked_.push_back(entry);
    }
    const Json& List() const { return list_; }
    const Json& Checked() const { return checked_; }
    int ExitStatus() const { return failures_.ExitStatus(); }

  private:
    Failures failures_;
    Json list_ = Json::array();
    Json checked_ = Json::array();
};

// What one run of check shares: its problems, the format scanner, the files already checked
// (a catalog's files are checked once even when the walk meets them too), and the language
// extensions that mark a file as meant to be a resource file.
struct CheckRun {
    Problems problems;
    FormatScanner formats;
    std::set<std::string> checked;
    std::vector<LanguageRow> languages;
};

// The names of the NVTs and CPTs by entry number, as stored, gathered while the entries are read.
struct EntryNames {
    std::vector<std::string> nvts, cpts;
    static void Put(std::vector<std::string>& names, const Json& entry) {
        const size_t index = entry["index"].get<size_t>();
        if (names.size() <= index) names.resize(index + 1);
        names[index] = Utf8ToLatin1(EntryName(entry));
    }
};

// Every entry with a name must be found again by it; a lookup that lands on another entry of a
// different name means the name index is out of order or points elsewhere.
void CheckNameIndex(const NameIndex& index, bool userSet, const std::vector<std::string>& names,
                    const char* label, bool allIndexed, const std::string& path,
                    Problems& problems) {
    for (size_t position = 0; position < index.chain.size(); ++position) {
        if (index.chain[position] == 0) {
            problems.Add(path, Format("%s name index entry %zu: points at no %s", label,
                                      position + 1, label));
        }
    }
    std::vector<bool> indexed(names.size(), allIndexed);
    for (uint32_t entry : index.chain) {
        if (entry < indexed.size()) indexed[entry] = true;
    }
    const std::vector<uint32_t> found = LookupResults(index, userSet, names);
    for (size_t entry = 1; entry < names.size(); ++entry) {
        if (names[entry].empty()) continue;
        if (found[entry] == 0) {
            if (indexed[entry]) {  // not one that the index leaves out
                problems.Add(path, Format("%s %zu: not found by its name", label, entry));
            }
        } else if (found[entry] != entry &&
                   (found[entry] >= names.size() || names[found[entry]] != names[entry])) {
            problems.Add(path,
                         Format("%s %zu: its name leads to entry %u", label, entry, found[entry]));
        }
    }
}

void CheckNameIndexes(const std::string& path, uint8_t formatVersion, const EntryNames& names,
                      const std::string& name, Problems& problems) {
    TypeNameIndexes indexes;
    std::string problem;
    if (!ReadTypeNameIndexes(vemo_writer::ReadFileBytes(path), indexes, problem)) {
        problems.Add(name, "name indexes: " + problem);
        return;
    }
    // From format version 4 a name index may leave entries out; those need not be found.
    const bool allIndexed = formatVersion < 4;
    CheckNameIndex(indexes.nvts, indexes.userSet, names.nvts, "NVT", allIndexed, name, problems);
    CheckNameIndex(indexes.cpts, indexes.userSet, names.cpts, "CPT", allIndexed, name, problems);
}

void CheckEntries(FileInfoHandle file, uint32_t kind, const std::string& path,
                  const std::string& name, Problems& problems) {
    ProblemSink sink = [&](const std::string& what, VemoStatus status) {
        problems.Add(name, what + ": " + StatusText(status));
    };
    std::string list;
    EntryVisitor visitor{[&](const char* listName) { list = listName; }, [](Json&) {}, false};
    if (kind == VEMO_FILE_TYPE) {
        EntryNames names;
        visitor.entry = [&](Json& entry) {
            if (list == "nvts") EntryNames::Put(names.nvts, entry);
            if (list == "cpts") EntryNames::Put(names.cpts, entry);
        };
        VisitTypeEntries(file, nullptr, nullptr, visitor, sink);
        uint8_t formatVersion = 0;
        VemoGetFileVersion(file, &formatVersion, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        CheckNameIndexes(path, formatVersion, names, name, problems);
    } else if (kind == VEMO_FILE_FPT) {
        VisitProfileEntries(file, visitor, sink);
    } else {
        uint32_t locale = 0;
        VisitStringEntries(file, locale, visitor, sink);
    }
}

void CheckBinaryFile(const std::string& path, const std::string& name, uint32_t kind,
                     Problems& problems) {
    // A file cut short is a problem of its own; what the library still opens of it is
    // checked as any file is, so that every CRC failure the library finds is reported.
    const std::string cutShort = CutShortText(path);
    if (!cutShort.empty()) problems.Add(name, cutShort);
    VemoStatus status = VEMO_OK;
    File file = OpenResourceFile(path, kind, false, status);
    if (!file) {
        if (cutShort.empty()) problems.Add(name, FailureText(status, path));
        return;
    }
    status = VemoCheckHeaderCRC(file.get());
    if (status != VEMO_OK) problems.Add(name, "header CRC: " + StatusText(status));
    status = VemoCheckDataCRC(file.get());
    if (status != VEMO_OK) problems.Add(name, "data CRC: " + StatusText(status));
    if (cutShort.empty()) CheckEntries(file.get(), kind, path, name, problems);
}

// Checks a file of any kind. A file of no kind is a problem when `named` says it was meant to
// be one (named on the command line, listed by a catalog, or named like one); else it is
// passed over.
void CheckFile(const std::string& path, const std::string& name, bool named, CheckRun& run) {
    std::string reason = UnreadableReason(path, PathUse::kFile);
    if (!reason.empty()) {
        run.problems.Add(name, reason);
        return;
    }
    if (fs::path(path).filename() == kLanguageTable) {
        run.problems.AddChecked(name, "language_table");
        std::string problem = LanguageTableProblem(path);
        if (!problem.empty()) run.problems.Add(name, problem);
        return;
    }
    const uint32_t kind = ResourceKindOf(path);
    if (kind == 0) {
        if (named || HasResourceName(path, run.languages)) {
            run.problems.Add(name,
                             "not a resource file: it has no resource file's magic, and is "
                             "not named like a format file (*.FMT)");
        }
        return;
    }
    run.problems.AddChecked(name, KindName(kind));
    if (kind == VEMO_FILE_FORMAT) {
        std::string problem = run.formats.Problem(path);
        if (!problem.empty()) run.problems.Add(name, problem);
    } else {
        CheckBinaryFile(path, name, kind, run.problems);
    }
}

void CheckOnce(const std::string& path, bool named, CheckRun& run) {
    if (run.checked.insert(AbsolutePath(path)).second) CheckFile(path, path, named, run);
}

void CheckCatalogLists(const CatalogLocation& location, const CatalogContents& contents,
                       CheckRun& run) {
    const std::string path = CatalogFilePath(location.directory);
    if (contents.stale) run.problems.Add(path, "stale: directories changed since the last refresh");
    for (const std::string& directory : MissingDirectories(contents)) {
        run.problems.Add(path, "lists " + directory + ", which is missing");
    }
    for (const CatalogFile& file : contents.files) {
        std::string reason = UnreadableReason(file.path, PathUse::kFile);
        if (!reason.empty()) run.problems.Add(path, "lists " + file.path + ": " + reason);
    }
}

// Checks the catalog in `directory`; the files it lists go to `listed`.
void CheckCatalog(const std::string& directory, std::vector<std::string>& listed, CheckRun& run) {
    const std::string folder = AbsolutePath(directory);
    const CatalogLocation location{folder, folder};
    const std::string path = CatalogFilePath(directory);
    run.problems.AddChecked(path, "catalog");
    Failures failures;
    Catalog catalog = OpenCatalog(directory, true, failures);
    if (!catalog) {
        run.problems.Add(path, "cannot be opened (see above)");
        return;
    }
    VemoStatus status = VemoCheckHeaderCRC(catalog.get());
    if (status != VEMO_OK) run.problems.Add(path, "header CRC: " + StatusText(status));
    status = VemoCheckDataCRC(catalog.get());
    if (status != VEMO_OK) run.problems.Add(path, "data CRC: " + StatusText(status));
    std::string elsewhere = MadeElsewhereText(catalog.get(), location);
    if (!elsewhere.empty()) run.problems.Add(path, elsewhere);
    CatalogContents contents;
    if (ReadCatalogContents(catalog.get(), path, contents, failures) != VEMO_OK) {
        run.problems.Add(path, "its lists cannot be read (see above)");
        return;
    }
    CheckCatalogLists(location, contents, run);
    for (const CatalogFile& file : contents.files) listed.push_back(file.path);
}

// The directory and every folder below it, hidden ones left out, in name order.
std::vector<std::string> FoldersOf(const std::string& directory, Problems& problems) {
    std::vector<std::string> folders = {directory};
    std::error_code error;
    fs::recursive_directory_iterator walk(directory, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (walk->is_symlink(error) || !walk->is_directory(error)) continue;
        if (walk->path().filename().string().starts_with(".")) {
            walk.disable_recursion_pending();
        } else {
            folders.push_back(walk->path().string());
        }
    }
    if (error) problems.Add(directory, "cannot walk the folder: " + error.message());
    std::sort(folders.begin() + 1, folders.end());
    return folders;
}

std::vector<std::string> FilesOf(const std::string& folder, Problems& problems) {
    std::vector<std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path().string());
    }
    if (error) problems.Add(folder, error.message());
    std::sort(files.begin(), files.end());
    return files;
}

void CheckDirectory(const std::string& directory, CheckRun& run) {
    run.languages = ReadLanguageTable(LanguageTableOf(directory), "");
    std::vector<std::string> listed;
    for (const std::string& folder : FoldersOf(directory, run.problems)) {
        for (const std::string& file : FilesOf(folder, run.problems)) {
            if (fs::path(file).filename() == "VEMO.CAT") {
                CheckCatalog(folder, listed, run);
            } else {
                CheckOnce(file, false, run);
            }
        }
    }
    // Listed files outside the tree; those that are missing were reported with the catalog.
    for (const std::string& file : listed) {
        if (UnreadableReason(file, PathUse::kFile).empty()) CheckOnce(file, true, run);
    }
}

void CheckPath(const std::string& argument, CheckRun& run) {
    std::error_code error;
    if (argument != "-" && fs::is_directory(argument, error)) {
        std::string reason = UnreadableReason(argument, PathUse::kDirectory);
        if (!reason.empty()) {
            run.problems.Add(argument, reason);
        } else {
            CheckDirectory(argument, run);
        }
        return;
    }
    InputFile input(argument);
    if (!input.Error().empty()) {
        run.problems.Add(input.Name(), input.Error());
        return;
    }
    if (argument == "-") {
        CheckFile(input.Path(), input.Name(), true, run);
    } else if (run.checked.insert(AbsolutePath(argument)).second) {
        CheckFile(input.Path(), input.Name(), true, run);
    }
}

int RunCheck(const CheckOptions& options) {
    CheckRun run;
    for (const std::string& path : options.paths) CheckPath(path, run);
    const Problems& problems = run.problems;
    if (options.output.json) {
        Json document = JsonDocument();
        document["checked"] = problems.Checked();
        document["problems"] = problems.List();
        document["sound"] = problems.List().empty();
        PrintJson(document);
    } else if (problems.List().empty()) {
        size_t count = problems.Checked().size();
        OutLine(Format("%zu file%s checked, no problems", count, count == 1 ? "" : "s"));
    }
    return problems.ExitStatus();
}

}  // namespace

void AddCheckCommand(CLI::App& app, Action& action) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = AddCommand(
        app, action, "check",
        "Check resource files, or everything in a directory and below and its catalog: CRCs, "
        "indexes, every entry, format file headers, language tables; exit status 0 only when "
        "all are sound",
        [options] { return RunCheck(*options); });
    command
        ->add_option("FILE", options->paths,
                     "Resource files or directories; - reads standard "
                     "input")
        ->required();
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
