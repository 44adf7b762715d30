// vemo diff A B: what changed between two resource files, or between the files of two
// directories matched by their paths below them, by description path. Exit status as diff's:
// 0 when all are the same, 1 when something differs, 2 when a file cannot be read or described.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "commands.h"
#include "tools/vemo/description/description.h"
#include "tools/vemo/description/description_diff.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/base/output.h"
#include "tools/vemo/base/report.h"

namespace vemo {

namespace {

namespace fs = std::filesystem;

// Compares two files, or two directory trees name by name, through their JSON descriptions.
// DiffRun::Run checks that both sides are of the same sort, fills results_ through Files or
// Directories, prints what was found and then works out the exit status. Trouble with one file is
// reported at once and remembered in trouble_, so the remaining pairs are still compared. Changes
// are printed after the comparing is done, in the order of results_.
constexpr int kExitDiffer = 1;
constexpr int kExitTrouble = 2;

struct DiffOptions {
    std::string from;
    std::string to;
    OutputOptions output;
};

// The changes of one pair of files; `name` is what the lines start with ("" for two files).
struct FileChanges {
    std::string name;
    std::vector<DescriptionChange> changes;
};

class DiffRun {
  public:
    explicit DiffRun(const DiffOptions& options) : options_(options) {}

    int Run() {
        // A path that does not exist counts as not being a directory. Two missing paths therefore
        // go on to Files, where Describe reports them.
        const bool fromDirectory = fs::is_directory(options_.from);
        const bool toDirectory = fs::is_directory(options_.to);
        if (fromDirectory != toDirectory) {
            // Names the side that is not a directory.
            ReportError(fromDirectory ? options_.to : options_.from,
                        "compare a directory with a directory and a file with a file");
            return kExitTrouble;
        }
        if (fromDirectory) {
            Directories();
        } else {
            Files(options_.from, options_.to, "");
        }
        Print();
        // Trouble outranks a difference: if one pair differs and another cannot be read, the
        // change is printed but the status is 2.
        if (trouble_) return kExitTrouble;
        // Compared pairs without differences are in results_ too, so the change lists have to be
        // looked at; a non-empty results_ proves nothing.
        return std::any_of(results_.begin(), results_.end(),
                           [](const FileChanges& f) { return !f.changes.empty(); })
                   ? kExitDiffer
                   : kExitOk;
    }

  private:
    // The description of a file as JSON, or nothing (reported) when it has none.
    std::optional<Json> Describe(const std::string& path) {
        // Tested before decoding, since the handler below deals with DescriptionError alone.
        const std::string reason = UnreadableReason(path, PathUse::kFile);
        if (!reason.empty()) {
            ReportError(path, reason);
            return std::nullopt;
        }
        try {
            return DescriptionToJson(DecodeDescription(vemo_writer::ReadFileBytes(path), path));
        } catch (const DescriptionError& error) {
            ReportError(path, std::string("cannot be described: ") + error.what());
            return std::nullopt;
        }
    }

    void Files(const std::string& from, const std::string& to, const std::string& name) {
        // Both sides are described before either is tested, so two bad files are both reported in
        // one run.
        const std::optional<Json> a = Describe(from);
        const std::optional<Json> b = Describe(to);
        if (!a || !b) {
            trouble_ = true;
            return;
        }
        results_.push_back({name, DiffDescriptions(*a, *b)});
    }

    // The regular files below a directory, by their paths relative to it.
    std::set<std::string> FilesBelow(const std::string& directory) {
        std::set<std::string> names;
        std::error_code error;
        // The error_code forms report a failed open or step through error instead of throwing.
        // Directory links are not followed by default, but a link to a regular file is listed.
        fs::recursive_directory_iterator it(directory, error), end;
        for (; !error && it != end; it.increment(error))
            if (it->is_regular_file()) names.insert(fs::relative(it->path(), directory).string());
        // The walk ends at its first error. The names found until then are still returned and
        // compared, and trouble_ makes the final status 2.
        if (error) {
            ReportError(directory, error.message());
            trouble_ = true;
        }
        return names;
    }

    void Directories() {
        const std::set<std::string> from = FilesBelow(options_.from);
        const std::set<std::string> to = FilesBelow(options_.to);
        // The union of both sides, kept sorted so that the output order does not depend on the
        // file system. With {a, b} and {b, c}, a is removed, b is compared and c is added.
        std::set<std::string> all = from;
        all.insert(to.begin(), to.end());
        for (const std::string& name : all) {
            const bool inFrom = from.count(name) != 0, inTo = to.count(name) != 0;
            if (inFrom && inTo) {
                Files(options_.from + "/" + name, options_.to + "/" + name, name);
                continue;
            }
            // The path and both values stay empty, which is the mark WholeFile looks for. The file
            // itself is not opened or described.
            DescriptionChange change;
            change.kind =
                inFrom ? DescriptionChange::Kind::kRemoved : DescriptionChange::Kind::kAdded;
            results_.push_back({name, {change}});
        }
    }

    // A file only on one side is a change of its own, with no path and no values.
    static bool WholeFile(const DescriptionChange& change) {
        return change.path.empty() && change.from.is_null() && change.to.is_null();
    }

    static std::string LineOf(const FileChanges& file, const DescriptionChange& change) {
        // An empty name means that two files were given directly, so no prefix is needed to tell
        // them apart.
        if (file.name.empty()) return ChangeText(change);
        if (WholeFile(change)) return file.name + ": " + ChangeKindName(change.kind);
        return file.name + ": " + ChangeText(change);
    }

    static Json JsonOf(const FileChanges& file, const DescriptionChange& change) {
        Json entry;
        if (!file.name.empty()) entry["file"] = file.name;
        entry["path"] = change.path;
        entry["change"] = ChangeKindName(change.kind);
        // A whole file has no values to show, so "from" and "to" are left out.
        if (WholeFile(change)) return entry;
        // An added value has no old side and a removed one no new side; other kinds carry both.
        if (change.kind != DescriptionChange::Kind::kAdded) entry["from"] = change.from;
        if (change.kind != DescriptionChange::Kind::kRemoved) entry["to"] = change.to;
        return entry;
    }

    void Print() const {
        Json document = JsonDocument();
        document["changes"] = Json::array();
        for (const FileChanges& file : results_) {
            for (const DescriptionChange& change : file.changes) {
                if (options_.output.json) {
                    document["changes"].push_back(JsonOf(file, change));
                } else {
                    OutLine(LineOf(file, change));
                }
            }
        }
        // Under --json a document is printed even when nothing changed, with an empty "changes"
        // array. Text mode then prints nothing.
        if (options_.output.json) PrintJson(document);
    }

    const DiffOptions& options_;
    std::vector<FileChanges> results_;
    // Set by Files and FilesBelow and never cleared during a run.
    bool trouble_ = false;
};

}  // namespace

void AddDiffCommand(CLI::App& app, Action& action) {
    // Shared with the callback because DiffRun keeps a reference to the options, which must still
    // exist when the command runs.
    auto options = std::make_shared<DiffOptions>();
    CLI::App* command =
        AddCommand(app, action, "diff",
                   "What changed between two resource files, or the files of two directories, by "
                   "description path (exit 0 same, 1 different, 2 trouble)",
                   [options] {
                       const int status = DiffRun(*options).Run();
                       return status;
                   });
    command->add_option("A", options->from, "The old file or directory")->required();
    command->add_option("B", options->to, "The new file or directory")->required();
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
