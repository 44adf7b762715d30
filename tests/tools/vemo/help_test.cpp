// What vemo tells about itself stays true to its command line: every subcommand's --help has
// examples that run and its exit statuses, the man page describes every subcommand with every
// option, and the shell completion offers every subcommand and option.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_run.h"
#include "testing/temp_dir.h"
#include "tests/tools/vemo/build_fixture.h"
#include "writer/file_writer.h"

#if defined(VEMO_PROGRAM) && defined(VEMO_SAMPLES) && defined(VEMO_BASH_COMPLETION) && \
    defined(VEMO_MAN_PAGE)

namespace {

using namespace vemo_testing;

ProgramRun Vemo(const std::vector<std::string>& arguments) {
    return RunProgram(VEMO_PROGRAM, arguments);
}

ProgramRun Shell(const char* shell, const std::string& script) {
    return RunProgram(shell, {"-c", script});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The lines of a --help section ("Subcommands:", "Options:", "Examples:"), up to a blank line.
std::vector<std::string> Section(const std::string& help, const std::string& heading) {
    std::vector<std::string> found;
    bool inside = false;
    for (const std::string& line : Lines(help)) {
        if (line == heading) {
            inside = true;
        } else if (inside && line.empty()) {
            break;
        } else if (inside) {
            found.push_back(line);
        }
    }
    return found;
}

// The subcommands a --help lists: the first word of each entry ("  show   Show a ...").
std::vector<std::string> Subcommands(const std::vector<std::string>& path = {}) {
    std::vector<std::string> arguments = path;
    arguments.push_back("--help");
    std::vector<std::string> names;
    for (const std::string& line : Section(Vemo(arguments).out, "Subcommands:")) {
        if (line.rfind("  ", 0) == 0 && line[2] != ' ') names.push_back(Words(line)[0]);
    }
    return names;
}

// Every command path below the top ({"show"}, and {"value", "decode"} for nested ones).
std::vector<std::vector<std::string>> CommandPaths(const std::vector<std::string>& path = {}) {
    std::vector<std::vector<std::string>> paths;
    for (const std::string& name : Subcommands(path)) {
        std::vector<std::string> below = path;
        below.push_back(name);
        paths.push_back(below);
        for (const auto& deeper : CommandPaths(below)) paths.push_back(deeper);
    }
    return paths;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

// The long options a subcommand's --help lists ("--nvt" from "  --nvt TEXT Excludes: ...").
std::vector<std::string> LongOptions(const std::string& help) {
    std::vector<std::string> options;
    for (const std::string& line : Section(help, "Options:")) {
        std::vector<std::string> words = Words(line);
        if (words.empty() || line.rfind("  -", 0) != 0) continue;
        std::istringstream names(words[0]);
        for (std::string name; std::getline(names, name, ',');) {
            if (name.rfind("--", 0) == 0) options.push_back(name);
        }
    }
    return options;
}

std::string FileText(const std::string& path) {
    vemo_writer::Bytes bytes = vemo_writer::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The man page's section of each subcommand (from ".SS name" to the next .SS or .SH), with
// the roff escapes of dashes undone.
std::map<std::string, std::string> ManSections() {
    std::map<std::string, std::string> sections;
    std::string* current = nullptr;
    for (std::string line : Lines(FileText(VEMO_MAN_PAGE))) {
        for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
        if (line.rfind(".SH", 0) == 0) current = nullptr;
        if (line.rfind(".SS ", 0) == 0) current = &sections[Words(line.substr(4))[0]];
        if (current != nullptr) *current += line + "\n";
    }
    return sections;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(VemoHelp, EveryCommandHasExamplesAndExitStatusesAndItsManSection) {
    const std::vector<std::string> commands = Subcommands();
    ASSERT_GE(commands.size(), 9u);
    const std::map<std::string, std::string> man = ManSections();
    for (const std::string& command : commands) {
        const ProgramRun help = Vemo({command, "--help"});
        EXPECT_EQ(help.exitStatus, 0) << command;
        EXPECT_FALSE(Section(help.out, "Examples:").empty()) << command << " has no examples";
        const std::vector<std::string> statuses = Section(help.out, "Exit status:");
        ASSERT_EQ(statuses.size(), 3u) << command;
        EXPECT_EQ(Words(statuses[2])[0], "2") << command;
        ASSERT_TRUE(man.count(command)) << "vemo.1 has no section .SS " << command;
        for (const std::string& option : LongOptions(help.out)) {
            if (option == "--help") continue;
            EXPECT_TRUE(Contains(man.at(command), option))
                << "vemo.1 does not describe " << command << " " << option;
        }
    }
}

// Every example of every --help runs and succeeds on a copy of the samples in a build tree's
// place (build/samples, with the descriptions in samples/), in the order the commands are
// listed, as a user would try them.
TEST(VemoHelp, EveryExampleRuns) {
    TempDir work;
    namespace fs = std::filesystem;
    fs::create_directories(work.File("build"));
    vemo_test::CopySamples(work.File("build/samples"));
    fs::copy(VEMO_SAMPLE_DESCRIPTIONS, work.File("samples"), fs::copy_options::recursive);
    const std::string program = VEMO_PROGRAM;
    const std::string path = fs::path(program).parent_path().string();
    ProgramRun made = Vemo({"catalog", work.File("build/samples"), "--add-dir",
                            work.File("build/samples/user"), "--refresh"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    size_t examples = 0;
    for (const std::string& command : Subcommands()) {
        for (const std::string& line : Section(Vemo({command, "--help"}).out, "Examples:")) {
            const std::string example = line.substr(line.find_first_not_of(' '));
            const ProgramRun run = Shell("/bin/bash", "cd '" + work.Path() + "' && PATH='" + path +
                                                          "':\"$PATH\" && " + example);
            EXPECT_EQ(run.exitStatus, 0) << example << "\n" << run.err;
            ++examples;
        }
    }
    EXPECT_GE(examples, Subcommands().size());
}

// What the bash script offers after the words typed so far.
std::vector<std::string> BashOffers(const std::string& typed) {
    const std::string script = std::string("source '") + VEMO_BASH_COMPLETION + "'; COMP_WORDS=(" +
                               typed + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vemo; " +
                               "printf '%s\\n' \"${COMPREPLY[@]}\"";
    const ProgramRun run = Shell("/bin/bash", script);
    EXPECT_EQ(run.exitStatus, 0) << typed << "\n" << run.err;
    return Lines(run.out);
}

// What the zsh function offers, with zsh's completion functions stood in for by ones that
// print the names offered, or FILES for file names.
std::vector<std::string> ZshOffers(const std::string& typed) {
    const std::string script =
        std::string("_describe() { local -a items; items=(\"${(@P)4}\"); ") +
        "print -l -- \"${items[@]%%:*}\"; }; _files() { print FILES; }; words=(" + typed +
        "); CURRENT=${#words}; source '" + VEMO_ZSH_COMPLETION + "'";
    const ProgramRun run = Shell("zsh", script);
    EXPECT_EQ(run.exitStatus, 0) << typed << "\n" << run.err;
    return Lines(run.out);
}

bool Offers(const std::vector<std::string>& offered, const std::string& word) {
    for (const std::string& each : offered) {
        if (each == word) return true;
    }
    return false;
}

TEST(VemoCompletion, OffersEverySubcommandAndOption) {
    const bool zsh = Shell("/bin/sh", "command -v zsh").exitStatus == 0;
    if (!zsh) ADD_FAILURE() << "zsh is missing (scripts/install-deps.sh installs it)";
    for (const std::vector<std::string>& path : CommandPaths()) {
        const std::string command = Joined(path);
        const std::string parent =
            "vemo " + Joined(std::vector<std::string>(path.begin(), path.end() - 1));
        EXPECT_TRUE(Offers(BashOffers(parent + " ''"), path.back())) << "bash: " << command;
        if (zsh) {
            EXPECT_TRUE(Offers(ZshOffers(parent + " ''"), path.back())) << "zsh: " << command;
        }
        std::vector<std::string> arguments = path;
        arguments.push_back("--help");
        const std::string help = Vemo(arguments).out;
        // After the subcommand and an option's value, the options are still those of the
        // subcommand.
        for (const std::string& option : LongOptions(help)) {
            const std::string typed = "vemo " + command + " --json x --";
            EXPECT_TRUE(Offers(BashOffers(typed), option)) << "bash: " << command << " " << option;
            if (zsh) {
                EXPECT_TRUE(Offers(ZshOffers(typed), option))
                    << "zsh: " << command << " " << option;
            }
        }
    }
}

// The word after an option that takes a value is a file name; after a subcommand without
// subcommands of its own, so is a word that is not an option; a partial word narrows.
TEST(VemoCompletion, OffersFilesForValuesAndNarrowsPartialWords) {
    const std::vector<std::string> partial = BashOffers("vemo de");
    EXPECT_EQ(partial, (std::vector<std::string>{"depcode", "device"}));
    TempDir dir;
    vemo_writer::WriteFileBytes(dir.File("only.json"), {});
    EXPECT_EQ(BashOffers("vemo build -o '" + dir.File("on") + "'"),
              (std::vector<std::string>{dir.File("only.json")}));
    EXPECT_EQ(BashOffers("vemo show '" + dir.File("on") + "'"),
              (std::vector<std::string>{dir.File("only.json")}));
    EXPECT_EQ(ZshOffers("vemo build -o x"), (std::vector<std::string>{"FILES"}));
    EXPECT_EQ(ZshOffers("vemo show --nvt ''"), (std::vector<std::string>{"FILES"}));
}

}  // namespace

#endif
