// vemo show: what a resource file holds, whole or one entry, of every kind. The text view reads
// the file through the library's public C interface; the JSON view is the file's description,
// which `vemo build` turns back into the same bytes. Both first check the file's CRCs: a CRC
// that fails ends the file's view, or with --no-crc is reported as a warning (and in the JSON
// as "crcFails") while the file is shown anyway.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "arguments.h"
#include "commands.h"
#include "description.h"
#include "exit_status.h"
#include "path_text.h"
#include "report.h"
#include "resource_kind.h"
#include "show.h"
#include "show_text.h"

namespace vemo {

namespace {

namespace fs = std::filesystem;
using vemo_writer::Bytes;

// The kind a file's first bytes name; text files are format files or language tables.
enum class ShownKind { kCatalog, kLanguage, kType, kFpt, kText, kUnknown };

// Looks for a mark of four bytes, "S" or "U" and then three letters, so "SCAT" and "UCAT" are both
// catalogs. Bytes without a known mark count as text unless they hold a NUL, which means that an
// empty file is taken as text too.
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

// Text falls to the default and is a format file to the library. RunShow turns unknown files away
// before they get here.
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

// Reads up to 4 bytes, the first one highest: 0x01 0x02 gives 258. The caller must have made sure
// that `at + width` lies within the bytes, as nothing is checked here.
uint32_t BigEndian(const Bytes& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
    return value;
}

// The CRCs that fail ("header", "data"), checked with the library's CRC over the regions the
// header names. A header too short to name them fails both.
std::vector<std::string> FailedCrcs(const Bytes& bytes, uint32_t kind) {
    // The larger layout has its CRC field at 792, followed by the data start at 794 and the data
    // length at 798, so its last byte is 801. From 802 bytes on, all the reads at fixed places
    // below are in range for both layouts.
    if (bytes.size() < 802) return {"header", "data"};
    const uint8_t version = bytes[786];
    // Type files change to the larger layout at version 3, the other kinds at version 2. In it the
    // header length takes 4 bytes instead of 2, which moves the CRC field and all that follows by
    // 2.
    const bool large = kind == VEMO_FILE_TYPE ? version >= 3 : version >= 2;
    const size_t crcField = large ? 792 : 790;
    const uint64_t headerLength = large ? BigEndian(bytes, 788, 4) : BigEndian(bytes, 788, 2);
    // Start and length are kept in 64 bits, so that their sum further down cannot wrap and slip
    // past the comparison with the file size.
    const uint64_t dataStart = BigEndian(bytes, crcField + 2, 4);
    const uint64_t dataLength = BigEndian(bytes, crcField + 6, 4);
    std::vector<std::string> failed;
    // A header that ends before its own CRC field does, or after the file, cannot be checked: the
    // second range copied below would run backwards or past the end.
    if (headerLength < crcField + 2 || headerLength > bytes.size()) {
        failed.push_back("header");
    } else {
        // The header CRC covers the header without the two bytes that store it. With the field at
        // 790 and a header length of 900, that is 790 bytes before it and 108 after it, 898 in
        // all.
        Bytes covered(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(crcField));
        covered.insert(covered.end(), bytes.begin() + static_cast<ptrdiff_t>(crcField + 2),
                       bytes.begin() + static_cast<ptrdiff_t>(headerLength));
        if (VemoCheckCRC(covered.data(), static_cast<uint32_t>(covered.size()),
                         BigEndian(bytes, crcField, 2)) != VEMO_OK)
            failed.push_back("header");
    }
    // The data begins with its own 2-byte CRC, and the rest is what it covers. The order of the
    // tests matters: a length below 2 would wrap in the subtraction, and a region past the end
    // must be ruled out before its bytes are read.
    if (dataLength < 2 || dataStart + dataLength > bytes.size() ||
        VemoCheckCRC(bytes.data() + dataStart + 2, static_cast<uint32_t>(dataLength - 2),
                     BigEndian(bytes, dataStart, 2)) != VEMO_OK)
        failed.push_back("data");
    return failed;
}

// Checks the CRCs; false when the file is not to be shown.
bool CheckCrcs(ShowJob& job, const Bytes& bytes, ShownKind kind, std::vector<std::string>& failed) {
    // Text files carry no CRC fields, so `failed` stays empty for them.
    if (kind == ShownKind::kText) return true;
    failed = FailedCrcs(bytes, LibraryKind(kind));
    // Both regions are reported when both fail. `failed` also goes back to the caller, since
    // DescribeFile needs it for the JSON.
    for (const std::string& which : failed) {
        if (job.Settings().verifyCrc) {
            job.Fail(which + " CRC", VEMO_ERR_CRC);
        } else {
            job.Warn(which + " CRC fails: " + StatusText(VEMO_ERR_CRC) +
                     " (shown as --no-crc asks)");
        }
    }
    return failed.empty() || !job.Settings().verifyCrc;
}

std::string DirectoryOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    // A bare file name has an empty parent path, and the catalog is opened by directory, so
    // "VEMO.CAT" gives ".".
    return parent.empty() ? "." : parent;
}

bool NamedAsCatalog(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    // Case does not matter, so "vemo.cat" counts as well. The cast to unsigned char is needed
    // because toupper is undefined for negative values other than EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "VEMO.CAT";
}

// A catalog under any other name is copied as VEMO.CAT into a directory of its own, since the
// library opens a catalog by the directory that holds it.
void ShowCatalog(ShowJob& job, const Bytes& bytes) {
    if (NamedAsCatalog(job.Path())) {
        ShowCatalogFile(job, DirectoryOf(job.Path()));
        return;
    }
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "vemo-catalog-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `pattern` is the name of the new directory from
    // here on. The error is tested first, so that nothing is created when no temporary directory
    // is known.
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
        job.Fail("cannot make a temporary directory for the catalog");
        return;
    }
    if (!vemo_writer::WriteFileBytes(pattern + "/VEMO.CAT", bytes)) {
        job.Fail("cannot copy the catalog to a temporary directory");
    } else {
        ShowCatalogFile(job, pattern);
    }
    // Reached whether or not the copy could be written. The overload with an error code does not
    // report a failed removal, which leaves the job's result as it was.
    fs::remove_all(pattern, error);
}

// The file's name goes out before its content, as a heading. The default case serves type,
// language and FPT files.
void ShowText(ShowJob& job, const Bytes& bytes, ShownKind kind) {
    OutLine(job.Name());
    switch (kind) {
        case ShownKind::kCatalog:
            ShowCatalog(job, bytes);
            break;
        case ShownKind::kText:
            ShowFormatFile(job);
            break;
        default:
            ShowResourceFile(job, LibraryKind(kind));
            break;
    }
}

// ---- JSON ----

// Where the entry that --nvt and the like choose stands in a description (its list) and the
// field the printed document holds it under.
struct EntryPlace {
    const char* list;
    const char* field;
};

// A profile chosen by number or name and one chosen by key are in the same list; EntryMatches
// makes the difference between them. DescribeFile returns before this is called when no entry was
// chosen.
EntryPlace PlaceOf(EntryChoice::Kind kind) {
    switch (kind) {
        case EntryChoice::kNvt:
            return {"nvts", "nvt"};
        case EntryChoice::kCpt:
            return {"cpts", "cpt"};
        case EntryChoice::kEnum:
            return {"enumSets", "enumSet"};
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
    // ParseEntry has refused a --key without a number, so the number can be read here without a
    // test.
    if (choice.kind == EntryChoice::kKey)
        return entry.is_object() && entry["key"] == *choice.number;
    // A text that parsed as a number is compared as an entry number and never as a name. This
    // comes before the object test, so entries that are not objects can still be chosen by number.
    if (choice.number) return number == *choice.number;
    if (!entry.is_object()) return false;
    const char* field = choice.kind == EntryChoice::kEnum ? "tag" : "name";
    if (!entry.contains(field)) return false;
    // The description holds its names converted from Latin-1, so the wanted text goes through the
    // same conversion. Without it, a name with a byte above 0x7F would not match.
    const std::string wanted = Latin1ToUtf8(choice.text);
    if (entry[field] == wanted) return true;
    // Type names also as the library shows them, after "SNVT", "UCPT" and the like.
    const bool typeEntry = choice.kind == EntryChoice::kNvt || choice.kind == EntryChoice::kCpt;
    // The first four characters are dropped, so "SNVT_temp" is compared as "_temp". The size test
    // keeps a text of four characters or fewer from being compared as an empty name.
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

// Gives the document to print, or nothing when the job has already been told why there is none.
std::optional<Json> DescribeFile(ShowJob& job, const Bytes& bytes,
                                 const std::vector<std::string>& failedCrcs) {
    Description description;
    try {
        description = DecodeDescription(bytes, job.Path());
    } catch (const DescriptionError& error) {
        job.Fail(std::string("cannot be described: ") + error.what());
        return std::nullopt;
    }
    // Builds the file again from the description and compares the bytes, to show whether `vemo
    // build` would give the same file. A difference is not reported for a file with failed CRCs,
    // which has its own warning by then.
    if (BuildDescription(description) != bytes && failedCrcs.empty())
        job.Warn("its description does not build it again byte for byte");
    Json json = DescriptionToJson(description);
    if (!failedCrcs.empty()) json["crcFails"] = failedCrcs;
    if (job.Settings().entry.kind == EntryChoice::kNone) return json;
    Json entry = ChosenEntry(job, json);
    if (entry.is_null()) return std::nullopt;
    return entry;
}

// ---- The command ----

int RunShow(const ShowOptions& options) {
    bool failed = false;
    std::vector<Json> documents;
    for (size_t i = 0; i < options.files.size(); ++i) {
        InputFile input(options.files[i]);
        ShowJob job(input.Path(), input.Name(), options);
        std::string reason =
            input.Error().empty() ? UnreadableReason(input.Path(), PathUse::kFile) : input.Error();
        Bytes bytes;
        if (reason.empty()) {
            bytes = vemo_writer::ReadFileBytes(input.Path());
        }
        if (!reason.empty()) {
            job.Fail(reason);
            failed = true;
            continue;
        }
        const ShownKind kind = KindOfBytes(bytes);
        // Text is shown only from a file named as a text kind is (or from standard input): an
        // empty STANDARD.TYP is no format file.
        const bool textNamed = options.files[i] == "-" || HasTextFileName(options.files[i]);
        if (kind == ShownKind::kUnknown || (kind == ShownKind::kText && !textNamed)) {
            job.Fail("not a resource file", VEMO_ERR_FILE_TYPE);
            failed = true;
            continue;
        }
        if (const std::string cutShort = CutShortText(input.Path()); !cutShort.empty()) {
            job.Fail(cutShort);
            failed = true;
            continue;
        }
        std::vector<std::string> failedCrcs;
        if (CheckCrcs(job, bytes, kind, failedCrcs)) {
            if (options.output.json) {
                if (auto document = DescribeFile(job, bytes, failedCrcs))
                    documents.push_back(*document);
            } else {
                if (i > 0) OutLine("");
                ShowText(job, bytes, kind);
            }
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

// Runs before any file is opened, so a bad choice ends the command as a usage error without
// output.
void ParseEntry(EntryChoice& entry) {
    if (entry.kind == EntryChoice::kNone) return;
    entry.number = ParseNumber(entry.text);
    if (entry.kind == EntryChoice::kKey && !entry.number)
        throw UsageError("--key needs a number: " + entry.text);
    if (entry.kind == EntryChoice::kString && !entry.number)
        throw UsageError("--string needs a number: " + entry.text);
    // Entry number 0 is refused, but a key is a stored value and not a position, so --key 0 is let
    // through.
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
    command->add_flag(
        "--no-crc", [options](int64_t) { options->verifyCrc = false; },
        "Show a file whose CRC fails (the failure is still reported)");
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
