// Type trees driven by a call sequence: each input byte picks the next call (construction,
// walking, details, path searches, grafts, value overrides, decoding and resolving NVTs of a
// valid type file), the bytes after it give the call's arguments. Four trees are kept; every
// one still held at the end is freed.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/drivers/fuzz_inputs.h"

namespace fuzz {

namespace {

using sweep::SweepKind;

// Runs an input as a small program over four tree slots. RunTypeTreeCalls makes the type
// directory, then hands the input to a TreeCalls object, whose Run reads one code byte per call
// and lets the chosen method take its own arguments from the same cursor. Apart from Graft's
// second tree, the methods work on the slot that current_ selects. The file and catalog handles
// open on first use and stay open until the destructor, which has to run before
// CheckNothingRegistered.
constexpr size_t kTrees = 4;
// Bounds the work of one input, however long it is; bytes left after the last call are ignored.
constexpr size_t kMaxCalls = 512;
constexpr size_t kImageSize = 0x10000;  // a value image as large as a root can be

// Reads the arguments from the input; past its end every value is 0.
class Arguments {
  public:
    explicit Arguments(Input input) : input_(input) {}
    bool More() const { return at_ < input_.size(); }
    // at_ moves only while More() holds, so it stops at the input's size and a call cut short by
    // the end finishes with zeros.
    uint8_t U8() { return More() ? input_[at_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() << 8 | U8()); }
    uint32_t U32() { return uint32_t{U16()} << 16 | U16(); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    // Copies the bits instead of converting the number, so infinities and NaNs can reach the
    // setters: the bits 0x7F800000 give infinity.
    float F32() {
        const uint32_t bits = U32();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double F64() {
        const uint64_t bits = uint64_t{U32()} << 32 | U32();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A text of up to 31 characters.
    std::string Text() {
        // The length byte is reduced first: 37 gives 5 characters. A character may be 0, and a
        // caller passing c_str() then hands over a shorter name.
        std::string text(U8() % 32, '\0');
        for (char& c : text) c = static_cast<char>(U8());
        return text;
    }

  private:
    Input input_;
    size_t at_ = 0;
};

// A value image: one byte repeated, with a few bytes of the input at its start.
void FillImage(std::vector<uint8_t>& image, Arguments& args) {
    // The whole image is overwritten, so nothing from an earlier override shows through.
    std::fill(image.begin(), image.end(), args.U8());
    // At most 15 bytes are written, so the image must have at least that many.
    for (size_t i = 0, n = args.U8() % 16; i < n; ++i) image[i] = args.U8();
}

// A directory with a valid type file (its NVTs hold references) and the catalog over it.
const std::string& TypeDirectory() {
    // Made once per process and shared by later inputs; only the handles that TreeCalls opens
    // belong to a single run.
    static const std::string directory = [] {
        const std::string made = FreshDirectory("trees");
        vemo_writer::WriteFileBytes(made + "/STANDARD.TYP",
                                    sweep::BuildValidFile({"type", SweepKind::Type, 3}).bytes);
        FileInfoHandle catalog = nullptr;
        if (VemoOpenCatalog(made.c_str(), 0, &catalog) == VEMO_OK) VemoCloseCatalog(catalog);
        return made;
    }();
    return directory;
}

class TreeCalls {
  public:
    TreeCalls(Input input, sweep::Checker& check) : args_(input), check_(check) {}
    // Frees the trees first, then closes the file and the catalog. Free skips empty slots, so a
    // tree that Graft gave away is not freed again.
    ~TreeCalls() {
        for (TypeTreeHandle& tree : trees_) Free(tree);
        if (file_ != nullptr) check_(VemoCloseFile(file_), "VemoCloseFile");
        if (catalog_ != nullptr) check_(VemoCloseCatalog(catalog_), "VemoCloseCatalog");
    }

    void Run() {
        // Both conditions are tested between calls only, so a call that has started always gets
        // its full set of arguments.
        for (size_t n = 0; n < kMaxCalls && args_.More(); ++n) Call(args_.U8());
    }

  private:
    // Returns the slot itself, not a copy of the handle, so that &Tree() can serve as the output
    // of the calls that make a tree.
    TypeTreeHandle& Tree() { return trees_[current_]; }
    void Free(TypeTreeHandle& tree) {
        if (tree != nullptr) check_(VemoFreeTypeTree(tree), "VemoFreeTypeTree");
        tree = nullptr;
    }

    // Opens with CRC checking on. If opening leaves the handle null, the next use tries again, and
    // Decode checks for null before going on.
    FileInfoHandle File() {
        if (file_ == nullptr) {
            const std::string path = TypeDirectory() + "/STANDARD.TYP";
            check_(VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file_), "VemoOpenFile");
        }
        return file_;
    }
    FileInfoHandle Catalog() {
        if (catalog_ == nullptr) {
            check_(VemoOpenCatalog(TypeDirectory().c_str(), 1, &catalog_), "VemoOpenCatalog");
        }
        return catalog_;
    }

    void NewNode() {
        // Gives types 0 to 17. The slot is then passed as it stands, empty or already holding a
        // tree, whereas Decode frees it first.
        const uint32_t type = args_.U8() % 18;
        const std::string name = args_.Text();
        const uint32_t byte1 = args_.U8(), value1 = args_.U32(), byte2 = args_.U8();
        check_(VemoNewTypeTreeNode(type, name.c_str(), byte1, value1, byte2, args_.U32(),
                                   args_.U8(), args_.U32(), &Tree()),
               "VemoNewTypeTreeNode");
    }

    // The setter is chosen without regard to the node in the tree, so setters also meet nodes of
    // other types and empty slots. A selector of 13 gives 13 % 9 = 4, the bitfield details.
    void SetDetails(uint8_t which) {
        TypeTreeHandle tree = Tree();
        switch (which % 9) {
            case 0: {
                // The order in which a call's arguments are evaluated is unspecified. Reading all
                // but one value into locals first fixes which part of the input feeds which
                // parameter.
                const int32_t minimum = args_.S32(), maximum = args_.S32();
                const uint32_t a = args_.U16(), b = args_.U16();
                check_(VemoSetScalarDetails(tree, minimum, maximum, a, b, args_.U16()),
                       "VemoSetScalarDetails");
                break;
            }
            case 1:
                check_(VemoSetScalarInvalidValue(tree, args_.U32()), "VemoSetScalarInvalidValue");
                break;
            case 2: {
                const float minimum = args_.F32();
                check_(VemoSetFloatDetails(tree, minimum, args_.F32()), "VemoSetFloatDetails");
                break;
            }
            case 3: {
                const double minimum = args_.F64();
                check_(VemoSetDoubleFloatDetails(tree, minimum, args_.F64()),
                       "VemoSetDoubleFloatDetails");
                break;
            }
            case 4: {
                // Width and offset are passed on unreduced, from 0 to 255; only the sign flag is
                // cut to one bit.
                const uint32_t width = args_.U8(), offset = args_.U8(), isSigned = args_.U8() & 1;
                const int32_t minimum = args_.S32(), maximum = args_.S32();
                const uint32_t a = args_.U16(), b = args_.U16();
                check_(VemoSetBitfieldDetails(tree, width, offset, isSigned, minimum, maximum, a, b,
                                              args_.U16()),
                       "VemoSetBitfieldDetails");
                break;
            }
            case 5: {
                const uint32_t enumByte = args_.U8(), enumWord = args_.U16();
                const int32_t minimum = args_.S32();
                check_(VemoSetEnumDetails(tree, enumByte, enumWord, minimum, args_.S32()),
                       "VemoSetEnumDetails");
                break;
            }
            case 6:
                check_(VemoSetArrayDetails(tree, args_.U16()), "VemoSetArrayDetails");
                break;
            case 7:
                check_(VemoSetStructUnionDetails(tree, args_.U8()), "VemoSetStructUnionDetails");
                break;
            default: {
                const uint32_t scope = args_.U8(), index = args_.U16();
                check_(VemoSetReferenceDetails(tree, scope, index, args_.U16()),
                       "VemoSetReferenceDetails");
                break;
            }
        }
    }

    void ReadNode() {
        uint32_t type = 0, info1 = 0, info2 = 0, info3 = 0;
        // The length passed along with the buffer is 0 to 39, within the 40 bytes of name: a byte
        // of 45 gives 5.
        uint16_t offset = 0, size = 0, nameLength = args_.U8() % 40;
        uint8_t byte1 = 0, byte2 = 0, byte3 = 0;
        char name[40] = {};
        check_(VemoReadTypeTreeNode(Tree(), &type, &offset, &size, name, &nameLength, &byte1,
                                    &info1, &byte2, &info2, &byte3, &info3),
               "VemoReadTypeTreeNode");
    }

    void Graft() {
        TypeTreeHandle& subtree = trees_[args_.U8() % kTrees];
        // When the input picks the current slot, the tree is offered as its own subtree. The slot
        // keeps its handle afterwards, so the destructor still frees it.
        if (&subtree == &Tree()) {
            check_(VemoGraftReference(Tree(), Tree()), "VemoGraftReference");
            return;
        }
        if (check_(VemoGraftReference(Tree(), subtree), "VemoGraftReference") == VEMO_OK) {
            // Without this the slot would keep a handle that now belongs to the other tree, and a
            // later call or the destructor would use it again.
            subtree = nullptr;  // consumed
        }
    }

    void Override(bool extended) {
        // All three images are filled even when only two are passed, so both forms read their
        // arguments in the same layout.
        FillImage(images_[0], args_);
        FillImage(images_[1], args_);
        FillImage(images_[2], args_);
        const uint8_t absent = args_.U8();
        // A set bit n replaces image n with null: 5 is binary 101, so images 0 and 2 are absent
        // and image 1 is passed. Bit 2 matters only to the extended form.
        auto image = [&](size_t n) { return absent & (1 << n) ? nullptr : images_[n].data(); };
        if (extended) {
            check_(VemoApplyValOverrideEx(Tree(), image(0), image(1), image(2)),
                   "VemoApplyValOverrideEx");
        } else {
            check_(VemoApplyValOverride(Tree(), image(0), image(1)), "VemoApplyValOverride");
        }
    }

    void Decode(bool cpt) {
        // Empties the slot before decoding, since the new handle would otherwise overwrite the old
        // one and leave that tree unfreed. The slot stays empty if the file cannot be opened.
        Free(Tree());
        if (File() == nullptr) return;
        const uint32_t index = args_.U8() % 12;
        if (!cpt) {
            check_(VemoGetNVT(file_, index, &Tree()), "VemoGetNVT");
            return;
        }
        uint32_t flag = 0;
        uint16_t size = 0;
        check_(VemoGetCPT(file_, index, &Tree(), &flag, nullptr, nullptr, nullptr, &size),
               "VemoGetCPT");
    }

    void Resolve() {
        if (Catalog() == nullptr) return;
        uint16_t rootSize = 0;
        const uint8_t device[8] = {};
        check_(VemoResolveAllTypeTreeRefs(catalog_, device, Tree(), &rootSize),
               "VemoResolveAllTypeTreeRefs");
    }

    void Call(uint8_t code) {
        // Construction and details each own two of the sixteen codes, the other calls one. The
        // bytes 0x12 and 0x0D give 18 % 16 = 2, SetDetails, with 13 as its selector.
        switch (code % 16) {
            case 0:
            case 1:
                NewNode();
                break;
            case 2:
            case 3:
                SetDetails(args_.U8());
                break;
            case 4: {
                uint16_t rootSize = 0;
                uint32_t references = 0;
                check_(VemoScanTypeTree(Tree(), &rootSize, &references), "VemoScanTypeTree");
                break;
            }
            case 5:
                ReadNode();
                break;
            case 6: {
                const uint32_t fromCurrent = args_.U8() & 1;
                check_(VemoFindTypeTreeNode(Tree(), fromCurrent, args_.Text().c_str()),
                       "VemoFindTypeTreeNode");
                break;
            }
            case 7: {
                uint16_t count = 0;
                check_(VemoGetArrayDetails(Tree(), args_.U8() & 1, &count), "VemoGetArrayDetails");
                break;
            }
            case 8:
                // The tree helpers run only on a filled slot. Calls such as the scan, the node
                // read and the path search take an empty slot too, so null handles reach them.
                if (Tree() != nullptr) sweep::WalkTree(Tree(), check_);
                break;
            case 9:
                Graft();
                break;
            case 10:
                Override(args_.U8() & 1);
                break;
            case 11:
                Decode(args_.U8() & 1);
                break;
            case 12:
                Resolve();
                break;
            case 13:
                Free(Tree());
                break;
            case 14:
                // Trees in the other slots stay as they are, which lets Graft join trees built at
                // different times.
                current_ = args_.U8() % kTrees;
                break;
            default:
                if (Tree() != nullptr) sweep::ReadAllNodes(Tree(), check_);
                break;
        }
    }

    Arguments args_;
    sweep::Checker& check_;
    std::array<TypeTreeHandle, kTrees> trees_{};
    size_t current_ = 0;
    FileInfoHandle file_ = nullptr;
    FileInfoHandle catalog_ = nullptr;
    // Allocated once for each TreeCalls and reused by every override, rather than once per call.
    std::array<std::vector<uint8_t>, 3> images_{std::vector<uint8_t>(kImageSize),
                                                std::vector<uint8_t>(kImageSize),
                                                std::vector<uint8_t>(kImageSize)};
};

}  // namespace

void RunTypeTreeCalls(Input input, sweep::Checker& check) {
    check.SetContext("type tree calls");
    // Makes the directory ahead of the sequence, whichever call comes first; later runs find it
    // made.
    TypeDirectory();
    {
        // The inner block ends the object's life here: its destructor must release the trees and
        // handles before the check below.
        TreeCalls calls(input, check);
        calls.Run();
    }
    CheckNothingRegistered(check);
}

}  // namespace fuzz
