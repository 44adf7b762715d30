/*
 * Rebuilds a fuzz input from its text form by replaying commands, one per line, on a growing byte
 * buffer. BuildRecipe clears the result, walks the lines and hands each to Apply, which edits the
 * recipe's bytes in place, so the order of the lines decides the outcome. The first malformed line
 * stops the run and leaves the recipe half built: its contents count only after a true result.
 */
#include "fuzz/drivers/fuzz_recipe.h"

#include <charconv>
#include <sstream>

#include "fuzz/drivers/fuzz_inputs.h"
#include "fuzz/drivers/fuzz_seeds.h"

namespace fuzz {

namespace {

bool ParseNumber(const std::string& word, size_t* value) {
    const bool hex = word.starts_with("0x") || word.starts_with("0X");
    const char* first = word.data() + (hex ? 2 : 0);
    const char* last = word.data() + word.size();
    // from_chars stops at the first character it can't use, so the whole word must be consumed:
    // "12k" is refused, and so is a bare "0x".
    const auto result = std::from_chars(first, last, *value, hex ? 16 : 10);
    return first != last && result.ec == std::errc() && result.ptr == last;
}

bool ParseBytes(std::istringstream& words, vemo_writer::Bytes* bytes) {
    for (std::string word; words >> word;) {
        unsigned value = 0;
        const auto result = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        if (word.size() != 2 || result.ec != std::errc() || result.ptr != word.data() + 2) {
            return false;
        }
        bytes->push_back(static_cast<uint8_t>(value));
    }
    return true;
}

bool FindSeed(const std::string& input, const std::string& name, vemo_writer::Bytes* bytes) {
    for (Seed& seed : SeedsFor(input)) {
        if (seed.name == name) {
            *bytes = std::move(seed.bytes);
            return true;
        }
    }
    return false;
}

// Applies one command line; false when it is malformed.
bool Apply(const std::string& line, Recipe* recipe) {
    std::istringstream words(line);
    std::string command, word;
    words >> command;
    vemo_writer::Bytes& bytes = recipe->bytes;
    size_t number = 0;
    if (command == "input")
        return static_cast<bool>(words >> recipe->input) && FindFuzzInput(recipe->input) != nullptr;
    if (recipe->input.empty()) return false;
    // A seed replaces whatever earlier lines built, so it belongs before the edits.
    if (command == "seed") return words >> word && FindSeed(recipe->input, word, &bytes);
    if (command == "cut") {
        if (!(words >> word) || !ParseNumber(word, &number)) return false;
        if (number < bytes.size()) bytes.resize(number);
        return true;
    }
    if (command == "set") {
        vemo_writer::Bytes patch;
        if (!(words >> word) || !ParseNumber(word, &number) || !ParseBytes(words, &patch)) {
            return false;
        }
        // A patch beyond the end first fills the gap with zero bytes: three bytes at 0x31A need
        // 794 + 3 = 797 bytes.
        if (bytes.size() < number + patch.size()) bytes.resize(number + patch.size());
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<ptrdiff_t>(number));
        return true;
    }
    if (command == "append") return ParseBytes(words, &bytes);
    if (command == "text") {
        // The command is the first word, so the first "text" found is the command itself. Spaces
        // right after it are dropped and later ones kept; with nothing after it, only the line
        // feed is added.
        const size_t start = line.find_first_not_of(' ', line.find("text") + 4);
        const std::string text = start == std::string::npos ? "" : line.substr(start);
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\n');
        return true;
    }
    return false;
}

}  // namespace

bool BuildRecipe(std::string_view text, Recipe* recipe, std::string* error) {
    *recipe = Recipe();
    std::istringstream lines{std::string(text)};
    size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Skipped lines count too, so an error gives the line's place in the recipe text.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (!Apply(line, recipe)) {
            *error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
    }
    if (recipe->input.empty()) {
        *error = "no input line";
        return false;
    }
    return true;
}

}  // namespace fuzz
