// Walking decoded trees: every node, every detail query, and path searches by the names found.
#include <algorithm>
#include <string>

#include "testing/queries.h"

namespace sweep {

namespace {

// An unexpanded walk visits each node once, and a file of a few kilobytes cannot describe
// more nodes than this: a walk beyond it does not end.
constexpr size_t kNodeLimit = 100000;
// Expanded walks grow with the product of the array counts; this many nodes are enough.
constexpr size_t kExpandedNodes = 64;
// Path searches by the first names a walk delivered.
constexpr size_t kSearchedNames = 6;

// Malformed or unlikely paths: empty, an unclosed bracket, a missing index, and an index that does
// not fit in 32 bits (99999999999 is above 4294967295).
const char* const kOddPaths[] = {
    "", "[", "x[0]", "rows[2].cols[1]", "data[]", "data[99999999999].x"};

// True when a node was read and the walk can go on. A truncated name still counts: ReadNode offers
// a short buffer on every odd call, and without this case a walk would stop at its first long name
// there.
bool Delivered(VemoStatus status) {
    return status == VEMO_ERR_INCOMPLETE || status == VEMO_ERR_TRUNCATED;
}

// The nine detail queries.
enum Detail { kScalar, kInvalid, kFloat, kDouble, kBitfield, kEnum, kGroup, kReference, kArray };
// The divisor that turns a node number into a Detail in ReadDetails, so it has to keep step with
// the enumeration.
constexpr int kDetailCount = 9;

// Runs one detail query on the node the walk stands on. The values read are dropped; only the
// status is checked. Only the array query uses expand, and it is also the default case.
void ReadDetail(TypeTreeHandle tree, int detail, bool expand, Checker& check) {
    int32_t minimum = 0, maximum = 0;
    uint16_t factorA = 0, factorB = 0, factorC = 0, count = 0, nvtIndex = 0, enumWord = 0;
    uint8_t set = 0, width = 0, bitOffset = 0, enumByte = 0, scope = 0;
    uint32_t invalid = 0, isSigned = 0;
    float floatMin = 0, floatMax = 0;
    double doubleMin = 0, doubleMax = 0;
    switch (detail) {
        case kScalar:
            check(VemoGetScalarDetails(tree, &minimum, &maximum, &factorA, &factorB, &factorC),
                  "VemoGetScalarDetails");
            break;
        case kInvalid:
            check(VemoGetScalarInvalidValue(tree, &set, &invalid), "VemoGetScalarInvalidValue");
            break;
        case kFloat:
            check(VemoGetFloatDetails(tree, &floatMin, &floatMax), "VemoGetFloatDetails");
            break;
        case kDouble:
            check(VemoGetDoubleFloatDetails(tree, &doubleMin, &doubleMax),
                  "VemoGetDoubleFloatDetails");
            break;
        case kBitfield:
            check(VemoGetBitfieldDetails(tree, &width, &bitOffset, &isSigned, &minimum, &maximum,
                                         &factorA, &factorB, &factorC),
                  "VemoGetBitfieldDetails");
            break;
        case kEnum:
            check(VemoGetEnumDetails(tree, &enumByte, &enumWord, &minimum, &maximum),
                  "VemoGetEnumDetails");
            break;
        case kGroup:
            check(VemoGetStructUnionDetails(tree, &count), "VemoGetStructUnionDetails");
            break;
        case kReference:
            check(VemoGetReferenceDetails(tree, &scope, &nvtIndex), "VemoGetReferenceDetails");
            break;
        default:
            check(VemoGetArrayDetails(tree, expand ? 1 : 0, &count), "VemoGetArrayDetails");
            break;
    }
}

// The details of the node's own kind (an array's decide how the walk goes on), and, in turn,
// one of another kind, which must be refused.
void ReadDetails(TypeTreeHandle tree, uint32_t type, size_t n, bool expand, Checker& check) {
    // -1 marks an unused slot. Only scalars, the default case, fill both, since they have a second
    // query for the invalid value.
    int own[2] = {-1, -1};
    switch (type) {
        case VEMO_TYPE_FLOAT:
            own[0] = kFloat;
            break;
        case VEMO_TYPE_DOUBLE_FLOAT:
            own[0] = kDouble;
            break;
        case VEMO_TYPE_BITFIELD:
            own[0] = kBitfield;
            break;
        case VEMO_TYPE_ENUM:
            own[0] = kEnum;
            break;
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            own[0] = kGroup;
            break;
        case VEMO_TYPE_REFERENCE:
            own[0] = kReference;
            break;
        case VEMO_TYPE_ARRAY:
            own[0] = kArray;
            break;
        default:
            own[0] = kScalar;
            own[1] = kInvalid;
            break;
    }
    for (int detail : own) {
        if (detail >= 0) ReadDetail(tree, detail, expand, check);
    }
    // The node number picks the foreign query, so a long walk goes through them all. Node 10 of a
    // walk gives 10 % 9 = 1, kInvalid, which is asked of a structure but skipped for a scalar,
    // where it is one of its own. The array query is never used this way, as it steers the walk.
    const int other = static_cast<int>(n % kDetailCount);
    if (other != own[0] && other != own[1] && other != kArray) {
        ReadDetail(tree, other, expand, check);
    }
}

// Reads one node; a short name buffer on every other call exercises truncated names.
VemoStatus ReadNode(TypeTreeHandle tree, size_t n, Checker& check, std::string* name,
                    uint32_t* nodeType = nullptr) {
    uint32_t type = 0, value1 = 0, value2 = 0, value3 = 0;
    uint16_t offset = 0, size = 0;
    uint8_t byte1 = 0, byte2 = 0, byte3 = 0;
    char buffer[96] = {};
    uint16_t length = n % 2 == 0 ? sizeof buffer : 3;
    VemoStatus status =
        check(VemoReadTypeTreeNode(tree, &type, &offset, &size, buffer, &length, &byte1, &value1,
                                   &byte2, &value2, &byte3, &value3),
              "VemoReadTypeTreeNode");
    // A truncated name is reported as empty, so that Walk never collects a cut-off name for the
    // path searches.
    if (name != nullptr) *name = status == VEMO_ERR_INCOMPLETE ? buffer : "";
    if (nodeType != nullptr) *nodeType = type;
    return status;
}

// One walk; an unexpanded walk that does not end is a failure.
void Walk(TypeTreeHandle tree, bool expand, Checker& check, std::vector<std::string>* names) {
    uint16_t rootSize = 0;
    uint32_t references = 0;
    if (check(VemoScanTypeTree(tree, &rootSize, &references), "VemoScanTypeTree") != VEMO_OK)
        return;
    const size_t limit = expand ? kExpandedNodes : kNodeLimit;
    for (size_t n = 0;; ++n) {
        // Tested before the read, so an expanded walk reads at most 64 nodes and then stops
        // without a failure, while an unexpanded one that gets this far is reported.
        if (n == limit) {
            if (!expand) check.Fail("an unexpanded walk does not end");
            return;
        }
        std::string name;
        uint32_t type = 0;
        if (!Delivered(ReadNode(tree, n, check, &name, &type))) return;
        // Drops an index from the name: "data[3]" is kept as "data". Without a bracket, find
        // returns npos and the whole name is kept.
        if (names != nullptr && !name.empty()) names->push_back(name.substr(0, name.find('[')));
        // Must come before the next read, since the queries describe the node just read and an
        // array's decides what that read delivers.
        ReadDetails(tree, type, n, expand, check);
    }
}

// Searches for the path twice, with 0 and with 1 as the second argument, and reads a node after
// each search whether or not it found anything, to try the position it left. The second search
// needs the root to have been read and is skipped otherwise.
void FindPath(TypeTreeHandle tree, const std::string& path, Checker& check) {
    check(VemoFindTypeTreeNode(tree, 0, path.c_str()), "VemoFindTypeTreeNode");
    ReadNode(tree, 0, check, nullptr);
    // From the root, when the walk can stand on it.
    check(VemoScanTypeTree(tree, nullptr, nullptr), "VemoScanTypeTree");
    if (Delivered(ReadNode(tree, 0, check, nullptr))) {
        check(VemoFindTypeTreeNode(tree, 1, path.c_str()), "VemoFindTypeTreeNode");
        ReadNode(tree, 0, check, nullptr);
    }
}

}  // namespace

// Walks the tree unexpanded and expanded, then searches it by path. The tree stays the caller's to
// free, and its walk is left at no particular node, so the caller must scan again before reading
// on.
void WalkTree(TypeTreeHandle tree, Checker& check, std::vector<std::string>* rootName) {
    std::vector<std::string> found;
    Walk(tree, false, check, &found);
    // Has to come before the sort, while the first name found is still the first one the walk
    // delivered.
    if (rootName != nullptr && !found.empty()) rootName->push_back(found.front());
    Walk(tree, true, check, nullptr);
    // Sorting brings equal names together, which unique needs in order to drop them all: rows,
    // cols, rows becomes cols, rows. The names kept for searching are therefore the first six in
    // sort order, not in walk order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (found.size() > kSearchedNames) found.resize(kSearchedNames);
    for (const std::string& name : found) FindPath(tree, name, check);
    for (const char* path : kOddPaths) FindPath(tree, path, check);
    check(VemoFindTypeTreeNode(tree, 0, nullptr), "VemoFindTypeTreeNode");
}

void ReadAllNodes(TypeTreeHandle tree, Checker& check) {
    Walk(tree, false, check, nullptr);
}

// Accepts any status from VEMO_OK to VEMO_ERR_EMPTY_RECORD, errors included, and hands it back
// unchanged, so a call can be checked and tested in one expression. A caller that needs success
// must compare the result itself.
VemoStatus Checker::operator()(VemoStatus status, const char* call) {
    if (status < VEMO_OK || status > VEMO_ERR_EMPTY_RECORD) {
        Fail(std::string(call) + " returned " + std::to_string(status));
    }
    return status;
}

// Lists the numbers from 0 to one past the count, then 0xFFFF unless the run has already reached
// it. A count of 3 gives 0, 1, 2, 3, 4 and 0xFFFF; a count of 0 still gives 0, 1 and 0xFFFF.
std::vector<uint32_t> EntryNumbers(uint32_t count) {
    std::vector<uint32_t> numbers;
    for (uint32_t n = 0; n <= count + 1; ++n) numbers.push_back(n);
    if (count + 1 < 0xFFFF) numbers.push_back(0xFFFF);
    return numbers;
}

// Thins out EntryNumbers for long lists. Up to a count of 18 both give the same numbers; for a
// count of 100 this one takes 0 to 16 singly and goes on with 23, 30 and so on in steps of seven.
std::vector<uint32_t> SampledPositions(uint32_t count) {
    constexpr uint32_t kEvery = 16, kStep = 7;
    std::vector<uint32_t> positions;
    for (uint32_t n = 0; n <= count + 1; n += n < kEvery || n + 2 >= count ? 1 : kStep) {
        positions.push_back(n);
    }
    if (count + 1 < 0xFFFF) positions.push_back(0xFFFF);
    return positions;
}

}  // namespace sweep
