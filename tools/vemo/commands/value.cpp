// vemo value: decodes the bytes of a value of an NVT or CPT into its fields, and encodes
// fields given as JSON into the bytes.
#include <cctype>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/vemo/catalog/catalog_access.h"
#include "commands.h"
#include "tools/vemo/entries/entries.h"
#include "tools/vemo/base/exit_status.h"
#include "tools/vemo/entries/value_codec.h"

namespace vemo {

namespace {

// Adds a command with two subcommands that turn value bytes into named fields and named fields
// into bytes. Each subcommand fills its own ValueOptions from the command line and reads the value
// it was given before a file is opened. OpenChosenType then opens the type file, finds the type
// tree and may graft references into it, and the codec runs over that tree. Wrong arguments throw
// UsageError, while failures with files and values are gathered in a Failures object that gives
// the exit status.
struct ValueOptions {
    std::string file;
    std::string type;
    std::string input;                 // HEX to decode, JSON to encode
    std::vector<std::string> resolve;  // DIR PROGRAM_ID
    OutputOptions output;
};

// The bytes of hex digits, spaces and ':' or '.' between bytes allowed.
std::optional<ValueBytes> ParseHexBytes(const std::string& text) {
    ValueBytes bytes;
    // Digits are gathered across separators and paired afterwards, so 01F4, 01:F4 and "01 F4" all
    // give the two bytes 01 and F4. Text without digits gives an empty list rather than nullopt,
    // and the size check in RunDecode then judges it.
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c != ' ' && c != ':' && c != '.') {
            return std::nullopt;
        }
    }
    if (digits.size() % 2 != 0) return std::nullopt;
    for (size_t i = 0; i < digits.size(); i += 2) {
        // Two hex digits are at most FF, so the cast to a byte loses nothing.
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// An NVT or CPT named by TYPE: nvt:N, cpt:N, nvt:NAME, cpt:NAME, or a full name whose
// letters 2 to 4 say which (SNVTtemp, UCPTcomfort_band).
struct TypeChoice {
    bool cpt = false;
    // Set for nvt:N and cpt:N; name is then left empty and FetchType goes by the number alone.
    std::optional<uint32_t> number;
    std::string name;        // the full name, prefix included
    bool eitherSet = false;  // named without its prefix: of a standard or a user set
};

TypeChoice ParseTypeChoice(const std::string& text) {
    // Compares without regard to case: the text is lowered, the prefix is not, so prefixes must be
    // passed in lower case. Text that ends before the prefix does is no match.
    auto has = [&](const char* prefix, size_t at) {
        for (size_t i = 0; prefix[i] != '\0'; ++i) {
            if (at + i >= text.size() ||
                std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    TypeChoice choice;
    if (has("nvt:", 0) || has("cpt:", 0)) {
        choice.cpt = has("cpt:", 0);
        const std::string rest = text.substr(4);
        // What follows the colon is taken as a number if it parses as one, otherwise as a name. So
        // nvt:5 asks for entry 5, and nvt:temp becomes SNVTtemp with eitherSet on.
        choice.number = ParseNumber(rest);
        if (choice.number && *choice.number == 0)
            throw UsageError("entries are numbered from 1: " + text);
        // The set's letter is not known yet: S is tried first, then U (FetchType).
        if (!choice.number) choice.name = (choice.cpt ? "SCPT" : "SNVT") + rest;
        choice.eitherSet = !choice.number;
        return choice;
    }
    // The first letter is not looked at here, and the name is passed on as written. eitherSet
    // stays false, so a full SNVT name that is missing is not looked for again under U.
    if (text.size() > 4 && (has("nvt", 1) || has("cpt", 1))) {
        choice.cpt = has("cpt", 1);
        choice.name = text;
        return choice;
    }
    throw UsageError("TYPE is nvt:N, cpt:N or a full type name such as SNVTtemp: " + text);
}

// The tree of the type chosen, by number or by name; null after a failure.
Tree FetchByName(FileInfoHandle file, bool cpt, const std::string& name, VemoStatus& status) {
    TypeTreeHandle tree = nullptr;
    uint16_t entry = 0;
    status = cpt ? VemoGetCPTByName(file, name.c_str(), &entry, &tree, nullptr, nullptr, nullptr,
                                    nullptr, nullptr)
                 : VemoGetNVTByName(file, name.c_str(), &entry, &tree);
    // The handle gets its owner before the status is looked at, so both outcomes leave through the
    // same Tree.
    Tree owned(tree);
    return status == VEMO_OK ? std::move(owned) : nullptr;
}

Tree FetchType(FileInfoHandle file, const TypeChoice& choice, VemoStatus& status) {
    if (!choice.number) {
        Tree tree = FetchByName(file, choice.cpt, choice.name, status);
        // The second lookup runs just when the first says the name does not exist. Any other
        // failure is returned with its own status, which a second try would overwrite.
        if (tree || !choice.eitherSet || status != VEMO_ERR_NOT_FOUND) return tree;
        // Swaps the first letter: SNVTtemp is looked up again as UNVTtemp. The status the caller
        // sees is then that of this second lookup.
        return FetchByName(file, choice.cpt, "U" + choice.name.substr(1), status);
    }
    TypeTreeHandle tree = nullptr;
    status = choice.cpt ? VemoGetCPT(file, *choice.number, &tree, nullptr, nullptr, nullptr,
                                     nullptr, nullptr)
                        : VemoGetNVT(file, *choice.number, &tree);
    Tree owned(tree);
    return status == VEMO_OK ? std::move(owned) : nullptr;
}

std::string RootName(TypeTreeHandle tree) {
    std::string name;
    // The read below names no node, so what it returns depends on where the tree stands; keep the
    // scan ahead of it.
    VemoScanTypeTree(tree, nullptr, nullptr);
    ReadText(name, [&](char* buffer, uint16_t* length) {
        VemoStatus status =
            VemoReadTypeTreeNode(tree, nullptr, nullptr, nullptr, buffer, length, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
        // An incomplete read counts as success because the name is all that is wanted here; other
        // failures go back to ReadText unchanged.
        return status == VEMO_ERR_INCOMPLETE ? VEMO_OK : status;
    });
    return Latin1ToUtf8(name);
}

// The type file open and the tree of the chosen type, references grafted when asked.
struct ChosenType {
    // Members are destroyed in reverse order, so the tree goes before the catalog and the file it
    // was read with. Keep file and catalog declared ahead of tree.
    File file;
    Catalog catalog;  // with --resolve
    ProgramId id{};
    Tree tree;
    std::string name;
    // Hands over raw pointers into this object, so keep the ChosenType in place while the names
    // are in use. Without a catalog the program ID is passed as null, since id then holds just
    // zeros.
    EnumNames Names() const {
        return EnumNames(file.get(), catalog.get(), catalog ? id.data() : nullptr);
    }
};

std::optional<ChosenType> OpenChosenType(const ValueOptions& options, Failures& failures) {
    // Parsed first, so a malformed TYPE throws before the file is touched.
    const TypeChoice choice = ParseTypeChoice(options.type);
    VemoStatus status = VEMO_OK;
    ChosenType chosen;
    chosen.file = OpenResourceFile(options.file, VEMO_FILE_TYPE, true, status);
    // If the file did not open, tree stays null and status still holds the reason, so the one test
    // below reports both a failed open and a failed lookup.
    if (chosen.file) chosen.tree = FetchType(chosen.file.get(), choice, status);
    if (!chosen.tree) {
        failures.Add(options.file, options.type + ": " + FailureText(status, options.file));
        return std::nullopt;
    }
    // The option takes exactly two values, so the list holds either both or none.
    if (options.resolve.size() == 2) {
        const std::optional<ProgramId> id = ParseProgramId(options.resolve[1]);
        if (!id) throw UsageError("--resolve: not a program ID: " + options.resolve[1]);
        chosen.id = *id;
        CatalogLocation location;
        chosen.catalog = OpenSearchCatalog(options.resolve[0], location, failures);
        // Nothing is added here because OpenSearchCatalog was given failures itself.
        if (!chosen.catalog) return std::nullopt;
        // Changes the chosen tree in place. It has to come before the callers measure, decode or
        // encode, so that they work on the grafted types.
        status = VemoResolveAllTypeTreeRefs(chosen.catalog.get(), id->data(), chosen.tree.get(),
                                            nullptr);
        if (status != VEMO_OK) {
            failures.Add(options.resolve[0], options.type + ": " + StatusText(status));
            return std::nullopt;
        }
    }
    chosen.name = RootName(chosen.tree.get());
    return chosen;
}

// One line per field: its path, its value, and what the flags and limits say of it.
void PrintLeaves(const Json& detailed, const std::string& path) {
    // A leaf is an object whose "value" is a single value. Anything else is a container, and its
    // items are printed one by one, depth first.
    const bool leaf = detailed.is_object() && detailed.contains("value") &&
                      !detailed["value"].is_object() && !detailed["value"].is_array();
    if (!leaf) {
        for (const auto& [key, item] : detailed.items()) {
            // For an array, items() gives the index as the key, so the second item of field "b"
            // inside "a" is printed as a.b[1]. At the root the path is empty and the key stands
            // without a dot.
            const std::string at = detailed.is_array() ? path + "[" + key + "]"
                                   : path.empty()      ? key
                                                       : path + "." + key;
            PrintLeaves(item, at);
        }
        return;
    }
    std::string text = path + ": ";
    if (detailed.contains("name")) {
        text += detailed["name"].get<std::string>() + " (" + detailed["value"].dump() + ")";
    } else {
        text += PlainValueText(detailed["value"]);
    }
    // The raw number is shown when it differs from the value, as with a scaled field; when they
    // are equal it would say the same thing twice.
    if (detailed.contains("raw") && detailed["raw"] != detailed["value"])
        text += " (raw " + detailed["raw"].dump() + ")";
    if (detailed.value("invalid", false)) text += " invalid";
    if (detailed.contains("warning")) text += " warning: " + detailed["warning"].get<std::string>();
    OutLine(text);
}

int RunDecode(const ValueOptions& options) {
    const std::optional<ValueBytes> image = ParseHexBytes(options.input);
    if (!image) throw UsageError("HEX: not hex digits in pairs: " + options.input);
    Failures failures;
    std::optional<ChosenType> chosen = OpenChosenType(options, failures);
    if (!chosen) return failures.ExitStatus();
    uint16_t size = 0;
    // Measured after references were grafted, so the size includes them.
    VemoScanTypeTree(chosen->tree.get(), &size, nullptr);
    // The length must match exactly: a type of 2 bytes takes four hex digits, and neither shorter
    // nor longer input is padded or cut.
    if (image->size() != size) {
        throw UsageError(Format("HEX: %zu bytes, a value of %s has %u", image->size(),
                                chosen->name.c_str(), size));
    }
    EnumNames names = chosen->Names();
    DecodedValue value;
    std::string problem;
    if (!DecodeValue(chosen->tree.get(), *image, names, value, problem)) {
        failures.Add(options.file, chosen->name + ": " + problem);
        return failures.ExitStatus();
    }
    if (options.output.json) {
        Json document = JsonDocument();
        document["type"] = chosen->name;
        document["size"] = size;
        document["hex"] = Hex(image->data(), image->size());
        document["value"] = value.detailed;
        document["plain"] = value.plain;
        document["warnings"] = value.warnings;
        PrintJson(document);
    } else {
        // A root with "raw" is itself one value and has no field name, so the type's name serves
        // as its path; otherwise the line would start with a bare colon. Structures start from an
        // empty path and their fields print under their own names.
        PrintLeaves(value.detailed, value.detailed.is_object() && value.detailed.contains("raw")
                                        ? chosen->name
                                        : "");
    }
    return failures.ExitStatus();
}

Json ParseValueJson(const std::string& text) {
    std::string input = text;
    // Standard input is read to its end before parsing, so the JSON may span several lines.
    if (text == "-") input.assign(std::istreambuf_iterator<char>(std::cin), {});
    // With exceptions turned off, the parser returns a discarded value for bad input, which the
    // next line turns into a usage error.
    Json value = Json::parse(input, nullptr, false);
    if (value.is_discarded()) throw UsageError("JSON: not a JSON value: " + text);
    return value;
}

int RunEncode(const ValueOptions& options) {
    const Json value = ParseValueJson(options.input);
    Failures failures;
    std::optional<ChosenType> chosen = OpenChosenType(options, failures);
    if (!chosen) return failures.ExitStatus();
    EnumNames names = chosen->Names();
    ValueBytes image;
    std::string problem;
    // No size is compared here as in RunDecode: the tree decides how the JSON is laid out, and the
    // size printed below is that of the bytes produced.
    if (!EncodeValue(chosen->tree.get(), value, names, image, problem)) {
        failures.Add(options.file, chosen->name + ": " + problem);
        return failures.ExitStatus();
    }
    if (options.output.json) {
        Json document = JsonDocument();
        document["type"] = chosen->name;
        document["size"] = image.size();
        document["hex"] = Hex(image.data(), image.size());
        PrintJson(document);
    } else {
        OutLine(Hex(image.data(), image.size()));
    }
    return failures.ExitStatus();
}

// Binds the options by reference, so the ValueOptions passed in must live until the command line
// has been parsed.
void AddValueArguments(CLI::App& command, ValueOptions& options, const char* input,
                       const char* description) {
    command.add_option("FILE", options.file, "Type file")->required();
    command.add_option("TYPE", options.type, "nvt:N, cpt:N (entry number or name) or a full name")
        ->required();
    command.add_option(input, options.input, description)->required();
    command
        .add_option("--resolve", options.resolve,
                    "Graft referenced types through the catalog of DIR for device PROGRAM_ID")
        ->expected(2)
        ->type_name("DIR PROGRAM_ID");
    AddOutputOptions(command, options.output);
}

}  // namespace

void AddValueCommand(CLI::App& app, Action& action) {
    CLI::App* value = app.add_subcommand("value", "Decode and encode values of NVTs and CPTs");
    value->require_subcommand(1);
    // The parser keeps references to these fields after this function returns. The action's copy
    // of the shared pointer owns the options too, so they live as long as the action does.
    auto decode = std::make_shared<ValueOptions>();
    CLI::App* command = AddCommand(*value, action, "decode", "Decode the bytes of a value",
                                   [decode] { return RunDecode(*decode); });
    AddValueArguments(*command, *decode, "HEX", "The value's bytes as hex digits");
    auto encode = std::make_shared<ValueOptions>();
    command = AddCommand(*value, action, "encode", "Encode a value given as JSON into bytes",
                         [encode] { return RunEncode(*encode); });
    AddValueArguments(*command, *encode, "JSON", "The value as JSON, or - for standard input");
}

}  // namespace vemo
