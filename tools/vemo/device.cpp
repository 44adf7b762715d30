// vemo device: everything about one device in one command: every file that applies to it, the
// types of its type files with references resolved, its profiles with their members, and its
// strings in the chosen language through the string service.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "catalog_access.h"
#include "commands.h"
#include "entries.h"
#include "exit_status.h"
#include "profiles.h"
#include "type_tree.h"
#include "value_codec.h"

namespace vemo {

namespace {

struct DeviceOptions {
    DeviceArguments device;
    std::string language;
    OutputOptions output;
};

// What is known about the device, gathered before anything is printed.
struct DeviceReport {
    // Starts zeroed and is set before any file is chosen, since both the choice of files and the
    // string requests depend on it.
    ProgramId id{};
    // Stays at the default unless a language was given on the command line.
    uint32_t locale = VEMO_LOCALE_DEFAULT;
    std::vector<CatalogFile> files;
    Json typeFiles = Json::array();
    Json fptFiles = Json::array();
    Json strings = Json::array();
};

// Makes the callback through which the entry readers report problems of one file. It copies the
// path but refers to failures, which must therefore outlive it.
ProblemSink ProblemsOf(const std::string& path, Failures& failures) {
    return [&failures, path](const std::string& what, VemoStatus status) {
        failures.Add(path, what + ": " + StatusText(status));
    };
}

// Opens each type and FPT file that applies and gathers its entries. A file that cannot be opened
// is recorded and skipped, so the others still appear in the report.
void ReadFileEntries(FileInfoHandle catalog, DeviceReport& report, Failures& failures) {
    for (const CatalogFile& entry : report.files) {
        if (entry.kind != VEMO_FILE_TYPE && entry.kind != VEMO_FILE_FPT) continue;
        VemoStatus status = VEMO_OK;
        File file = OpenResourceFile(entry.path, entry.kind, true, status);
        if (!file) {
            failures.Add(entry.path, FailureText(status, entry.path));
            continue;
        }
        Json out = {{"path", Latin1ToUtf8(entry.path)}, {"scope", entry.scope}};
        if (entry.kind == VEMO_FILE_TYPE) {
            // Unlike the profile reader, this one also gets the catalog and the program ID.
            // Problems go to the sink, and the entry is added to the report whatever was reported.
            ReadTypeEntries(file.get(), catalog, report.id.data(), out,
                            ProblemsOf(entry.path, failures));
            report.typeFiles.push_back(out);
        } else {
            ReadProfileEntries(file.get(), out, ProblemsOf(entry.path, failures));
            report.fptFiles.push_back(out);
        }
    }
}

// The highest string index of the language files that apply, by scope.
std::map<uint32_t, uint32_t> StringCounts(const DeviceReport& report, Failures& failures) {
    // Several language files can share a scope, so the largest count wins: files with 40 and 55
    // strings in one scope give 55. A scope seen for the first time starts at 0.
    std::map<uint32_t, uint32_t> counts;
    for (const CatalogFile& entry : report.files) {
        if (entry.kind != VEMO_FILE_LANGUAGE) continue;
        VemoStatus status = VEMO_OK;
        File file = OpenResourceFile(entry.path, entry.kind, true, status);
        uint32_t locale = 0, count = 0;
        if (file) status = VemoGetLangFileInfo(file.get(), &locale, &count);
        // One test covers both steps, because status holds the result of the open until the query
        // replaces it.
        if (status != VEMO_OK) {
            failures.Add(entry.path, FailureText(status, entry.path));
            continue;
        }
        counts[entry.scope] = std::max(counts[entry.scope], count);
    }
    return counts;
}

// Asks the service for every index up to the highest of each scope, rather than reading the
// language files directly. The files serve only to find where to stop.
void ReadStrings(const std::string& directory, DeviceReport& report, Failures& failures) {
    std::map<uint32_t, uint32_t> counts = StringCounts(report, failures);
    // Without a usable language file there is nothing to ask for, so the service is not started
    // and the list of strings stays empty.
    if (counts.empty()) return;
    StringServiceHandle handle = nullptr;
    VemoStatus status = VemoStartStringService(report.locale, directory.c_str(), &handle);
    if (status != VEMO_OK) {
        failures.Add(directory, "string service: " + StatusText(status));
        return;
    }
    // Wrapped only once the start has succeeded. The loop goes on using the plain handle, so this
    // object has to stay in scope until the loop ends.
    StringService service(handle);
    for (const auto& [setScope, count] : counts) {
        uint32_t scope = setScope;  // a lambda cannot capture a structured binding in C++20
        // String indexes start at 1 and the count is itself a valid index, hence the inclusive
        // end.
        for (uint32_t index = 1; index <= count; ++index) {
            std::string text;
            status = ReadText(text, [&](char* buffer, uint16_t* length) {
                return VemoStringServiceRequest(handle, report.id.data(), scope, index, buffer,
                                                length);
            });
            // A failed string does not stop the loop. Gaps are passed over quietly, while any
            // other status is recorded with its index and scope and so affects the exit status.
            if (status == VEMO_OK) {
                report.strings.push_back(
                    {{"scope", scope}, {"index", index}, {"text", Latin1ToUtf8(text)}});
            } else if (status != VEMO_ERR_NOT_FOUND) {  // not found: an empty entry
                failures.Add(directory,
                             Format("string %u of scope %u: ", index, scope) + StatusText(status));
            }
        }
    }
}

// A CPT's value arrays, decoded by its type (as stored, in hex, under --raw or where they do
// not decode).
void PrintCptValuesText(const Json& entry, const OutputOptions& output) {
    const Json& values = entry.value("values", Json::array());
    const Json& decoded = entry.value("decoded_values", Json::array());
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].is_null()) continue;
        const bool plain = !output.raw && i < decoded.size() && !decoded[i].is_null();
        OutLine(Format("    value %zu: ", i + 1) +
                (plain ? PlainValueText(decoded[i]) : values[i].get<std::string>()));
    }
}

void PrintTypeFileText(const Json& typeFile, const OutputOptions& output) {
    OutLine("types in " + ShownJsonText(typeFile["path"].get<std::string>(), output) + ":");
    for (const char* list : {"nvts", "cpts"}) {
        for (const Json& entry : typeFile.value(list, Json::array())) {
            OutLine(Format("  %s %u%s:", list[0] == 'n' ? "NVT" : "CPT",
                           entry["index"].get<unsigned>(),
                           entry["obsolete"].get<bool>() ? " (obsolete)" : ""));
            PrintTreeText(entry["type"], 4, output);
            PrintCptValuesText(entry, output);
        }
    }
    for (const Json& set : typeFile.value("enum_sets", Json::array())) {
        OutLine(Format("  enumeration set %u %s:", set["index"].get<unsigned>(),
                       ShownJsonText(set["tag"].get<std::string>(), output).c_str()));
        for (const Json& member : set["members"]) {
            OutLine(Format("    %u %s", member["value"].get<unsigned>(),
                           ShownJsonText(member["name"].get<std::string>(), output).c_str()));
        }
    }
}

void PrintText(const DeviceReport& report, const OutputOptions& output) {
    OutLine("device " + ProgramIdText(report.id));
    OutLine("files:");
    for (const CatalogFile& file : report.files) OutLine("  " + CatalogFileLine(file, output));
    for (const Json& typeFile : report.typeFiles) PrintTypeFileText(typeFile, output);
    for (const Json& fptFile : report.fptFiles) {
        OutLine("profiles in " + ShownJsonText(fptFile["path"].get<std::string>(), output) + ":");
        for (const Json& profile : fptFile.value("profiles", Json::array())) {
            PrintProfileText(profile, 2, output);
        }
    }
    OutLine("strings in " + LocaleText(report.locale) + ":");
    for (const Json& entry : report.strings) {
        // The index is padded to four places, so the texts line up within a scope up to index
        // 9999.
        OutLine(Format("  scope %u  %4u  ", entry["scope"].get<unsigned>(),
                       entry["index"].get<unsigned>()) +
                ShownJsonText(entry["text"].get<std::string>(), output));
    }
}

// Type files, FPT files and strings were gathered as JSON and go in unchanged; the catalog files
// are still structures and are converted here.
void PrintJsonDocument(const DeviceReport& report) {
    Json document = JsonDocument();
    document["program_id"] = ProgramIdText(report.id);
    document["locale"] = report.locale;
    Json files = Json::array();
    for (const CatalogFile& file : report.files) files.push_back(CatalogFileJson(file));
    document["files"] = files;
    document["type_files"] = report.typeFiles;
    document["fpt_files"] = report.fptFiles;
    document["strings"] = report.strings;
    PrintJson(document);
}

// Gathers everything before printing. It stops early only when the catalog cannot be opened or
// read or when no file applies; later failures leave gaps in the report, which is still printed.
// Either way the exit status comes from the failures collected.
int RunDevice(const DeviceOptions& options) {
    const std::string& directory = options.device.directory;
    Failures failures;
    Catalog catalog = OpenSearchCatalog(directory, failures);
    if (!catalog) return failures.ExitStatus();
    DeviceReport report;
    report.id = options.device.ProgramIdValue();
    if (!options.language.empty()) {
        report.locale = ResolveLocale(options.language, LanguageTableOf(directory), directory);
    }
    CatalogContents contents;
    // No failure is added here: the call is given the collector and is relied on to record the
    // reason before the exit status is taken.
    if (ReadCatalogContents(catalog.get(), directory, contents, failures) != VEMO_OK) {
        return failures.ExitStatus();
    }
    // Has to come before the two reading steps, which both go through report.files.
    report.files = FilesForDevice(contents, report.id);
    // An empty selection counts as a failure, not as an empty report, so nothing is printed in
    // either format.
    if (report.files.empty()) {
        failures.Add(directory, "no file applies to " + ProgramIdText(report.id));
        return failures.ExitStatus();
    }
    ReadFileEntries(catalog.get(), report, failures);
    ReadStrings(directory, report, failures);
    if (options.output.json) {
        PrintJsonDocument(report);
    } else {
        PrintText(report, options.output);
    }
    return failures.ExitStatus();
}

}  // namespace

void AddDeviceCommand(CLI::App& app, Action& action) {
    // Shared because the options are filled in during parsing and read when the command runs, both
    // after this function has returned. The copy of the pointer in the lambda keeps them alive
    // until then.
    auto options = std::make_shared<DeviceOptions>();
    CLI::App* command = AddCommand(
        app, action, "device",
        "Show everything that applies to a device: its files, types (references resolved), "
        "profiles and strings",
        [options] { return RunDevice(*options); });
    AddDeviceArguments(*command, options->device);
    command->add_option("--lang", options->language,
                        "Language of the strings: a locale number, extension or name "
                        "(default: the built-in default language)");
    AddOutputOptions(*command, options->output);
}

}  // namespace vemo
