// Examples and exit statuses for the --help of each subcommand. The examples run on the
// samples of a build tree (build/samples) once their catalog is made, as the README shows.
#include "help_footer.h"

#include <map>
#include <string>
#include <vector>

namespace vemo {

namespace {

// Builds the closing part of each subcommand's --help from a fixed table. AddHelpFooters walks the
// tree of commands and appends to each what Footer composes from the table entry of that name:
// examples, then the exit statuses. A command without an entry still gets the statuses. The walk
// sees just the commands that exist when it runs, so it has to come after they have been added.
struct CommandHelp {
    std::vector<std::string> examples;
    std::string failure;  // what exit status 1 means for the command
};

const std::map<std::string, CommandHelp>& HelpTable() {
    // Built on the first call and kept for the life of the program, so returning a reference is
    // valid. The keys must equal the names the commands are registered under, or a command
    // silently loses its examples. In each entry the inner braces hold the examples and the string
    // after them completes the line for status 1.
    static const std::map<std::string, CommandHelp> table = {
        {"show",
         {{"vemo show build/samples/STANDARD.TYP",
           "vemo show build/samples/STANDARD.TYP --nvt temp --expand",
           "vemo show --json build/samples/STANDARD.FPT > STANDARD.FPT.json"},
          "a file could not be read or shown (a failed CRC included)"}},
        {"check",
         {{"vemo check build/samples/STANDARD.TYP build/samples/STANDARD.ENU",
           "vemo check build/samples && echo 'all sound'"},
          "a file, index, entry or the catalog is not sound"}},
        {"catalog",
         {{"vemo catalog build/samples --add-dir build/samples/user --refresh",
           "vemo catalog build/samples --read-only --json"},
          "the catalog could not be opened, changed or written"}},
        {"find",
         {{"vemo find build/samples 80:01:2A:10:20:30:40:01",
           "vemo find build/samples 80012A1020304001 --kind language --locale deu"},
          "the catalog could not be read, or no file applies"}},
        {"depcode",
         {{"vemo depcode build/samples 80:01:2A:10:20:30:40:01"},
          "the catalog could not be read, or the code not computed"}},
        {"string",
         {{"vemo string build/samples 80:01:2A:10:20:30:40:01 0 5 --lang deu",
           "vemo string build/samples 80012A1020304001 0 1 --lang German --lang enu"},
          "no language file has the string"}},
        {"languages",
         {{"vemo languages build/samples", "vemo languages build/samples --lang deu --json"},
          "the language table could not be read"}},
        {"device",
         {{"vemo device build/samples 80:01:2A:10:20:30:40:01",
           "vemo device build/samples 80012A1020304001 --lang deu --json"},
          "something the device uses could not be read"}},
        {"build",
         {{"vemo build samples/STANDARD.TYP.json -o STANDARD.TYP",
           "vemo show --json STANDARD.TYP | vemo build - -o COPY.TYP"},
          "the description could not be read or the file not written"}},
        {"diff",
         {{"vemo diff build/samples/STANDARD.TYP build/samples/STANDARD.TYP && echo same",
           "vemo diff build/samples/STANDARD.ENU build/samples/STANDARD.DEU; echo \"exit $?\""},
          "the files differ"}},
        {"value",
         {{"vemo value decode build/samples/STANDARD.TYP SCPTmax_send_time 0E10",
           "vemo value encode build/samples/STANDARD.TYP SCPTmax_send_time 3600 --json"},
          "the type could not be read or the value does not decode or encode"}},
        {"html",
         {{"vemo html build/samples -o site",
           "vemo html build/samples -o site --device 80012A1020304001"},
          "the resource set could not be read or a page not written"}},
    };
    return table;
}

std::string Footer(const std::string& name) {
    const auto& table = HelpTable();
    const auto found = table.find(name);
    std::string footer;
    // The heading is written only when examples follow it.
    if (found != table.end() && !found->second.examples.empty()) {
        footer += "Examples:\n";
        for (const std::string& example : found->second.examples) footer += "  " + example + "\n";
        footer += "\n";
    }
    // An unknown name gives an empty text, and the line then reads "1  failure (a failed write
    // ...". For "diff" it reads "1  failure: the files differ (a failed write ...".
    const std::string failure = found != table.end() ? found->second.failure : "";
    footer += "Exit status:\n  0  success\n  1  failure" +
              (failure.empty() ? std::string() : ": " + failure) +
              " (a failed write to standard output included)\n  2  usage error: a wrong "
              "command line, option or argument\n";
    return footer;
}

}  // namespace

void AddHelpFooters(CLI::App& app) {
    // The filter that accepts everything is needed: called without one, get_subcommands returns
    // just the subcommands that were parsed from the command line.
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
        // A footer the command set itself comes first.
        const std::string own = command->get_footer();
        // Setting the footer replaces the old one, so the command's own text is copied first and
        // put back in front, with a blank line between. A second run over the same app would
        // append the examples and statuses again.
        command->footer((own.empty() ? "" : own + "\n\n") + Footer(command->get_name()));
        // Nested commands are looked up by their own name, not their full path: one called
        // "decode" finds no entry in the table and gets the exit statuses alone. The recursion
        // ends at commands that have no subcommands.
        AddHelpFooters(*command);
    }
}

}  // namespace vemo
