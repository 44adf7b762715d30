// vemo32r-dump: prints what resource files hold: the common header of each file and its body
// (types walked as type trees, enumeration sets, functional profiles with their members,
// strings, or the directories and files a catalog lists).
//
// It uses nothing but the library's public C interface. Every failure the library reports is
// printed with the library's own status text on stderr; the tool then goes on with the next
// entry or file and exits with status 1 at the end.
//
// This file holds the command line, what each argument is, and the loop over the arguments.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dump.h"

namespace {

using vemodump::Dump;
using vemodump::Options;
namespace fs = std::filesystem;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// ---- What an argument is ----

std::string LowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string DirectoryOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// What the argument is, unless the caller forced a kind: a directory or a file named VEMO.CAT
// is a catalog, a file named *.fmt a format file, anything else a binary resource file.
std::string ArgumentKind(const std::string& path, const Options& options) {
    if (!options.kind.empty()) return options.kind;
    std::error_code error;
    if (fs::is_directory(path, error)) return "catalog";
    fs::path name = fs::path(path).filename();
    if (LowerCase(name.string()) == "vemo.cat") return "catalog";
    if (LowerCase(name.extension().string()) == ".fmt") return "format";
    return "resource";
}

void DumpPath(Dump& dump) {
    const std::string& path = dump.Path();
    std::printf("%s\n", path.c_str());
    std::string kind = ArgumentKind(path, dump.Settings());
    std::error_code error;
    if (kind == "catalog") {
        vemodump::DumpCatalogDirectory(dump,
                                       fs::is_directory(path, error) ? path : DirectoryOf(path));
    } else if (kind == "format") {
        vemodump::DumpFormatFile(dump);
    } else if (kind == "type") {
        vemodump::DumpResourceFile(dump, {VEMO_FILE_TYPE});
    } else if (kind == "fpt") {
        vemodump::DumpResourceFile(dump, {VEMO_FILE_FPT});
    } else if (kind == "language") {
        vemodump::DumpResourceFile(dump, {VEMO_FILE_LANGUAGE});
    } else {
        vemodump::DumpResourceFile(dump, {VEMO_FILE_TYPE, VEMO_FILE_FPT, VEMO_FILE_LANGUAGE});
    }
}

// ---- Command line ----

void PrintUsage(FILE* out) {
    uint16_t major = 0, minor = 0, build = 0;
    VemoGetZOTAPIVersion(&major, &minor, &build);
    std::fprintf(out,
                 "Usage: vemo32r-dump [OPTION]... FILE...\n"
                 "Prints the header and the contents of device resource files.\n"
                 "\n"
                 "A FILE that is a directory, or a file named VEMO.CAT, shows the catalog of\n"
                 "that directory; a file named *.fmt shows the catalog entry of that format\n"
                 "file; any other file is opened as a type, FPT or language file.\n"
                 "\n"
                 "Options:\n"
                 "  --kind=KIND      treat every FILE as KIND: catalog, type, fpt, language or\n"
                 "                   format\n"
                 "  --catalog=DIR    resolve type references through the catalog of DIR; a\n"
                 "                   format file is looked up in this catalog\n"
                 "  --expand         walk every element of an array, not only one\n"
                 "  --no-crc         open files without checking their CRCs\n"
                 "  --help           show this text\n"
                 "\n"
                 "Exit status: 0 when every FILE was read without a failure, 1 when the library\n"
                 "reported a failure (shown with its status text), 2 for a usage error.\n"
                 "Library version %u.%u.%u.\n",
                 major, minor, build);
}

bool IsKnownKind(const std::string& kind) {
    return kind == "catalog" || kind == "type" || kind == "fpt" || kind == "language" ||
           kind == "format";
}

// Reads "--name=value" or "--name value"; false when the value is missing.
bool OptionValue(int argc, char** argv, int& i, std::string_view name, std::string& value) {
    std::string_view argument(argv[i]);
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
        argument[name.size()] == '=') {
        value = std::string(argument.substr(name.size() + 1));
        return true;
    }
    if (argument != name || i + 1 >= argc) return false;
    value = argv[++i];
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Reads an option that takes a value; returns -1 to go on, else the exit status.
int ParseValueOption(int argc, char** argv, int& i, Options& options) {
    if (StartsWith(argv[i], "--kind")) {
        if (OptionValue(argc, argv, i, "--kind", options.kind) && IsKnownKind(options.kind)) {
            return -1;
        }
        std::fprintf(stderr, "vemo32r-dump: --kind needs catalog, type, fpt, language or format\n");
        return kExitUsage;
    }
    if (StartsWith(argv[i], "--catalog")) {
        if (OptionValue(argc, argv, i, "--catalog", options.catalogDirectory) &&
            !options.catalogDirectory.empty()) {
            return -1;
        }
        std::fprintf(stderr, "vemo32r-dump: --catalog needs a directory\n");
        return kExitUsage;
    }
    std::fprintf(stderr, "vemo32r-dump: unknown option %s (see --help)\n", argv[i]);
    return kExitUsage;
}

// Parses the options; returns -1 to go on, else the exit status.
int ParseArguments(int argc, char** argv, Options& options, std::vector<std::string>& files) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (argument == "--no-crc") {
            options.verifyCrc = false;
        } else if (argument == "--expand") {
            options.expandArrays = true;
        } else if (int exitStatus = ParseValueOption(argc, argv, i, options); exitStatus >= 0) {
            return exitStatus;
        }
    }
    if (files.empty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> files;
    int exitStatus = ParseArguments(argc, argv, options, files);
    if (exitStatus >= 0) return exitStatus;
    bool failed = false;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0) std::printf("\n");
        Dump dump(files[i], options);
        DumpPath(dump);
        failed = failed || dump.Failed();
    }
    std::fflush(stdout);
    return failed ? kExitFailure : 0;
}
