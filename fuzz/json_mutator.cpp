// The mutator of the build target: an input that parses as JSON gets one change to one of its
// values (a number set to a boundary, a text cut or lengthened, an element dropped or doubled,
// a member dropped, a value replaced by one of another type), so that the fuzzer explores
// descriptions near valid ones instead of broken JSON. Other inputs are mutated as bytes.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// Provides libFuzzer's custom mutation hook. It parses the input, collects pointers to all values
// of the document, changes one of them in place through Mutate and writes compact JSON back into
// the fuzzer's buffer. LLVMFuzzerMutate, which libFuzzer supplies, takes over for input that does
// not parse, for results that are too long and for about one in sixteen of the rest. The choices
// made here come from one generator started with the given seed, so they can be repeated.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Json = nlohmann::ordered_json;

// Lists a container before its contents. The root is always included, so the list is never empty.
// The pointers hold only until the document's structure changes, hence a single change per call.
void CollectValues(Json& value, std::vector<Json*>& values) {
    values.push_back(&value);
    if (value.is_structured()) {
        for (Json& element : value) CollectValues(element, values);
    }
}

Json BoundaryNumber(std::minstd_rand& random, const Json& old) {
    static const int64_t kBoundaries[] = {
        0, 1, 2, -1, 127, 128, 255, 256, 32767, 65535, 65536, 2147483647, 4294967295, 4294967296};
    // The two extra picks step from the old value: 255 becomes 256 or 254. Anything but an integer
    // counts as 0 there.
    const size_t pick = random() % (std::size(kBoundaries) + 2);
    if (pick < std::size(kBoundaries)) return kBoundaries[pick];
    const int64_t base = old.is_number_integer() ? old.get<int64_t>() : 0;
    return pick == std::size(kBoundaries) ? base + 1 : base - 1;
}

Json ChangedText(std::minstd_rand& random, std::string text) {
    switch (random() % 4) {
        case 0:
            // The new length is always below the old one; the test for empty text avoids a
            // remainder by zero.
            return text.substr(0, text.empty() ? 0 : random() % text.size());
        case 1:
            return text + std::string(1 + random() % 300, static_cast<char>('0' + random() % 75));
        case 2:
            return text + text;
        default:
            return std::string();
    }
}

Json OtherType(std::minstd_rand& random) {
    switch (random() % 5) {
        case 0:
            return nullptr;
        case 1:
            return Json::array();
        case 2:
            return Json::object();
        case 3:
            return "x";
        default:
            return true;
    }
}

void ChangeStructure(std::minstd_rand& random, Json& value) {
    // An empty container has nothing to drop or double, and the remainders below need a size above
    // zero.
    if (value.empty()) {
        value = OtherType(random);
    } else if (value.is_array()) {
        const size_t at = random() % value.size();
        if (random() % 2 == 0) {
            value.erase(at);
        } else {
            const Json copy = value[at];
            value.insert(value.begin() + static_cast<ptrdiff_t>(at), copy);
        }
    } else {
        auto member = value.begin();
        std::advance(member, random() % value.size());
        value.erase(member);
    }
}

void Mutate(std::minstd_rand& random, Json& value) {
    if (random() % 8 == 0) {
        value = OtherType(random);
    } else if (value.is_number() || value.is_boolean()) {
        value = value.is_boolean() ? Json(!value.get<bool>()) : BoundaryNumber(random, value);
    } else if (value.is_string()) {
        value = ChangedText(random, value.get<std::string>());
    } else if (value.is_structured()) {
        ChangeStructure(random, value);
    } else {
        // Only null gets here, and it becomes a number.
        value = BoundaryNumber(random, value);
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    // The last argument turns exceptions off, so bad input comes back as a discarded value.
    Json document = Json::parse(data, data + size, nullptr, false);
    if (document.is_discarded() || random() % 16 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<Json*> values;
    CollectValues(document, values);
    Mutate(random, *values[random() % values.size()]);
    // A cut can split a UTF-8 character, on which a strict dump would throw; this handler writes a
    // replacement character instead.
    const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The buffer still holds the original input here, so the fallback mutates that.
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
