// vemo device: everything about one device in one command: every file that applies to it, the
// types of its type files with references resolved, its profiles with their members, and its
// strings in the chosen language through the string service. Entries are printed as they are
// read, so that a large file is never held whole.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tools/vemo/catalog/catalog_access.h"
#include "commands.h"
#include "tools/vemo/entries/entries.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/json/json_stream.h"
#include "tools/vemo/base/path_text.h"
#include "tools/vemo/entries/profiles.h"
#include "tools/vemo/entries/type_tree.h"
#include "tools/vemo/entries/value_codec.h"

namespace vemo {

namespace {

// Reports what a catalog holds for a single device, as text or as one JSON document. RunDevice
// opens the catalog, picks the files that apply to the program ID and drives a DeviceOutput:
// header first, then the type files, the FPT files and last the strings. Entries reach the output
// through the callbacks that Visitor hands to the entry readers. The order of calls matters
// because JSON is written as it goes and cannot be reopened. Problems with single files or strings
// are collected in a shared Failures, which sets the exit status at the end while the rest is
// still printed.
struct DeviceOptions {
    DeviceArguments device;
    std::string language;
    OutputOptions output;
};

// A CPT's value arrays, decoded by its type (as stored, in hex, under --raw or where they do
// not decode).
void PrintCptValuesText(const Json& entry, const OutputOptions& output) {
    // Both arrays are indexed alike: decoded_values[i] belongs to values[i]. An entry without
    // them, such as one of a list that has no values, gives empty arrays and prints nothing.
    const Json& values = entry.value("values", Json::array());
    const Json& decoded = entry.value("decoded_values", Json::array());
    for (size_t i = 0; i < values.size(); ++i) {
        // A null slot is skipped but still counted, so the printed numbers keep their positions:
        // with [null, "0E10"] the one line printed is for value 2.
        if (values[i].is_null()) continue;
        const bool plain = !output.raw && i < decoded.size() && !decoded[i].is_null();
        OutLine(Format("    value %zu: ", i + 1) +
                (plain ? PlainValueText(decoded[i]) : values[i].get<std::string>()));
    }
}

// The report as it is written: text lines, or one JSON document written piece by piece.
class DeviceOutput {
  public:
    // Whether json_ is engaged is the mode switch that the methods below test. The options are
    // kept by reference and must outlive this object.
    explicit DeviceOutput(const OutputOptions& output) : output_(output) {
        if (output.json) json_.emplace();
    }

    void Header(const ProgramId& id, uint32_t locale, const std::vector<CatalogFile>& files) {
        if (json_) {
            json_->Field("program_id", ProgramIdText(id));
            json_->Field("locale", locale);
            json_->BeginArray("files");
            for (const CatalogFile& file : files) json_->Element(CatalogFileJson(file));
            // Closes the "files" array but leaves the outermost object open, so that the sections
            // and the strings can follow as further fields.
            json_->End();
            return;
        }
        OutLine("device " + ProgramIdText(id));
        OutLine("files:");
        for (const CatalogFile& file : files) OutLine("  " + CatalogFileLine(file));
    }

    // "type_files" or "fpt_files", then each file with its lists.
    void BeginSection(const char* section) {
        if (json_) json_->BeginArray(section);
    }
    void EndSection() {
        if (json_) json_->End();
    }
    void BeginFile(const CatalogFile& file) {
        if (!json_) {
            OutLine((file.kind == VEMO_FILE_TYPE ? "types in " : "profiles in ") + file.path + ":");
            return;
        }
        json_->BeginObject();
        // SetPathJson writes into a Json object, not into a stream, so the path is set in a
        // temporary object and whatever keys it holds are passed on one by one.
        Json fields = Json::object();
        SetPathJson(fields, "path", file.path);
        for (const auto& [key, value] : fields.items()) json_->Field(key, value);
        json_->Field("scope", file.scope);
    }
    // Closes the last list, if the file had one, and then the object opened by BeginFile. Clearing
    // the flag keeps the next file from closing a list that it never opened.
    void EndFile() {
        if (!json_) return;
        if (listOpen_) json_->End();
        listOpen_ = false;
        json_->End();
    }

    // The callbacks capture this object by pointer, so they must not be used after it is gone. The
    // reader has to announce a list before passing its entries, since Entry depends on what
    // BeginList stored.
    EntryVisitor Visitor() {
        return {[this](const char* list) { BeginList(list); },
                [this](Json& entry) { Entry(entry); }};
    }

    void Strings(uint32_t locale, const Json& strings) {
        if (json_) {
            json_->Field("strings", strings);
            // Strings has to be the last call: once the stream is dropped, json_ is empty and the
            // other methods would take their text branch.
            json_.reset();
            return;
        }
        OutLine("strings in " + LocaleText(locale) + ":");
        for (const Json& entry : strings) {
            OutLine(Format("  scope %u  %4u  ", entry["scope"].get<unsigned>(),
                           entry["index"].get<unsigned>()) +
                    ShownJsonText(entry["text"].get<std::string>(), output_));
        }
    }

  private:
    void BeginList(const char* list) {
        // Remembered in text mode too, where Entry picks the layout by the list's name.
        list_ = list;
        if (!json_) return;
        // Lists of a file stand side by side, so a new one ends the one before it. There is no
        // separate call for the end of a list.
        if (listOpen_) json_->End();
        json_->BeginArray(list);
        listOpen_ = true;
    }

    // JSON takes the entry as it was read. Text chooses a layout by the current list, and a name
    // that is not handled explicitly is laid out as a CPT.
    void Entry(const Json& entry) {
        if (json_) {
            json_->Element(entry);
        } else if (list_ == "profiles") {
            PrintProfileText(entry, 2, output_);
        } else if (list_ == "enum_sets") {
            OutLine(Format("  enumeration set %u %s:", entry["index"].get<unsigned>(),
                           ShownJsonText(entry["tag"].get<std::string>(), output_).c_str()));
            for (const Json& member : entry["members"]) {
                OutLine(Format("    %u %s", member["value"].get<unsigned>(),
                               ShownJsonText(member["name"].get<std::string>(), output_).c_str()));
            }
        } else {
            // For example, entry 39 of "nvts" gives "  NVT 39:", and "  NVT 39 (obsolete):" when
            // it is marked so.
            OutLine(Format("  %s %u%s:", list_ == "nvts" ? "NVT" : "CPT",
                           entry["index"].get<unsigned>(),
                           entry["obsolete"].get<bool>() ? " (obsolete)" : ""));
            PrintTreeText(entry["type"], 4, output_);
            PrintCptValuesText(entry, output_);
        }
    }

    const OutputOptions& output_;
    std::optional<JsonStream> json_;
    std::string list_;
    // Set in JSON mode alone, where an open array has to be closed.
    bool listOpen_ = false;
};

// The path is copied into the callback, but failures is held by reference and must outlive it.
ProblemSink ProblemsOf(const std::string& path, Failures& failures) {
    return [&failures, path](const std::string& what, VemoStatus status) {
        failures.Add(path, what + ": " + StatusText(status));
    };
}

// The type or FPT files among `files`, each with its entries.
void WriteFileEntries(FileInfoHandle catalog, const ProgramId& id, uint32_t kind,
                      const std::vector<CatalogFile>& files, DeviceOutput& out,
                      Failures& failures) {
    // The section is opened even when no file is of this kind, so the JSON then has an empty array
    // instead of a missing field.
    out.BeginSection(kind == VEMO_FILE_TYPE ? "type_files" : "fpt_files");
    for (const CatalogFile& entry : files) {
        if (entry.kind != kind) continue;
        VemoStatus status = VEMO_OK;
        File file = OpenResourceFile(entry.path, entry.kind, true, status);
        if (!file) {
            // A file that does not open is skipped before BeginFile, so no object is left half
            // written for it.
            failures.Add(entry.path, FailureText(status, entry.path));
            continue;
        }
        out.BeginFile(entry);
        // Type entries need the catalog and the program ID to resolve their references to other
        // types, while profiles are read from the file alone.
        if (kind == VEMO_FILE_TYPE) {
            VisitTypeEntries(file.get(), catalog, id.data(), out.Visitor(),
                             ProblemsOf(entry.path, failures));
        } else {
            VisitProfileEntries(file.get(), out.Visitor(), ProblemsOf(entry.path, failures));
        }
        out.EndFile();
    }
    out.EndSection();
}

// The highest string index of the language files that apply, by scope.
std::map<uint32_t, uint32_t> StringCounts(const std::vector<CatalogFile>& files,
                                          Failures& failures) {
    std::map<uint32_t, uint32_t> counts;
    for (const CatalogFile& entry : files) {
        if (entry.kind != VEMO_FILE_LANGUAGE) continue;
        VemoStatus status = VEMO_OK;
        File file = OpenResourceFile(entry.path, entry.kind, true, status);
        uint32_t locale = 0, count = 0;
        if (file) status = VemoGetLangFileInfo(file.get(), &locale, &count);
        // One test covers both steps: if the file did not open, status still holds the error from
        // opening it.
        if (status != VEMO_OK) {
            failures.Add(entry.path, FailureText(status, entry.path));
            continue;
        }
        // Files of every locale among those that apply are counted, not just the chosen one. Two
        // files of scope 0 with 120 and 80 strings give 120. A scope whose files all fail gets no
        // entry.
        counts[entry.scope] = std::max(counts[entry.scope], count);
    }
    return counts;
}

// The strings of the device in `locale`, through the string service of the catalog directory.
Json ReadStrings(const std::string& directory, const ProgramId& id, uint32_t locale,
                 const std::vector<CatalogFile>& files, Failures& failures) {
    Json strings = Json::array();
    std::map<uint32_t, uint32_t> counts = StringCounts(files, failures);
    // Without a readable language file there is nothing to ask for, so the string service is not
    // started.
    if (counts.empty()) return strings;
    StringServiceHandle handle = nullptr;
    VemoStatus status = VemoStartStringService(locale, directory.c_str(), &handle);
    if (status != VEMO_OK) {
        failures.Add(directory, "string service: " + StatusText(status));
        return strings;
    }
    StringService service(handle);
    for (const auto& [setScope, count] : counts) {
        uint32_t scope = setScope;  // a lambda cannot capture a structured binding in C++20
        // String indexes start at 1 and the count is itself a valid index, hence the inclusive
        // bound.
        for (uint32_t index = 1; index <= count; ++index) {
            std::string text;
            status = ReadText(text, [&](char* buffer, uint16_t* length) {
                return VemoStringServiceRequest(handle, id.data(), scope, index, buffer, length);
            });
            if (status == VEMO_OK) {
                // The service's text is converted from Latin-1 because JSON strings must be UTF-8.
                // An index that is not found adds nothing, so a count of 5 with a gap at 3 gives
                // four elements, and readers must go by "index", not by position.
                strings.push_back(
                    {{"scope", scope}, {"index", index}, {"text", Latin1ToUtf8(text)}});
            } else if (status != VEMO_ERR_NOT_FOUND) {  // not found: an empty entry
                failures.Add(directory,
                             Format("string %u of scope %u: ", index, scope) + StatusText(status));
            }
        }
    }
    return strings;
}

int RunDevice(const DeviceOptions& options) {
    Failures failures;
    CatalogLocation location;
    Catalog catalog = OpenSearchCatalog(options.device.directory, location, failures);
    if (!catalog) return failures.ExitStatus();
    ProgramId id = options.device.ProgramIdValue();
    uint32_t locale = VEMO_LOCALE_DEFAULT;
    if (!options.language.empty()) {
        locale =
            ResolveLocale(options.language, LanguageTableOf(location.folder), location.directory);
    }
    CatalogContents contents;
    if (ReadCatalogContents(catalog.get(), location.directory, contents, failures) != VEMO_OK) {
        return failures.ExitStatus();
    }
    std::vector<CatalogFile> files = FilesForDevice(contents, id);
    // Checked before the output is created, so a device without files yields a failure and no
    // partial document.
    if (files.empty()) {
        failures.Add(options.device.directory, "no file applies to " + ProgramIdText(id));
        return failures.ExitStatus();
    }
    DeviceOutput out(options.output);
    out.Header(id, locale, files);
    WriteFileEntries(catalog.get(), id, VEMO_FILE_TYPE, files, out, failures);
    WriteFileEntries(catalog.get(), id, VEMO_FILE_FPT, files, out, failures);
    // The strings are read in full before Strings writes them. A failure to read some of them
    // still leaves the others in the report and shows in the exit status.
    out.Strings(locale, ReadStrings(location.directory, id, locale, files, failures));
    return failures.ExitStatus();
}

}  // namespace

void AddDeviceCommand(CLI::App& app, Action& action) {
    // The callback holds a share of the options, so the struct that the parser fills still exists
    // when the command runs, after this function has returned.
    auto options = std::make_shared<DeviceOptions>();
    CLI::App* command = AddCommand(
        app, action, "device",
        "Show everything that applies to a device: its files, types (references resolved), "
        "profiles and strings",
        [options] { return RunDevice(*options); });
    AddDeviceArguments(*command, options->device);
    command->add_option("--lang", options->language,
                        "Language of the strings: a locale value or Windows locale ID, or an "
                        "extension or name from the language table (default: the built-in "
                        "default language)");
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
