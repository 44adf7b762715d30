// Both scripts share one shape: a table, written from the CLI11 application, that gives for
// each command path ("", "show", "value decode") its subcommands, its options and which of
// those take a value; and a fixed function that finds the command path in the words typed so
// far and offers what the table holds for it: the value of an option is a file, a word that
// starts with "-" an option, anything else a subcommand or, where there is none, a file.
#include "completion.h"

#include <string>
#include <vector>

namespace vemo {

namespace {

struct Entry {
    std::string name;
    std::string description;
};

struct CommandTable {
    std::string path;  // the subcommand names from the top, joined by blanks
    std::vector<Entry> subcommands;
    std::vector<Entry> options;       // every name an option has, with its dashes
    std::vector<std::string> valued;  // the option names that take a value
};

// Subcommands and options a user is meant to see: hidden ones have no group.
std::vector<const CLI::App*> VisibleSubcommands(const CLI::App& app) {
    std::vector<const CLI::App*> found;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (!command->get_group().empty()) found.push_back(command);
    }
    return found;
}

void AddOptions(const CLI::App& app, CommandTable& table) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_positional() || option->get_group().empty()) continue;
        std::vector<std::string> names;
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        for (const std::string& name : names) {
            table.options.push_back({name, option->get_description()});
            if (option->get_expected_max() != 0) table.valued.push_back(name);
        }
    }
}

void CollectTables(const CLI::App& app, const std::string& path, std::vector<CommandTable>& all) {
    CommandTable table;
    table.path = path;
    for (const CLI::App* command : VisibleSubcommands(app)) {
        table.subcommands.push_back({command->get_name(), command->get_description()});
    }
    AddOptions(app, table);
    all.push_back(table);
    for (const CLI::App* command : VisibleSubcommands(app)) {
        CollectTables(*command,
                      path.empty() ? command->get_name() : path + " " + command->get_name(), all);
    }
}

std::vector<CommandTable> Tables(const CLI::App& app) {
    std::vector<CommandTable> all;
    CollectTables(app, "", all);
    return all;
}

std::string Join(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

std::vector<std::string> Names(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const Entry& entry : entries) names.push_back(entry.name);
    return names;
}

// A text inside single quotes, for both shells.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One shell function that answers, for the command path in $1, the table's column `column`.
template <typename Column>
std::string CaseFunction(const std::string& name, const std::string& assign,
                         const std::vector<CommandTable>& tables, Column column) {
    std::string text = name + "() {\n    case \"$1\" in\n";
    for (const CommandTable& table : tables) {
        text += "        " + Quoted(table.path) + ") " + assign + column(table) + " ;;\n";
    }
    return text + "    esac\n}\n";
}

const char* const kBashFunction = R"SH(_vemo() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local command="" word i
    # The command path: each word that names a subcommand of the path so far, skipping the
    # values of options.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ " $(_vemo_valued "$command") " == *" $word "* ]]; then
            ((i++))
        elif [[ " $(_vemo_commands "$command") " == *" $word "* ]]; then
            command=${command:+$command }$word
        fi
    done
    if [[ " $(_vemo_valued "$command") " == *" $prev "* ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vemo_options "$command")" -- "$cur"))
    elif [[ -n $(_vemo_commands "$command") ]]; then
        COMPREPLY=($(compgen -W "$(_vemo_commands "$command")" -- "$cur"))
    else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -F _vemo vemo
)SH";

// zsh's own completion variables: $words (from 1), $CURRENT; $reply carries a table's column.
const char* const kZshFunction = R"SH(_vemo() {
    local command="" word i
    local -a reply
    for ((i = 2; i < CURRENT; i++)); do
        word=${words[i]}
        _vemo_valued "$command"
        if ((${reply[(Ie)$word]})); then
            ((i++))
            continue
        fi
        _vemo_commands "$command"
        if ((${reply[(I)${word}:*]})); then
            command=${command:+$command }$word
        fi
    done
    _vemo_valued "$command"
    if ((${reply[(Ie)${words[CURRENT-1]}]})); then
        _files
    elif [[ ${words[CURRENT]} == -* ]]; then
        _vemo_options "$command"
        _describe -t options option reply
    else
        _vemo_commands "$command"
        if ((${#reply})); then
            _describe -t commands command reply
        else
            _files
        fi
    fi
}

_vemo "$@"
)SH";

// "name:description" for zsh's _describe, with the colons of the name escaped.
std::string Described(const std::vector<Entry>& entries) {
    std::vector<std::string> items;
    for (const Entry& entry : entries) {
        std::string name;
        for (char c : entry.name) name += c == ':' ? std::string("\\:") : std::string(1, c);
        items.push_back(Quoted(name + ":" + entry.description));
    }
    return Join(items);
}

}  // namespace

std::string BashCompletion(const CLI::App& app) {
    const std::vector<CommandTable> tables = Tables(app);
    std::string script = "# bash completion for vemo, written by `vemo --completion bash`\n";
    script += CaseFunction("_vemo_commands", "echo ", tables, [](const CommandTable& t) {
        return Quoted(Join(Names(t.subcommands)));
    });
    script += CaseFunction("_vemo_options", "echo ", tables,
                           [](const CommandTable& t) { return Quoted(Join(Names(t.options))); });
    script += CaseFunction("_vemo_valued", "echo ", tables,
                           [](const CommandTable& t) { return Quoted(Join(t.valued)); });
    return script + kBashFunction;
}

std::string ZshCompletion(const CLI::App& app) {
    const std::vector<CommandTable> tables = Tables(app);
    std::string script =
        "#compdef vemo\n# zsh completion for vemo, written by `vemo --completion zsh`\n";
    script += CaseFunction("_vemo_commands", "reply=(", tables,
                           [](const CommandTable& t) { return Described(t.subcommands) + ")"; });
    script += CaseFunction("_vemo_options", "reply=(", tables,
                           [](const CommandTable& t) { return Described(t.options) + ")"; });
    script += CaseFunction("_vemo_valued", "reply=(", tables, [](const CommandTable& t) {
        std::vector<std::string> quoted;
        for (const std::string& name : t.valued) quoted.push_back(Quoted(name));
        return Join(quoted) + ")";
    });
    return script + kZshFunction;
}

}  // namespace vemo
