// Identifying files on disk.
#include "resource_kind.h"

#include <vemo32r.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "library.h"
#include "output.h"

namespace vemo {

namespace {

bool IsWrongKind(VemoStatus status) {
    return status == VEMO_ERR_NOT_TYPE_FILE || status == VEMO_ERR_NOT_FPT_FILE ||
           status == VEMO_ERR_NOT_LANGUAGE_FILE;
}

std::string UpperExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // toupper is undefined for negative values, which a plain char holds for bytes above 0x7F
    // where char is signed; hence the cast.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

// The first byte is the most significant: 01 02 gives 258. With a count above 4 the leading bytes
// would be shifted out of the result.
uint32_t BigEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

// Tries the three opens in turn and takes the first kind whose open does not answer "wrong kind".
// A file that fails for another reason, such as damage past its magic, therefore still gets its
// kind.
uint32_t ResourceKindOf(const std::string& path) {
    // Each kind's open refuses another kind's magic with that kind's own status; a file too
    // short for a magic fails the same way for all three and is of none.
    uint32_t kind = 0;
    VemoStatus first = VEMO_OK;
    bool sameFailure = true;
    for (uint32_t candidate : {VEMO_FILE_LANGUAGE, VEMO_FILE_TYPE, VEMO_FILE_FPT}) {
        FileInfoHandle handle = nullptr;
        VemoStatus status = VemoOpenFile(path.c_str(), candidate, 0, 0, &handle);
        File file(handle);
        if (candidate == VEMO_FILE_LANGUAGE) first = status;
        // Stays true only when all three opens fail with one and the same status. A file too short
        // for a magic makes the language open fail with something other than a wrong-kind status,
        // which sets kind to VEMO_FILE_LANGUAGE; this flag is what discards that answer below.
        sameFailure = sameFailure && status == first && status != VEMO_OK;
        if (!IsWrongKind(status) && kind == 0) kind = candidate;
    }
    if (kind != 0 && !sameFailure) return kind;
    // Goes by the name alone: the file is not looked into, and need not even exist.
    return UpperExtension(path) == ".FMT" ? VEMO_FILE_FORMAT : 0;
}

bool HasResourceName(const std::string& path, const std::vector<LanguageRow>& languages) {
    std::string extension = UpperExtension(path);
    if (extension == ".TYP" || extension == ".FPT" || extension == ".FMT") return true;
    // Four characters are the dot and three letters, as in ".deu"; other lengths cannot match and
    // skip the loop.
    if (extension.size() != 4) return false;
    for (const LanguageRow& row : languages) {
        std::string known = "." + row.extension;
        for (char& c : known) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (known == extension) return true;
    }
    return false;
}

bool HasTextFileName(const std::string& path) {
    std::string extension = UpperExtension(path);
    return extension == ".FMT" || extension == ".INF";
}

std::string CutShortText(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return "";
    // Sized for the longer of the two header forms. A short read leaves the rest zero, but the
    // size checks below keep those bytes from being used.
    std::array<uint8_t, 802> header{};
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!stream) return "";
    const size_t got = std::fread(header.data(), 1, header.size(), stream.get());
    const std::string magic(reinterpret_cast<const char*>(header.data()), std::min<size_t>(got, 4));
    if (magic.size() < 4 || (magic[0] != 'S' && magic[0] != 'U')) return "";
    const std::string rest = magic.substr(1);
    if (rest != "TYP" && rest != "FPT" && rest != "RES" && rest != "CAT") return "";
    // The header ends at 800, or at 802 from format version 3 (type files) or 2 (the others),
    // where the header length field is 32 bits wide.
    uintmax_t expected = 800;
    // 787 bytes is the least that includes the version byte at offset 786. A shorter file is
    // measured against the 800 byte header.
    if (size >= 787) {
        const bool large = header[786] >= (rest == "TYP" ? 3 : 2);
        expected = large ? 802 : 800;
        // The length and data fields are read only from a complete header. A file of 790 bytes in
        // the older format stops here and is reported against 800.
        if (size >= expected) {
            const uint8_t* fields = header.data() + 788;
            const uint32_t headerLength = BigEndian(fields, large ? 4 : 2);
            // Two bytes lie between the header length and the data fields. The data offset and
            // size thus start at 792 in the short form and at 794 in the long one, and their eight
            // bytes end at 800 or 802.
            const uint8_t* data = fields + (large ? 6 : 4);
            // Added in 64 bits, since an offset of 0xFFFFFFF0 and a size of 0x20 would wrap to
            // 0x10 in 32 bits and let a cut file pass as whole.
            const uint64_t dataEnd = uint64_t{BigEndian(data, 4)} + BigEndian(data + 4, 4);
            expected = std::max<uintmax_t>({expected, headerLength, dataEnd});
        }
    }
    if (size >= expected) return "";
    return Format("cut short: %ju bytes, where its header describes %ju bytes", size, expected);
}

}  // namespace vemo
