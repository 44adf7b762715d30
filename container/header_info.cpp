#include "container/header_info.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/status_text.h"
#include "platform/clock.h"

namespace {

constexpr char kEndOfFileMark = 0x1A;
constexpr size_t kCreatorRoom = 256;      // characters of the creator text while in memory
constexpr size_t kDescriptionRoom = 255;  // characters of the description
constexpr uint32_t kInfoValueMask = 0xFFFFFF;

// Replaces the text of a header block buffer, cut to fit before its last byte.
template <size_t Size>
void StoreBlockText(std::array<char, Size>& block, std::string_view text) {
    block.fill('\0');
    std::memcpy(block.data(), text.data(), std::min(text.size(), Size - 1));
}

bool Given(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// Appends a piece within the room left; a piece that reaches or passes the room fills it,
// after which nothing more is appended.
void AppendWithinRoom(std::string& text, std::string_view piece) {
    size_t room = kCreatorRoom - text.size();
    text.append(piece.substr(0, room));
}

const char* KindText(uint32_t kind) {
    const FileKindFacts* facts = FactsOf(kind);
    return facts != nullptr ? facts->headerText : nullptr;
}

}  // namespace

VemoStatus CopyHeaderTexts(const FileInfo& record, TextOutput version, TextOutput creator,
                           TextOutput description) {
    VemoStatus status = CopyTextOut(version.buffer, version.length, record.versionText.data());
    if (status != VEMO_OK) return status;
    if (version.buffer != nullptr) {
        if (char* mark = std::strchr(version.buffer, kEndOfFileMark)) *mark = '\0';
    }
    status = CopyTextOut(creator.buffer, creator.length, record.creatorText.data());
    if (status != VEMO_OK) return status;
    return CopyTextOut(description.buffer, description.length, record.descriptionText.data());
}

std::string ComposeCreatorText(const char* creator, const char* telephone, const char* webAddress) {
    bool hasTelephone = Given(telephone);
    bool hasWebAddress = Given(webAddress);
    std::string text;
    AppendWithinRoom(text, "This file was created & is maintained by ");
    AppendWithinRoom(text, creator != nullptr ? creator : "");
    if (hasTelephone || hasWebAddress) AppendWithinRoom(text, ".\nContact us at ");
    if (hasTelephone) {
        AppendWithinRoom(text, telephone);
        if (hasWebAddress) AppendWithinRoom(text, ",\nor at ");
    }
    if (hasWebAddress && text.size() < kCreatorRoom) {
        AppendWithinRoom(text, webAddress);
        AppendWithinRoom(text, " on the internet");
    }
    if (kCreatorRoom - text.size() >= 2) text.append(".\n");
    return text;
}

VemoStatus SetFileHdrInfo(FileInfo& record, const HeaderInfo& info) {
    if (!record.writable) return VEMO_ERR_NO_MODIFY;
    if (info.creator == nullptr) return VEMO_ERR_PARAMETER;
    StoreBlockText(record.creatorText,
                   ComposeCreatorText(info.creator, info.telephone, info.webAddress));
    std::string_view description = info.description != nullptr ? info.description : "";
    StoreBlockText(record.descriptionText, description.substr(0, kDescriptionRoom));
    record.infoByteA = info.infoByteA;
    record.infoValueA = info.infoValueA & kInfoValueMask;
    record.infoByteB = info.infoByteB;
    record.infoValueB = info.infoValueB & kInfoValueMask;
    record.headerInfoPending = false;
    record.headerDirty = true;
    return VEMO_OK;
}

std::string VersionBanner(uint32_t kind, uint16_t dataVersionMajor, uint8_t dataVersionMinor) {
    const char* kindText = KindText(kind);
    if (kindText == nullptr) return {};
    std::string banner = "\r\n";
    banner += kindText;
    banner += " file, Data version ";
    banner += std::to_string(dataVersionMajor);
    banner += dataVersionMinor < 10 ? ".0" : ".";
    banner += std::to_string(dataVersionMinor);
    banner += ".\r\nThis file is a binary (non-ASCII) file - DO NOT EDIT!\r\n";
    banner += kEndOfFileMark;
    return banner;
}

VemoStatus SetFileVersion(FileInfo& record, uint16_t dataVersionMajor, uint8_t dataVersionMinor,
                          uint8_t scope, const uint8_t* programId) {
    if (!record.writable) return VEMO_ERR_NO_MODIFY;
    if (KindText(record.kind) == nullptr) return VEMO_ERR_FILE_TYPE;
    bool lower =
        dataVersionMajor < record.dataVersionMajor ||
        (dataVersionMajor == record.dataVersionMajor && dataVersionMinor < record.dataVersionMinor);
    if (lower) return VEMO_ERR_DATA_VERSION;
    bool scopeFitsSet = record.userSet ? scope != 0 : scope == 0;
    if (!scopeFitsSet || programId == nullptr) return VEMO_ERR_PARAMETER;
    // The clock is read first so that a failure leaves the record as it was.
    platform::UtcCalendar now;
    if (!platform::CurrentUtcCalendar(&now)) return VEMO_ERR_SYSTEM;

    record.dataVersionMajor = dataVersionMajor;
    record.dataVersionMinor = dataVersionMinor;
    StoreBlockText(record.versionText,
                   VersionBanner(record.kind, dataVersionMajor, dataVersionMinor));
    record.scope = scope;
    std::memcpy(record.programId.data(), programId, record.programId.size());
    record.stampYear = now.year;
    record.stampMonth = now.month;
    record.stampDay = now.day;
    record.stampHour = now.hour;
    record.stampMinute = now.minute;
    record.stampSecond = now.second;
    record.versionPending = false;
    record.headerDirty = true;
    return VEMO_OK;
}

VemoStatus CopyProgramId(const FileInfo& record, uint8_t** programId) {
    auto* copy = static_cast<uint8_t*>(std::malloc(record.programId.size()));
    if (copy == nullptr) return VEMO_ERR_SYSTEM;
    std::memcpy(copy, record.programId.data(), record.programId.size());
    *programId = copy;
    return VEMO_OK;
}
