#include "testing/foreign_files.h"

#include <algorithm>
#include <functional>
#include <random>

#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace vemo_testing {

namespace {

using namespace vemo_writer;
using Rng = std::mt19937;

uint32_t Random(Rng& rng, uint32_t low, uint32_t high) {
    return std::uniform_int_distribution<uint32_t>(low, high)(rng);
}

Bytes RandomBytes(Rng& rng, size_t count) {
    Bytes bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(Random(rng, 0, 255));
    return bytes;
}

std::string RandomName(Rng& rng, size_t length) {
    std::string name;
    for (size_t i = 0; i < length; ++i) name += static_cast<char>('a' + Random(rng, 0, 25));
    return name;
}

// How many entries a file of the form holds: none, the largest number, or a few.
size_t EntryCount(ForeignForm form, size_t largest, Rng& rng, uint32_t low, uint32_t high) {
    if (form == ForeignForm::kEmpty) return 0;
    return form == ForeignForm::kLargest ? largest : Random(rng, low, high);
}

// Every header field the description carries, set to something the writer does not choose.
void ScrambleHeader(HeaderFields& h, Rng& rng) {
    h.versionText = "\r\nForeign writer " + RandomName(rng, Random(rng, 0, 40)) + "\r\n\x1A";
    h.creatorText = RandomName(rng, Random(rng, 0, 255));
    h.descriptionText = RandomName(rng, Random(rng, 0, 255));
    h.infoByteA = static_cast<uint8_t>(Random(rng, 1, 255));
    h.infoValueA = Random(rng, 1, 0xFFFFFF);
    h.infoByteB = static_cast<uint8_t>(Random(rng, 1, 255));
    h.infoValueB = Random(rng, 1, 0xFFFFFF);
    h.dataVersionMajor = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
    h.dataVersionMinor = static_cast<uint8_t>(Random(rng, 0, 255));
    h.stampYear = static_cast<uint16_t>(Random(rng, 1990, 2100));
    h.stampMonth = static_cast<uint8_t>(Random(rng, 1, 12));
    h.stampDay = static_cast<uint8_t>(Random(rng, 1, 28));
    h.stampHour = static_cast<uint8_t>(Random(rng, 0, 23));
    h.stampMinute = static_cast<uint8_t>(Random(rng, 0, 59));
    h.stampSecond = static_cast<uint8_t>(Random(rng, 0, 59));
    h.formatRevision = static_cast<uint8_t>(Random(rng, 1, 255));
}

// The records of a file in the writer's order: where each record's place goes and, once built,
// where the writer put it (0 for an empty entry).
struct RecordSlots {
    std::vector<std::optional<uint32_t>*> places;
    std::vector<uint32_t> offsets;
};

// How the generator lays the records out again: each record in a shuffled order after a gap of
// random bytes, and in a cluttered file a copy of a record in a gap of its own.
class Relayout {
  public:
    Relayout(Rng& rng, ForeignForm form) : rng_(rng), form_(form) {}

    // Assigns the records' places from the layout of a first build ending at `end`.
    void Place(RecordSlots& slots, size_t dataStart, size_t end) {
        if (form_ != ForeignForm::kScrambled && form_ != ForeignForm::kCluttered) return;
        std::vector<size_t> order;
        std::vector<size_t> sizes(slots.offsets.size(), 0);
        std::vector<uint32_t> sorted;
        for (uint32_t offset : slots.offsets)
            if (offset != 0) sorted.push_back(offset);
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < slots.offsets.size(); ++i) {
            if (slots.offsets[i] == 0) continue;
            const auto next = std::upper_bound(sorted.begin(), sorted.end(), slots.offsets[i]);
            sizes[i] = (next != sorted.end() ? *next : end) - slots.offsets[i];
            order.push_back(i);
        }
        std::shuffle(order.begin(), order.end(), rng_);
        size_t at = dataStart + 2;
        for (size_t i : order) {
            at = Gap(at, Random(rng_, 0, 8));
            *slots.places[i] = static_cast<uint32_t>(at);
            at += sizes[i];
        }
        if (form_ == ForeignForm::kCluttered && !order.empty()) {
            copy_ = Copy{Gap(at, 3), size_t{**slots.places[order.front()]}, sizes[order.front()]};
        }
    }

    // Fills the gaps (and the copy) into the image built with the new places, and in a
    // cluttered file adds bytes after the data region.
    void Fill(FileImage& image) {
        for (const auto& [at, count] : gaps_) image.PatchAfterHeader(at, RandomBytes(rng_, count));
        const Bytes built = image.Build();
        if (copy_.size != 0) {
            image.PatchAfterHeader(copy_.at, Bytes(built.begin() + copy_.from,
                                                   built.begin() + copy_.from + copy_.size));
            loose_ += copy_.size;
        }
        if (form_ == ForeignForm::kCluttered) {
            const size_t trailing = Random(rng_, 1, 16);
            image.PatchAfterHeader(std::max(built.size(), copy_.at + copy_.size),
                                   RandomBytes(rng_, trailing));
            loose_ += trailing;
        }
    }

    size_t LooseBytes() const { return loose_; }

  private:
    size_t Gap(size_t at, size_t count) {
        if (count != 0) gaps_.push_back({at, count});
        loose_ += count;
        return at + count;
    }

    struct Copy {
        size_t at = 0;
        size_t from = 0;
        size_t size = 0;
    };
    Rng& rng_;
    ForeignForm form_;
    std::vector<std::pair<size_t, size_t>> gaps_;
    Copy copy_;
    size_t loose_ = 0;
};

// Builds an image from records, lays them out again and fills the gaps: `make` builds the image
// and reports the record slots in the writer's order.
ForeignFile Finish(std::function<FileImage(RecordSlots&)> make, uint8_t formatVersion,
                   ForeignForm form, Rng& rng) {
    RecordSlots slots;
    FileImage first = make(slots);
    ScrambleHeader(first.Header(), rng);
    const HeaderFields header = first.Header();
    const size_t end = first.Out().Size();
    uint32_t dataStart = 0;
    const Bytes firstBytes = first.Build();
    for (size_t i = 0; i < 4; ++i)
        dataStart = dataStart << 8 | firstBytes[first.HeaderCrcOffset() + 2 + i];
    Relayout relayout(rng, form);
    relayout.Place(slots, dataStart, end);
    RecordSlots again;
    FileImage image = make(again);
    image.Header() = header;
    image.Header().formatVersion = formatVersion;
    relayout.Fill(image);
    ForeignFile file;
    file.kind = image.Kind();
    file.bytes = image.Build();
    file.looseBytes = relayout.LooseBytes();
    return file;
}

// ---- Type files ----

Bytes Definition(Rng& rng, uint8_t version, ForeignForm form) {
    TypeDefinition def(version);
    const size_t fields = form == ForeignForm::kLargest ? 200 : Random(rng, 1, 4);
    const size_t nameLength = form == ForeignForm::kLargest ? 255 : Random(rng, 1, 12);
    def.Struct(RandomName(rng, nameLength), static_cast<uint16_t>(fields),
               NodeInfo(1, Random(rng, 0, 0xFFFFFF), 2, 0, 3, Random(rng, 0, 0xFFFFFF)));
    for (size_t i = 0; i < fields; ++i) {
        const int min = static_cast<int>(Random(rng, 0, 50));
        def.Scalar(RandomName(rng, Random(rng, 1, 8)), VEMO_TYPE_UNSIGNED_CHAR,
                   Bounds(min, min + Random(rng, 0, 200)));
    }
    return def.Data();
}

void Scramble(StoredTypeRecord& record, Rng& rng, uint8_t version, size_t entry) {
    record.reserved = {static_cast<uint16_t>(Random(rng, 1, 0xFFFF)),
                       static_cast<uint16_t>(Random(rng, 1, 0xFFFF))};
    if (version >= 3) record.obsolete = static_cast<uint8_t>(Random(rng, 0, 255));
    if (Random(rng, 0, 1) == 1) record.entryNumber = static_cast<uint16_t>(entry + 100);
    if (version >= 4) record.inNameIndex = Random(rng, 0, 3) != 0;
}

TypeFileContent TypeContent(Rng& rng, uint8_t version, ForeignForm form) {
    TypeFileContent c;
    c.formatVersion = version;
    c.userSet = Random(rng, 0, 1) == 1;
    for (uint16_t& word : c.infoWords1) word = static_cast<uint16_t>(Random(rng, 1, 0xFFFF));
    for (uint16_t& word : c.infoWords2) word = static_cast<uint16_t>(Random(rng, 1, 0xFFFF));
    if (form == ForeignForm::kEmpty) return c;
    const size_t records = form == ForeignForm::kLargest ? 3 : Random(rng, 1, 6);
    for (size_t i = 0; i < records; ++i) {
        StoredTypeRecord nvt(Definition(rng, version, form));
        Scramble(nvt, rng, version, i + 1);
        c.nvts.push_back(Random(rng, 0, 4) == 0 ? std::nullopt : std::optional(nvt));
        StoredTypeRecord cpt(Definition(rng, version, form), CptValueBlock(0, {{1}}));
        Scramble(cpt, rng, version, i + 1);
        c.cpts.push_back(cpt);
    }
    if (form == ForeignForm::kCluttered) {
        // Definitions no decoder makes sense of: the library opens the file all the same.
        ByteWriter junk;
        junk.CountedText(RandomName(rng, 5)).Raw(RandomBytes(rng, Random(rng, 0, 20)));
        c.nvts.push_back(StoredTypeRecord(junk.Data()));
        c.cpts.push_back(StoredTypeRecord(junk.Data()));
    }
    const size_t members = form == ForeignForm::kLargest ? 255 : Random(rng, 0, 5);
    StoredEnumSet set(RandomName(rng, 8), RandomName(rng, 8) + ".ENU");
    for (size_t i = 0; i < members; ++i)
        set.members.emplace_back(static_cast<uint8_t>(i), RandomName(rng, Random(rng, 1, 40)),
                                 static_cast<uint8_t>(Random(rng, 0, 255)),
                                 Random(rng, 0, 0xFFFFFF));
    set.reserved = static_cast<uint16_t>(Random(rng, 1, 0xFFFF));
    c.enumSets.push_back(set);
    return c;
}

template <typename Record>
void AddSlots(std::vector<std::optional<Record>>& records, const std::vector<uint32_t>& offsets,
              RecordSlots& slots) {
    for (size_t i = 0; i < records.size(); ++i) {
        slots.places.push_back(records[i] ? &records[i]->at : nullptr);
        slots.offsets.push_back(offsets[i]);
    }
}

ForeignFile TypeFile(uint8_t version, ForeignForm form, Rng& rng) {
    TypeFileContent content = TypeContent(rng, version, form);
    return Finish(
        [&](RecordSlots& slots) {
            TypeFileWriter writer(content);
            AddSlots(content.nvts, writer.Layout().nvtRecords, slots);
            AddSlots(content.cpts, writer.Layout().cptRecords, slots);
            AddSlots(content.enumSets, writer.Layout().enumSetRecords, slots);
            return writer.Image();
        },
        version, form, rng);
}

// ---- FPT files ----

FptInfoPairs RandomInfo(Rng& rng) {
    return {static_cast<uint8_t>(Random(rng, 0, 255)), Random(rng, 0, 0xFFFFFF),
            static_cast<uint8_t>(Random(rng, 0, 255)), Random(rng, 0, 0xFFFFFF)};
}

FptNvMember NvMember(Rng& rng) {
    FptNvMember m;
    m.name = "nvi" + RandomName(rng, Random(rng, 1, 10));
    m.memberNumber = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
    m.leadByte = static_cast<uint8_t>(Random(rng, 0, 255));
    m.info = RandomInfo(rng);
    m.attributeValue = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
    m.memberFlags = static_cast<uint8_t>(Random(rng, 0, 7));
    m.valueLength = static_cast<uint8_t>(Random(rng, 0, 4));
    for (Bytes& value : m.values) value = RandomBytes(rng, m.valueLength);
    m.extra = RandomBytes(rng, Random(rng, 0, 3));  // counted by the record length, unread
    return m;
}

FptCpMember CpMember(Rng& rng) {
    FptCpMember m;
    m.name = "cp" + RandomName(rng, Random(rng, 1, 10));
    m.attributeWord = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
    m.memberNumber = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
    m.arrayDetail1 = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
    m.info = RandomInfo(rng);
    m.valueFlags = static_cast<uint8_t>(Random(rng, 0, 15));
    m.valueLength = static_cast<uint16_t>(Random(rng, 0, 3));
    for (Bytes& value : m.values) value = RandomBytes(rng, m.valueLength);
    m.extra = RandomBytes(rng, Random(rng, 0, 3));
    return m;
}

FptProfile Profile(Rng& rng, uint8_t version, ForeignForm form, size_t entry) {
    FptProfile p;
    const bool largest = form == ForeignForm::kLargest;
    p.key = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
    p.name = RandomName(rng, largest ? 255 : Random(rng, 1, 20));
    if (Random(rng, 0, 1) == 1) p.entryNumber = static_cast<uint16_t>(entry + 50);
    p.reserved = static_cast<uint16_t>(Random(rng, 1, 0xFFFF));
    p.obsolete = static_cast<uint8_t>(Random(rng, 0, 1));
    p.inherit = static_cast<uint8_t>(Random(rng, 0, 1));
    p.info = RandomInfo(rng);
    p.tailByte = static_cast<uint8_t>(Random(rng, 1, 255));
    p.indexed = version < 4 || Random(rng, 0, 3) != 0;
    const size_t nv = largest ? 300 : Random(rng, 0, 4);
    const size_t cp = largest ? 260 : Random(rng, 0, 4);
    for (size_t i = 0; i < nv; ++i) p.nvMembers.push_back(NvMember(rng));
    for (size_t i = 0; i < cp; ++i) p.cpMembers.push_back(CpMember(rng));
    p.nvCount2 =
        static_cast<uint8_t>(nv > 255 ? nv - 255 + Random(rng, 0, 10) : Random(rng, 0, nv));
    p.cpCount2 = static_cast<uint8_t>(cp > 255 ? cp - 255 : Random(rng, 0, cp));
    return p;
}

ForeignFile FptFileOf(uint8_t version, ForeignForm form, Rng& rng) {
    FptFile file;
    file.formatVersion = version;
    file.userSet = Random(rng, 0, 1) == 1;
    file.scope = static_cast<uint8_t>(Random(rng, 0, 6));
    for (uint8_t& byte : file.programId) byte = static_cast<uint8_t>(Random(rng, 0, 255));
    for (uint16_t& word : file.infoWords1) word = static_cast<uint16_t>(Random(rng, 1, 0xFFFF));
    for (uint16_t& word : file.infoWords2) word = static_cast<uint16_t>(Random(rng, 1, 0xFFFF));
    const size_t count = EntryCount(form, 2, rng, 1, 6);
    for (size_t i = 0; i < count; ++i)
        file.entries.push_back(Random(rng, 0, 4) == 0
                                   ? std::nullopt
                                   : std::optional(Profile(rng, version, form, i + 1)));
    return Finish(
        [&](RecordSlots& slots) {
            FptLayout layout;
            FileImage image = BuildFptImage(file, &layout);
            AddSlots(file.entries, layout.profiles, slots);
            return image;
        },
        version, form, rng);
}

// ---- Language files ----

ForeignFile LanguageFileOf(uint8_t version, ForeignForm form, Rng& rng) {
    LanguageFile file;
    file.formatVersion = version;
    file.userSet = Random(rng, 0, 1) == 1;
    file.locale = Random(rng, 0, 0xFFFFFFFF);
    file.scope = static_cast<uint8_t>(Random(rng, 0, 6));
    file.extraField = Random(rng, 1, 0xFFFFFF);
    const size_t count = EntryCount(form, 300, rng, 1, 12);
    for (size_t i = 0; i < count; ++i) {
        if (Random(rng, 0, 5) == 0) {
            file.strings.push_back(EmptyString());
            continue;
        }
        const size_t length =
            form == ForeignForm::kLargest && i == 0 ? 0xFFFF - 4 : Random(rng, 0, 30);
        LanguageString string = Text(RandomName(rng, length));
        string.leadField = Random(rng, 0, 0xFFFFFF);  // not read: other writers put anything here
        string.reserved = static_cast<uint16_t>(Random(rng, 1, 0xFFFF));
        file.strings.push_back(string);
    }
    return Finish(
        [&](RecordSlots& slots) {
            FileImage image = LanguageImage(file);
            // The writer puts the records one after another in entry order.
            size_t at = image.BodyStart() + 4 + 3 + (version >= 3 ? 3 : 0) + 4 * count + 2;
            for (LanguageString& string : file.strings) {
                slots.places.push_back(string.empty ? nullptr : &string.at);
                slots.offsets.push_back(string.empty ? 0 : static_cast<uint32_t>(at));
                if (!string.empty) at += 9 + string.text.size();
            }
            return image;
        },
        version, form, rng);
}

// ---- Catalogs ----

ForeignFile CatalogOf(uint8_t version, ForeignForm form, Rng& rng) {
    CatalogDescription c;
    c.formatVersion = version;
    c.stale = Random(rng, 0, 1) == 1;
    const size_t directories = EntryCount(form, 250, rng, 1, 4);
    for (size_t i = 0; i < directories; ++i) {
        c.directories.push_back("/" + RandomName(rng, form == ForeignForm::kLargest ? 253 : 8) +
                                "/");
        CatalogRecordFrame frame;
        frame.number = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));  // written, never read
        c.directoryFrames.push_back(frame);
    }
    const size_t files = EntryCount(form, 300, rng, 1, 8);
    for (size_t i = 0; i < files; ++i) {
        CatalogFileEntry entry;
        entry.kind = static_cast<uint8_t>(Random(rng, 2, 5));
        entry.scope = static_cast<uint8_t>(Random(rng, 0, 6));
        for (uint8_t& byte : entry.programIdTemplate)
            byte = static_cast<uint8_t>(Random(rng, 0, 255));
        entry.directoryNumber =
            static_cast<uint16_t>(Random(rng, 0, static_cast<uint32_t>(directories)));
        entry.dataVersionMajor = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
        entry.locale = entry.kind == VEMO_FILE_LANGUAGE ? Random(rng, 0, 0xFFFFFFFF) : 0;
        entry.path = RandomName(rng, form == ForeignForm::kLargest ? 255 : Random(rng, 1, 20));
        entry.frame.number = static_cast<uint16_t>(Random(rng, 0, 0xFFFF));
        c.files.push_back(entry);
    }
    c.freeSpace = Random(rng, 0, 40);
    return Finish(
        [&](RecordSlots& slots) {
            CatalogLayout layout;
            FileImage image = CatalogImage(c, &layout);
            for (size_t i = 0; i < c.directories.size(); ++i) {
                slots.places.push_back(&c.directoryFrames[i].at);
                slots.offsets.push_back(layout.records[0][i]);
            }
            // The file records go into their kinds' lists in the order of c.files.
            std::array<size_t, 5> next{};
            for (CatalogFileEntry& entry : c.files) {
                const size_t list = CatalogListOf(entry.kind);
                slots.places.push_back(&entry.frame.at);
                slots.offsets.push_back(layout.records[list][next[list]++]);
            }
            return image;
        },
        version, form, rng);
}

const char* FormName(ForeignForm form) {
    switch (form) {
        case ForeignForm::kEmpty:
            return "empty";
        case ForeignForm::kScrambled:
            return "scrambled";
        case ForeignForm::kLargest:
            return "largest";
        default:
            return "cluttered";
    }
}

const char* KindName(uint32_t kind) {
    switch (kind) {
        case VEMO_FILE_CATALOG:
            return "catalog";
        case VEMO_FILE_LANGUAGE:
            return "language file";
        case VEMO_FILE_TYPE:
            return "type file";
        default:
            return "FPT file";
    }
}

}  // namespace

ForeignFile MakeForeignFile(uint32_t kind, uint8_t formatVersion, unsigned variant) {
    Rng rng(variant * 7919u + formatVersion * 131u + kind);
    const auto form = static_cast<ForeignForm>(variant % kForeignForms);
    ForeignFile file;
    switch (kind) {
        case VEMO_FILE_CATALOG:
            file = CatalogOf(formatVersion, form, rng);
            break;
        case VEMO_FILE_LANGUAGE:
            file = LanguageFileOf(formatVersion, form, rng);
            break;
        case VEMO_FILE_TYPE:
            file = TypeFile(formatVersion, form, rng);
            break;
        default:
            file = FptFileOf(formatVersion, form, rng);
            break;
    }
    file.what = std::string(KindName(kind)) + " v" + std::to_string(formatVersion) + ", " +
                FormName(form) + " #" + std::to_string(variant);
    return file;
}

}  // namespace vemo_testing
