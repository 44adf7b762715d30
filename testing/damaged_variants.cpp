#include "testing/damaged_variants.h"

#include <algorithm>
#include <random>
#include <span>

namespace sweep {

namespace {

constexpr size_t kFormatVersionField = 786;
constexpr size_t kTextFieldsEnd = 768;      // the three fixed text blocks end here
constexpr size_t kCoarseStep = 8;           // truncation step through the text blocks
constexpr size_t kTruncationsBeyond = 32;   // sampled truncations past the index region
constexpr size_t kRecordSlack = 64;         // step-1 truncations into the first records
constexpr size_t kRecordFlipVariants = 80;  // seeded random variants in the records
constexpr size_t kBodyFlipVariants = 20;    // and anywhere after the header texts
constexpr size_t kTextStepOneEnd = 300;     // text files: damage at every byte up to here
constexpr size_t kMaxFlipsPerVariant = 4;
constexpr size_t kIndexStepOneEnd = 1088;  // byte changes at every byte up to here
constexpr size_t kTableStep = 5;           // then at every fifth

uint32_t ReadBig(const Bytes& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}

void WriteBig16(Bytes& bytes, size_t at, uint16_t value) {
    if (at + 2 > bytes.size()) return;
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}

uint16_t CrcOver(const Bytes& bytes, uint64_t from, uint64_t to, uint16_t crc) {
    to = std::min<uint64_t>(to, bytes.size());
    if (from >= to) return crc;
    return vemo_writer::Crc16Arc(std::span(bytes).subspan(from, to - from), crc);
}

void AddTruncations(const Bytes& valid, size_t indexEnd, std::vector<Variant>& out) {
    std::vector<size_t> positions;
    for (size_t p = 0; p < std::min(kTextFieldsEnd, valid.size()); p += kCoarseStep)
        positions.push_back(p);
    for (size_t p = kTextFieldsEnd; p < std::min(indexEnd + kRecordSlack, valid.size()); ++p) {
        positions.push_back(p);
    }
    const size_t from = std::min(indexEnd + kRecordSlack, valid.size());
    for (size_t i = 0; i < kTruncationsBeyond && from < valid.size(); ++i) {
        positions.push_back(from + (valid.size() - from) * i / kTruncationsBeyond);
    }
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (size_t p : positions) {
        out.push_back({"cut to " + std::to_string(p), Bytes(valid.begin(), valid.begin() + p)});
    }
}

void AddByteChanges(const Bytes& valid, const std::vector<size_t>& offsets,
                    std::vector<Variant>& out) {
    for (size_t at : offsets) {
        if (at >= valid.size()) continue;
        const uint8_t original = valid[at];
        const uint8_t values[] = {0x00, 0xFF, static_cast<uint8_t>(original + 1)};
        for (uint8_t value : values) {
            if (value == original) continue;
            Variant variant{"byte " + std::to_string(at) + " = " + std::to_string(value), valid};
            variant.bytes[at] = value;
            out.push_back(std::move(variant));
        }
    }
}

// Flips in [from, valid.size()), with a fixed seed so every run sees the same variants.
void AddRandomFlips(const Bytes& valid, size_t from, size_t count, uint32_t seed,
                    std::vector<Variant>& out) {
    if (from >= valid.size()) return;
    std::mt19937 random(seed);
    for (size_t n = 0; n < count; ++n) {
        Variant variant{"flips", valid};
        const size_t flips = 1 + random() % kMaxFlipsPerVariant;
        for (size_t i = 0; i < flips; ++i) {
            const size_t at = from + random() % (valid.size() - from);
            const uint8_t mask = static_cast<uint8_t>(1 + random() % 255);
            variant.bytes[at] ^= mask;
            variant.label += " " + std::to_string(at) + "^" + std::to_string(mask);
        }
        out.push_back(std::move(variant));
    }
}

void AddReplacements(const Bytes& valid, const std::vector<TextReplacement>& replacements,
                     std::vector<Variant>& out) {
    const std::string text(valid.begin(), valid.end());
    for (const TextReplacement& r : replacements) {
        const size_t at = text.find(r.from);
        if (at == std::string::npos) continue;
        const std::string damaged = text.substr(0, at) + r.to + text.substr(at + r.from.size());
        out.push_back({"\"" + r.from + "\" replaced", Bytes(damaged.begin(), damaged.end())});
    }
}

// The file under the magic and each supported format version of every other binary kind, so
// that each reader meets the body of every other kind.
void AddKindConfusions(const SweepCase& sweepCase, const Bytes& valid, std::vector<Variant>& out) {
    struct Range {
        SweepKind kind;
        uint8_t lowest;
        uint8_t highest;
    };
    const Range ranges[] = {{SweepKind::Type, 2, 5},
                            {SweepKind::Fpt, 1, 4},
                            {SweepKind::Language, 1, 3},
                            {SweepKind::Catalog, 1, 2}};
    for (const Range& range : ranges) {
        if (range.kind == sweepCase.kind) continue;
        const std::string magic = vemo_writer::KindMagic(FileKindOf(range.kind), false);
        for (uint8_t version = range.lowest; version <= range.highest; ++version) {
            Variant variant{"read as " + magic + " version " + std::to_string(version), valid,
                            range.kind};
            std::copy(magic.begin(), magic.end(), variant.bytes.begin());
            variant.bytes[kFormatVersionField] = version;
            out.push_back(std::move(variant));
        }
    }
}

}  // namespace

Bytes Resigned(uint32_t kind, Bytes bytes) {
    if (bytes.size() < 790) return bytes;
    const bool large = vemo_writer::HasLargeHeaderForm(kind, bytes[786]);
    const uint32_t headerLength = ReadBig(bytes, 788, large ? 4 : 2);
    const size_t crcField = large ? 792 : 790;
    const uint32_t dataStart = ReadBig(bytes, crcField + 2, 4);
    const uint32_t dataLength = ReadBig(bytes, crcField + 6, 4);
    if (dataStart != 0 && uint64_t{dataStart} + 2 <= bytes.size()) {
        WriteBig16(bytes, dataStart,
                   CrcOver(bytes, uint64_t{dataStart} + 2, uint64_t{dataStart} + dataLength, 0));
    }
    uint16_t crc = CrcOver(bytes, 0, std::min<uint64_t>(crcField, headerLength), 0);
    crc = CrcOver(bytes, crcField + 2, headerLength, crc);
    WriteBig16(bytes, crcField, crc);
    return bytes;
}

std::vector<Variant> DamagedVariants(const SweepCase& sweepCase, const SweepFile& valid) {
    const Bytes& bytes = valid.bytes;
    const uint32_t seed =
        0x5EED0000u + static_cast<uint32_t>(sweepCase.kind) * 16 + sweepCase.version;
    std::vector<Variant> out;
    if (IsTextKind(sweepCase.kind)) {
        // Every position of the first reads of a line, then a coarser step.
        std::vector<size_t> positions;
        for (size_t p = 0; p < bytes.size(); p += p < kTextStepOneEnd ? 1 : kCoarseStep) {
            positions.push_back(p);
        }
        for (size_t p : positions) {
            out.push_back({"cut to " + std::to_string(p), Bytes(bytes.begin(), bytes.begin() + p)});
        }
        AddByteChanges(bytes, positions, out);
        AddRandomFlips(bytes, 0, kRecordFlipVariants, seed, out);
        AddReplacements(bytes, valid.replacements, out);
        return out;
    }
    // The index lies between the header and the data region, whose CRC bytes end it.
    const size_t indexEnd = std::min<size_t>(valid.dataStart + 2, bytes.size());
    AddTruncations(bytes, indexEnd, out);
    std::vector<size_t> fields = {0, 1, 2, 3, 4, 255, 256, 511, 512, 767};
    // Every byte of the header fields and the first index fields; further into long offset
    // tables, whose entries are all alike, a step that meets each byte position of an entry.
    for (size_t at = kTextFieldsEnd; at < indexEnd; at += at < kIndexStepOneEnd ? 1 : kTableStep) {
        if (at <= valid.carriedStart || at >= valid.carriedEnd) fields.push_back(at);
    }
    AddByteChanges(bytes, fields, out);
    AddRandomFlips(bytes, indexEnd, kRecordFlipVariants, seed, out);
    AddRandomFlips(bytes, kTextFieldsEnd, kBodyFlipVariants, seed + 1, out);
    AddKindConfusions(sweepCase, bytes, out);
    return out;
}

}  // namespace sweep
