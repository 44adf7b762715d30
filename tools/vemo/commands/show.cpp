// vemo show: what a resource file holds, whole or one entry, of every kind. The text view reads
// the file through the library's public C interface; the JSON view is the file's description,
// which `vemo build` turns back into the same bytes. Both show a binary file only when the
// library opens it, and ask the library whether its CRCs hold: a CRC that fails ends the file's
// view, or with --no-crc is reported as a warning (and in the JSON as "crc_fails") while the file
// is shown anyway. Entries the library cannot decode are shown as such, and the rest goes on.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>

#include "tools/vemo/base/arguments.h"
#include "commands.h"
#include "tools/vemo/description/description.h"
#include "tools/vemo/entries/entries.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/base/path_text.h"
#include "tools/vemo/base/report.h"
#include "tools/vemo/base/resource_kind.h"
#include "tools/vemo/show/show.h"
#include "tools/vemo/show/show_text.h"

namespace vemo {

namespace {

namespace fs = std::filesystem;
using vemo_writer::Bytes;

// The kind a file's first bytes name; text files are format files or language tables.
enum class ShownKind { kCatalog, kLanguage, kType, kFpt, kText, kUnknown };

ShownKind KindOfBytes(const Bytes& bytes) {
    if (bytes.size() >= 4 && (bytes[0] == 'S' || bytes[0] == 'U')) {
        const std::string rest(bytes.begin() + 1, bytes.begin() + 4);
        if (rest == "CAT") return ShownKind::kCatalog;
        if (rest == "RES") return ShownKind::kLanguage;
        if (rest == "TYP") return ShownKind::kType;
        if (rest == "FPT") return ShownKind::kFpt;
    }
    // Text files hold no NUL byte; anything else is no resource file at all.
    return std::find(bytes.begin(), bytes.end(), 0) == bytes.end() ? ShownKind::kText
                                                                   : ShownKind::kUnknown;
}

uint32_t LibraryKind(ShownKind kind) {
    switch (kind) {
        case ShownKind::kCatalog:
            return VEMO_FILE_CATALOG;
        case ShownKind::kLanguage:
            return VEMO_FILE_LANGUAGE;
        case ShownKind::kType:
            return VEMO_FILE_TYPE;
        case ShownKind::kFpt:
            return VEMO_FILE_FPT;
        default:
            return VEMO_FILE_FORMAT;
    }
}

// A CRC the library finds failing in an open file ("header" or "data") and its status.
struct FailedCrc {
    std::string which;
    VemoStatus status;
};

std::vector<FailedCrc> FailedCrcs(FileInfoHandle file) {
    std::vector<FailedCrc> failed;
    VemoStatus status = VemoCheckHeaderCRC(file);
    if (status != VEMO_OK) failed.push_back({"header", status});
    status = VemoCheckDataCRC(file);
    if (status != VEMO_OK) failed.push_back({"data", status});
    return failed;
}

// Whether the file is shown after its CRCs: a failing one ends it, or with --no-crc is a warning.
bool AcceptCrcs(ShowJob& job, const std::vector<FailedCrc>& failed) {
    // A file shorter than its header says fails its CRC for that reason: the failure says so.
    const std::string cutShort = failed.empty() ? "" : CutShortText(job.Path());
    for (const FailedCrc& crc : failed) {
        if (job.Settings().verifyCrc) {
            job.Fail(crc.which + " CRC: " + StatusText(crc.status) +
                     (cutShort.empty() ? "" : " (" + cutShort + ")"));
        } else {
            job.Warn(crc.which + " CRC fails: " + StatusText(crc.status) +
                     " (shown as --no-crc asks)");
        }
    }
    return failed.empty() || !job.Settings().verifyCrc;
}

// What the view of a file does with the file the library opened (null for the text kinds) and
// the CRCs that fail in it.
using View = std::function<void(FileInfoHandle, const std::vector<FailedCrc>&)>;

// The library opens a type, FPT or language file with its CRCs unchecked, then checks them, so
// that --no-crc can still show a file whose CRC fails.
void WithResourceFile(ShowJob& job, uint32_t kind, const View& view) {
    VemoStatus status = VEMO_OK;
    File file = OpenResourceFile(job.Path(), kind, false, status);
    if (!file) {
        job.Fail(FailureText(status, job.Path()));
        return;
    }
    const std::vector<FailedCrc> failed = FailedCrcs(file.get());
    if (!AcceptCrcs(job, failed)) return;
    view(file.get(), failed);
    status = VemoCloseFile(file.release());
    if (status != VEMO_OK) job.Fail("closing", status);
}

std::string DirectoryOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

bool NamedAsCatalog(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "VEMO.CAT";
}

void WithCatalogOf(ShowJob& job, const std::string& directory, const View& view) {
    FileInfoHandle handle = nullptr;
    VemoStatus status = VemoOpenCatalog(directory.c_str(), 1, &handle);
    if (status != VEMO_OK) {
        job.Fail("opening the catalog", status);
        return;
    }
    Catalog catalog(handle);
    view(catalog.get(), {});
    status = CloseCatalog(catalog);
    if (status != VEMO_OK) job.Fail("closing the catalog", status);
}

// A temporary directory, removed with what it holds when the copy goes.
struct CatalogCopy {
    std::string directory;
    ~CatalogCopy() {
        std::error_code ignored;
        if (!directory.empty()) fs::remove_all(directory, ignored);
    }
};

// The library opens a catalog read-only by the directory that holds it (and always checks its
// CRCs); one under any other name is copied as VEMO.CAT into a directory of its own.
void WithCatalog(ShowJob& job, const Bytes& bytes, const View& view) {
    if (NamedAsCatalog(job.Path())) {
        WithCatalogOf(job, DirectoryOf(job.Path()), view);
        return;
    }
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "vemo-catalog-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
        job.Fail("cannot make a temporary directory for the catalog");
        return;
    }
    const CatalogCopy copy{pattern};
    if (!vemo_writer::WriteFileBytes(pattern + "/VEMO.CAT", bytes)) {
        job.Fail("cannot copy the catalog to a temporary directory");
        return;
    }
    WithCatalogOf(job, pattern, view);
}

// Runs the view once the file is accepted: a binary kind when the library opens it (and its CRCs
// hold, unless --no-crc), a text kind always.
void WithAcceptedFile(ShowJob& job, const Bytes& bytes, ShownKind kind, const View& view) {
    if (kind == ShownKind::kCatalog) {
        WithCatalog(job, bytes, view);
    } else if (kind == ShownKind::kText) {
        view(nullptr, {});
    } else {
        WithResourceFile(job, LibraryKind(kind), view);
    }
}

void ShowText(ShowJob& job, FileInfoHandle file, ShownKind kind) {
    OutLine(job.Name());
    if (kind == ShownKind::kCatalog) {
        ShowCatalogFile(job, file);
    } else if (kind == ShownKind::kText) {
        ShowFormatFile(job);
    } else {
        ShowResourceFile(job, file, LibraryKind(kind));
    }
}

// ---- JSON ----

// Where the entry that --nvt and the like choose stands in a description (its list) and the
// field the printed document holds it under.
struct EntryPlace {
    const char* list;
    const char* field;
};

EntryPlace PlaceOf(EntryChoice::Kind kind) {
    switch (kind) {
        case EntryChoice::kNvt:
            return {"nvts", "nvt"};
        case EntryChoice::kCpt:
            return {"cpts", "cpt"};
        case EntryChoice::kEnum:
            return {"enum_sets", "enum_set"};
        case EntryChoice::kProfile:
        case EntryChoice::kKey:
            return {"profiles", "profile"};
        case EntryChoice::kString:
            return {"strings", "string"};
        default:
            return {"", "profile"};
    }
}

// Whether the entry at 1-based `number` is the one chosen: by number, key or name.
bool EntryMatches(const Json& entry, const EntryChoice& choice, size_t number) {
    if (choice.kind == EntryChoice::kKey)
        return entry.is_object() && entry["key"] == *choice.number;
    if (choice.number) return number == *choice.number;
    if (!entry.is_object()) return false;
    const char* field = choice.kind == EntryChoice::kEnum ? "tag" : "name";
    if (!entry.contains(field)) return false;
    const std::string wanted = Latin1ToUtf8(choice.text);
    if (entry[field] == wanted) return true;
    // Type names also as the library shows them, after "SNVT", "UCPT" and the like.
    const bool typeEntry = choice.kind == EntryChoice::kNvt || choice.kind == EntryChoice::kCpt;
    return typeEntry && wanted.size() > 4 && entry[field] == wanted.substr(4);
}

Json ChosenEntry(ShowJob& job, const Json& description) {
    const EntryChoice& choice = job.Settings().entry;
    const EntryPlace place = PlaceOf(choice.kind);
    if (!description.contains(place.list)) {
        job.Fail(std::string("a ") + description["kind"].get<std::string>() + " file has no " +
                 place.list);
        return {};
    }
    const Json& entries = description[place.list];
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!EntryMatches(entries[i], choice, i + 1)) continue;
        Json document = JsonDocument();
        SetPathJson(document, "file", job.Name());
        document["entry"] = i + 1;
        document[place.field] = entries[i];
        return document;
    }
    job.Fail(std::string(place.field) + " " + choice.text + ": " + StatusText(VEMO_ERR_NOT_FOUND));
    return {};
}

// The entries of an open file that the library cannot decode, each listed as {"entry": "NVT 3",
// "status": 16, "message": "..."} and reported as a failure. A form the library does not read
// (VEMO_ERR_UNIMPLEMENTED, a string of two-byte text, say) is listed but no failure: the
// description holds the entry exactly.
Json UndecodedEntries(ShowJob& job, FileInfoHandle file, ShownKind kind) {
    Json undecoded = Json::array();
    const ProblemSink sink = [&](const std::string& what, VemoStatus status) {
        if (status != VEMO_ERR_UNIMPLEMENTED) job.Fail(what, status);
        undecoded.push_back({{"entry", what}, {"status", status}, {"message", StatusText(status)}});
    };
    // Each entry is read and let go at once: only the failures are kept.
    const EntryVisitor discard{[](const char*) {}, [](Json&) {}, false};
    uint32_t locale = 0;
    if (kind == ShownKind::kType) VisitTypeEntries(file, nullptr, nullptr, discard, sink);
    if (kind == ShownKind::kFpt) VisitProfileEntries(file, discard, sink);
    if (kind == ShownKind::kLanguage) VisitStringEntries(file, locale, discard, sink);
    return undecoded;
}

// The description of the file; when it has none, but the library opened it, a document that
// names its kind and why it cannot be described.
std::optional<Json> DescriptionOrReason(ShowJob& job, const Bytes& bytes, FileInfoHandle file,
                                        ShownKind kind, bool crcsHold) {
    try {
        const Description description = DecodeDescription(bytes, job.Path());
        if (crcsHold && BuildDescription(description) != bytes)
            job.Warn("its description does not build it again byte for byte");
        return DescriptionToJson(description, &job.Settings().typeNames);
    } catch (const DescriptionError& error) {
        job.Fail(std::string("cannot be described: ") + error.what());
        if (file == nullptr) return std::nullopt;
        Json json = JsonDocument();
        json["kind"] = KindName(LibraryKind(kind));
        json["undescribed"] = error.what();
        return json;
    }
}

std::optional<Json> DescribeFile(ShowJob& job, const Bytes& bytes, FileInfoHandle file,
                                 ShownKind kind, const std::vector<FailedCrc>& failedCrcs) {
    std::optional<Json> json = DescriptionOrReason(job, bytes, file, kind, failedCrcs.empty());
    if (!json) return std::nullopt;
    if (!failedCrcs.empty()) {
        Json failed = Json::array();
        for (const FailedCrc& crc : failedCrcs) failed.push_back(crc.which);
        (*json)["crc_fails"] = failed;
    }
    if (job.Settings().entry.kind != EntryChoice::kNone) {
        Json entry = ChosenEntry(job, *json);
        if (entry.is_null()) return std::nullopt;
        return entry;
    }
    if (file != nullptr) {
        Json undecoded = UndecodedEntries(job, file, kind);
        if (!undecoded.empty()) (*json)["undecoded"] = undecoded;
    }
    return json;
}

// ---- The command ----

// The file's bytes, or an empty optional when it cannot be read or is no resource file.
std::optional<Bytes> ReadShownFile(ShowJob& job, const InputFile& input) {
    std::string reason =
        input.Error().empty() ? UnreadableReason(input.Path(), PathUse::kFile) : input.Error();
    if (!reason.empty()) {
        job.Fail(reason);
        return std::nullopt;
    }
    return vemo_writer::ReadFileBytes(input.Path());
}

int RunShow(const ShowOptions& options) {
    bool failed = false;
    size_t shown = 0;
    std::vector<Json> documents;
    for (const std::string& path : options.files) {
        InputFile input(path);
        ShowJob job(input.Path(), input.Name(), options);
        NoteSubject(input.Name());
        const std::optional<Bytes> bytes = ReadShownFile(job, input);
        const ShownKind kind = bytes ? KindOfBytes(*bytes) : ShownKind::kUnknown;
        // Text is shown only from a file named as a text kind is (or from standard input): an
        // empty STANDARD.TYP is no format file.
        const bool textNamed = path == "-" || HasTextFileName(path);
        bool accepted = bytes.has_value();
        if (accepted && (kind == ShownKind::kUnknown || (kind == ShownKind::kText && !textNamed))) {
            job.Fail("not a resource file", VEMO_ERR_FILE_TYPE);
            accepted = false;
        }
        if (accepted) {
            WithAcceptedFile(job, *bytes, kind, [&](FileInfoHandle file, const auto& failedCrcs) {
                if (options.output.json) {
                    if (auto document = DescribeFile(job, *bytes, file, kind, failedCrcs))
                        documents.push_back(*document);
                } else {
                    if (shown++ > 0) OutLine("");
                    ShowText(job, file, kind);
                }
            });
        }
        failed = failed || job.Failed();
    }
    if (options.output.json && !documents.empty()) {
        if (options.files.size() == 1) {
            PrintJson(documents.front());
        } else {
            Json all = JsonDocument();
            all["descriptions"] = documents;
            PrintJson(all);
        }
    }
    return failed ? kExitFailure : kExitOk;
}

void ParseEntry(EntryChoice& entry) {
    if (entry.kind == EntryChoice::kNone) return;
    entry.number = ParseNumber(entry.text);
    if (entry.kind == EntryChoice::kKey && !entry.number)
        throw UsageError("--key needs a number: " + entry.text);
    if (entry.kind == EntryChoice::kString && !entry.number)
        throw UsageError("--string needs a number: " + entry.text);
    if (entry.number && *entry.number == 0 && entry.kind != EntryChoice::kKey)
        throw UsageError("entries are numbered from 1: " + entry.text);
}

}  // namespace

void AddShowCommand(CLI::App& app, Action& action) {
    auto options = std::make_shared<ShowOptions>();
    auto choices = std::make_shared<std::array<std::string, 6>>();
    CLI::App* command = AddCommand(
        app, action, "show", "Show a resource file, whole or one entry", [options, choices] {
            const EntryChoice::Kind kinds[6] = {EntryChoice::kNvt,  EntryChoice::kCpt,
                                                EntryChoice::kEnum, EntryChoice::kProfile,
                                                EntryChoice::kKey,  EntryChoice::kString};
            for (size_t i = 0; i < 6; ++i) {
                if (!(*choices)[i].empty())
                    options->entry = {kinds[i], (*choices)[i], std::nullopt};
            }
            ParseEntry(options->entry);
            try {
                options->typeNames = ReadTypeFileNames(options->typeFiles);
            } catch (const DescriptionError& error) {
                ReportError("--types", error.what());
                return kExitFailure;
            }
            return RunShow(*options);
        });
    command
        ->add_option("FILE", options->files,
                     "Resource files (type, FPT, language, catalog, format file, language table); "
                     "- reads standard input")
        ->required();
    CLI::Option* nvt =
        command->add_option("--nvt", (*choices)[0], "Only this NVT (entry number or name)");
    CLI::Option* cpt =
        command->add_option("--cpt", (*choices)[1], "Only this CPT (entry number or name)");
    CLI::Option* enumSet = command->add_option("--enum", (*choices)[2],
                                               "Only this enumeration set (entry number or tag)");
    CLI::Option* profile =
        command->add_option("--profile", (*choices)[3], "Only this profile (entry number or name)");
    CLI::Option* key =
        command->add_option("--key", (*choices)[4], "Only the profile with this key");
    CLI::Option* string =
        command->add_option("--string", (*choices)[5], "Only this string (entry number)");
    std::vector<CLI::Option*> all = {nvt, cpt, enumSet, profile, key, string};
    for (CLI::Option* a : all)
        for (CLI::Option* b : all)
            if (a != b) a->excludes(b);
    command->add_flag("--expand", options->expandArrays,
                      "Walk every element of an array (without it the walk shows one element of "
                      "each array, the last, as NAME[N-1] at its offset)");
    command
        ->add_option("--types", options->typeFiles,
                     "With --json, name the types of profile members by the NVTs and CPTs of "
                     "this type file or its description where one name fits; may be repeated")
        // One file each time it is given, so that it never takes the positional arguments.
        ->allow_extra_args(false);
    command->add_flag(
        "--no-crc", [options](int64_t) { options->verifyCrc = false; },
        "Show a file whose CRC fails (the failure is still reported)");
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
