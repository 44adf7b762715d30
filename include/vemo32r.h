/*
 * VEMO32R public interface.
 *
 * Reads and maintains the device resource files of networked devices: type files, functional
 * profile template files, language resource files, format files and the binary catalog.
 *
 * Conventions that hold for every function below:
 * - Every function returns a VemoStatus: VEMO_OK (0) or one of the VEMO_ERR_* codes.
 * - Integer inputs are 32-bit; where a value is only 8 or 16 bits wide the function uses the
 *   low bits of the argument.
 * - Output pointers may be null to skip that output unless the function says otherwise.
 * - Text outputs are a char buffer plus a pointer to a 16-bit length: capacity in bytes
 *   (terminating NUL included) on entry, bytes written (NUL included) on full success; on
 *   truncation the shortened text is delivered, the length is left unchanged and the result is
 *   VEMO_ERR_TRUNCATED.
 * - Program IDs and program-ID templates are 8 bytes.
 * - Byte arrays handed out through uint8_t** outputs are owned by the caller and released
 *   with VemoFreeByteArray.
 * - Handles stay valid until the call that closes or frees them.
 * - The library takes no locks: it must not be entered from two threads at once.
 */
#ifndef VEMO32R_H
#define VEMO32R_H

#include <stdint.h>

#ifndef VEMO_API
#define VEMO_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status codes ---- */

typedef int32_t VemoStatus;

#define VEMO_OK 0
#define VEMO_ERR_PARAMETER 1
#define VEMO_ERR_FILE_TYPE 2
#define VEMO_ERR_CRC 3
#define VEMO_ERR_NOT_FOUND 4
#define VEMO_ERR_HANDLE 5
#define VEMO_ERR_SYSTEM 6
#define VEMO_ERR_TRUNCATED 7
#define VEMO_ERR_STALE_CATALOG 8
#define VEMO_ERR_DATA_VERSION 9
#define VEMO_ERR_FORMAT_VERSION 10
#define VEMO_ERR_NEW_FILE 11
#define VEMO_ERR_WRITE 12
#define VEMO_ERR_NO_MODIFY 13
#define VEMO_ERR_FILE_FULL 14
#define VEMO_ERR_DUPLICATE 15
#define VEMO_ERR_NOT_CATALOG 16
#define VEMO_ERR_NOT_LANGUAGE_FILE 17
#define VEMO_ERR_NOT_TYPE_FILE 18
#define VEMO_ERR_NOT_FPT_FILE 19
#define VEMO_ERR_NOT_FMT_FILE 20
#define VEMO_ERR_TREE_HANDLE 21
#define VEMO_ERR_INCOMPLETE 22
#define VEMO_ERR_SEQUENCE 23
#define VEMO_ERR_NOTHING_SELECTED 24
#define VEMO_ERR_NO_MORE_NODES 25
#define VEMO_ERR_INTERNAL 26
#define VEMO_ERR_UNIMPLEMENTED 27
#define VEMO_ERR_STRING_SERVICE 28
#define VEMO_ERR_EMPTY_RECORD 29

/* ---- File kinds ---- */

#define VEMO_FILE_CATALOG 1
#define VEMO_FILE_LANGUAGE 2
#define VEMO_FILE_TYPE 3
#define VEMO_FILE_FPT 4
#define VEMO_FILE_FORMAT 5

/* ---- Base type codes of type tree nodes ---- */

#define VEMO_TYPE_UNKNOWN 0
#define VEMO_TYPE_SIGNED_CHAR 1
#define VEMO_TYPE_UNSIGNED_CHAR 2
#define VEMO_TYPE_SIGNED_SHORT 3
#define VEMO_TYPE_UNSIGNED_SHORT 4
#define VEMO_TYPE_SIGNED_LONG 5
#define VEMO_TYPE_UNSIGNED_LONG 6
#define VEMO_TYPE_ENUM 7
#define VEMO_TYPE_ARRAY 8
#define VEMO_TYPE_STRUCT 9
#define VEMO_TYPE_UNION 10
#define VEMO_TYPE_BITFIELD 11
#define VEMO_TYPE_FLOAT 12
#define VEMO_TYPE_SIGNED_QUAD 13
#define VEMO_TYPE_REFERENCE 14
#define VEMO_TYPE_UNSIGNED_QUAD 15 /* reported only after VemoExtendedDataTypeAware */
#define VEMO_TYPE_DOUBLE_FLOAT 16  /* reported only after VemoExtendedDataTypeAware */

/* ---- Scopes of resource files, least to most specific ---- */

#define VEMO_SCOPE_STANDARD 0
#define VEMO_SCOPE_CLASS 1
#define VEMO_SCOPE_CLASS_SUBCLASS 2
#define VEMO_SCOPE_MANUFACTURER 3
#define VEMO_SCOPE_MANUFACTURER_CLASS 4
#define VEMO_SCOPE_MANUFACTURER_CLASS_SUBCLASS 5
#define VEMO_SCOPE_MODEL 6
#define VEMO_SCOPE_ANY 255 /* searches only: every scope, most specific first */

/* ---- Languages and strings ---- */

#define VEMO_LOCALE_DEFAULT 0x656E7500 /* the built-in default locale */
#define VEMO_STRING_UNAVAILABLE 1059   /* index of the "string not available" message */

/* ---- Handles ---- */

/* An open catalog or resource file. */
typedef struct VemoFileInfoRecord* FileInfoHandle;
/* A type tree. */
typedef struct VemoTypeTreeRecord* TypeTreeHandle;
/* A running string service. */
typedef struct VemoStringServiceRecord* StringServiceHandle;

/* ======== Core: status texts, library version, base type names ======== */

/* Renders any status value as text into the buffer. */
VEMO_API VemoStatus VemoGetZOTAPIErrorString(int32_t code, char* buffer, uint16_t* length);
/* Reports the library version (2.31.33). */
VEMO_API VemoStatus VemoGetZOTAPIVersion(uint16_t* major, uint16_t* minor, uint16_t* build);
/* Copies the display name of a base type code (0 to 16). */
VEMO_API VemoStatus VemoGetTypeNameString(uint32_t code, char* buffer, uint16_t* length);
/* Finds the base type code for a display name, ignoring letter case. */
VEMO_API VemoStatus VemoLookupTypeNameString(const char* name, uint32_t* code);
/* Steps to the next base type code usable by network variable types (0 after the last). */
VEMO_API VemoStatus VemoGetNextSupportedNVTType(FileInfoHandle handle, int32_t* code);

/* ======== Files and headers: CRCs, open and close, header information, versions ======== */

/* Checks a CRC-16/ARC over a byte range against the expected value (low 16 bits of crc). */
VEMO_API VemoStatus VemoCheckCRC(const uint8_t* data, uint32_t length, uint32_t crc);
/* Recomputes the header CRC of an open file and compares it with the stored one. */
VEMO_API VemoStatus VemoCheckHeaderCRC(FileInfoHandle handle);
/* Recomputes the data CRC of an open file and compares it with the stored one. */
VEMO_API VemoStatus VemoCheckDataCRC(FileInfoHandle handle);
/* Reports the lowest and highest format version supported for a file kind. */
VEMO_API VemoStatus VemoSupportedFormats(uint32_t kind, uint8_t* lowest, uint8_t* highest);
/* Opens a language, type or FPT file read-only and returns its handle. */
VEMO_API VemoStatus VemoOpenFile(const char* path, uint32_t kind, uint32_t minDataVersion,
                                 uint32_t verifyCrc, FileInfoHandle* handle);
/* Writes back a changed catalog, closes the file and releases its handle. */
VEMO_API VemoStatus VemoCloseFile(FileInfoHandle handle);
/* Makes queries on empty index entries report VEMO_ERR_EMPTY_RECORD until the file is closed. */
VEMO_API VemoStatus VemoEnableEmptyEntries(FileInfoHandle handle);
/* Reads the set kind, header texts and info values of an open file. */
VEMO_API VemoStatus VemoGetFileHdrInfo(FileInfoHandle handle, uint32_t* userSet, char* versionText,
                                       uint16_t* versionLength, char* creatorText,
                                       uint16_t* creatorLength, char* descriptionText,
                                       uint16_t* descriptionLength, uint8_t* infoByteA,
                                       uint32_t* infoValueA, uint8_t* infoByteB,
                                       uint32_t* infoValueB);
/* Sets the header texts and info values of a writable file. */
VEMO_API VemoStatus VemoSetFileHdrInfo(FileInfoHandle handle, const char* creator,
                                       const char* telephone, const char* webAddress,
                                       const char* description, uint32_t infoByteA,
                                       uint32_t infoValueA, uint32_t infoByteB,
                                       uint32_t infoValueB);
/* Reads the format and data versions, time stamp, scope and a copy of the program ID. */
VEMO_API VemoStatus VemoGetFileVersion(FileInfoHandle handle, uint8_t* formatVersion,
                                       uint8_t* formatRevision, uint16_t* dataVersionMajor,
                                       uint8_t* dataVersionMinor, uint16_t* stampYear,
                                       uint8_t* stampMonth, uint8_t* stampDay, uint8_t* stampHour,
                                       uint8_t* stampMinute, uint8_t* stampSecond, uint8_t* scope,
                                       uint8_t** programId);
/* Sets the data version, scope and program ID of a writable file. */
VEMO_API VemoStatus VemoSetFileVersion(FileInfoHandle handle, uint32_t dataVersionMajor,
                                       uint32_t dataVersionMinor, uint32_t scope,
                                       const uint8_t* programId);

/* ======== Catalog: opening, directory and file lists, refresh, search ======== */

/* Opens (and, unless read-only, creates or refreshes) the catalog of a resource directory. */
VEMO_API VemoStatus VemoOpenCatalog(const char* directory, uint32_t readOnly,
                                    FileInfoHandle* handle);
/* Closes a catalog, writing it back when it changed. */
VEMO_API VemoStatus VemoCloseCatalog(FileInfoHandle handle);
/* Reports the stale flag and the counts of directories and of files per kind. */
VEMO_API VemoStatus VemoGetCatalogInfo(FileInfoHandle handle, uint32_t* stale,
                                       uint16_t* directories, uint16_t* languageFiles,
                                       uint16_t* typeFiles, uint16_t* fptFiles,
                                       uint16_t* formatFiles);
/* Adds a resource directory to the catalog and marks the catalog stale. */
VEMO_API VemoStatus VemoCatalogAddDir(FileInfoHandle handle, const char* directory);
/* Removes a resource directory and the file entries found in it. */
VEMO_API VemoStatus VemoCatalogRmvDir(FileInfoHandle handle, const char* directory);
/* Adds a single resource file to the catalog. */
VEMO_API VemoStatus VemoCatalogAddFile(FileInfoHandle handle, const char* path);
/* Not supported: refuses with VEMO_ERR_NO_MODIFY or VEMO_ERR_UNIMPLEMENTED. */
VEMO_API VemoStatus VemoCatalogRmvFile(FileInfoHandle handle, const char* path);
/* Copies the path of the directory at a 1-based position. */
VEMO_API VemoStatus VemoCatalogGetDir(FileInfoHandle handle, uint32_t index, char* buffer,
                                      uint16_t* length);
/* Reads the catalog entry of a file at a 1-based position in the list of its kind. */
VEMO_API VemoStatus VemoCatalogGetFile(FileInfoHandle handle, uint32_t kind, uint32_t index,
                                       uint8_t* scope, uint8_t** programIdTemplate,
                                       uint16_t* directoryNumber, uint16_t* dataVersionMajor,
                                       uint8_t* dataVersionMinor, uint32_t* locale, char* buffer,
                                       uint16_t* length);
/* Rebuilds the file lists by scanning the listed directories. */
VEMO_API VemoStatus VemoCatalogRefresh(FileInfoHandle handle);
/* Tells whether a program ID lies in the set that a scope and template describe. */
VEMO_API VemoStatus VemoMatchProgID(uint32_t scope, const uint8_t* programIdTemplate,
                                    const uint8_t* programId);
/* Finds the path of the most specific file of a kind that applies to a program ID. */
VEMO_API VemoStatus VemoSearchCatalog(FileInfoHandle handle, const uint8_t* programId,
                                      uint32_t scope, uint32_t kind, uint32_t locale, char* buffer,
                                      uint16_t* length, uint16_t* dataVersionMajor,
                                      uint8_t* dataVersionMinor);
/* Computes a code that changes whenever a file applying to a program ID changes. */
VEMO_API VemoStatus VemoCatalogDependencyCode(FileInfoHandle handle, const uint8_t* programId,
                                              uint32_t* dependencyCode);

/* ======== Type files: index, NVT and CPT retrieval, enumeration sets ======== */

/* Reads the info words and the NVT, CPT and enumeration set counts of a type file. */
VEMO_API VemoStatus VemoGetTypeFileInfo(
    FileInfoHandle handle, uint16_t* infoWords1_0, uint16_t* infoWords1_1, uint16_t* infoWords1_2,
    uint16_t* infoWords1_3, uint16_t* infoWords1_4, uint16_t* infoWords1_5, uint16_t* infoWords1_6,
    uint16_t* infoWords2_0, uint16_t* infoWords2_1, uint16_t* infoWords2_2, uint16_t* infoWords2_3,
    uint16_t* infoWords2_4, uint16_t* infoWords2_5, uint16_t* infoWords2_6, uint16_t* nvtCount,
    uint16_t* cptCount, uint16_t* enumSetCount);
/* Checks that an NVT entry number exists and is not empty. */
VEMO_API VemoStatus VemoValidateNVT(FileInfoHandle handle, uint32_t index);
/* Checks that a CPT entry number exists and is not empty. */
VEMO_API VemoStatus VemoValidateCPT(FileInfoHandle handle, uint32_t index);
/* Checks that an enumeration set entry number exists and is not empty. */
VEMO_API VemoStatus VemoValidateEnumSet(FileInfoHandle handle, uint32_t index);
/* Finds the entry number at which a new NVT could be stored. */
VEMO_API VemoStatus VemoFindEmptyNVT(FileInfoHandle handle, uint16_t* index);
/* Finds the entry number at which a new CPT could be stored. */
VEMO_API VemoStatus VemoFindEmptyCPT(FileInfoHandle handle, uint16_t* index);
/* Reads the obsolete flag of an NVT. */
VEMO_API VemoStatus VemoGetNVTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete);
/* Reads the obsolete flag of a CPT. */
VEMO_API VemoStatus VemoGetCPTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete);
/* Declares that the caller understands base type code 15 or 16 in trees from this file. */
VEMO_API VemoStatus VemoExtendedDataTypeAware(FileInfoHandle handle, uint32_t code);
/* Decodes an NVT by entry number into a new type tree. */
VEMO_API VemoStatus VemoGetNVT(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree);
/* Decodes the NVT of a given name into a new type tree. */
VEMO_API VemoStatus VemoGetNVTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     TypeTreeHandle* tree);
/* Decodes a CPT by entry number into a tree and copies up to three of its value arrays. */
VEMO_API VemoStatus VemoGetCPT(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree,
                               uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                               uint8_t** cpValue3, uint16_t* size);
/* Decodes a CPT by entry number into a tree and copies up to four of its value arrays. */
VEMO_API VemoStatus VemoGetCPTEx(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree,
                                 uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                                 uint8_t** cpValue3, uint8_t** cpValue4, uint16_t* size);
/* Decodes the CPT of a given name and copies up to three of its value arrays. */
VEMO_API VemoStatus VemoGetCPTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     TypeTreeHandle* tree, uint32_t* cpFlag, uint8_t** cpValue1,
                                     uint8_t** cpValue2, uint8_t** cpValue3, uint16_t* size);
/* Decodes the CPT of a given name and copies up to four of its value arrays. */
VEMO_API VemoStatus VemoGetCPTByNameEx(FileInfoHandle handle, const char* name,
                                       uint16_t* entryNumber, TypeTreeHandle* tree,
                                       uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                                       uint8_t** cpValue3, uint8_t** cpValue4, uint16_t* size);
/* Releases a byte array handed out by the library (null is allowed). */
VEMO_API VemoStatus VemoFreeByteArray(uint8_t* array);
/* Selects an enumeration set by entry number and copies its tag and file name. */
VEMO_API VemoStatus VemoSelectEnumSet(FileInfoHandle handle, uint32_t index, char* tagBuffer,
                                      uint16_t* tagLength, char* fileNameBuffer,
                                      uint16_t* fileNameLength);
/* Selects the enumeration set with exactly this tag. */
VEMO_API VemoStatus VemoSelectEnumSetByTag(FileInfoHandle handle, const char* tag,
                                           uint16_t* setNumber);
/* Selects the enumeration set with this file name, ignoring letter case. */
VEMO_API VemoStatus VemoSelectEnumSetByFile(FileInfoHandle handle, const char* fileName,
                                            uint16_t* setNumber);
/* Reports the number of members of the selected enumeration set. */
VEMO_API VemoStatus VemoGetEnumMemberCount(FileInfoHandle handle, uint16_t* count);
/* Reads the first member of the selected set that has this value. */
VEMO_API VemoStatus VemoGetEnumMember(FileInfoHandle handle, uint32_t value, char* nameBuffer,
                                      uint16_t* nameLength, uint8_t* infoByte, uint32_t* infoValue);
/* Finds the value of the first member of the selected set with this name. */
VEMO_API VemoStatus VemoGetEnumValue(FileInfoHandle handle, const char* name, uint8_t* value);
/* Reads the member of the selected set at a 1-based position in stored order. */
VEMO_API VemoStatus VemoGetEnumMemberByIndex(FileInfoHandle handle, uint32_t position,
                                             uint8_t* value, char* nameBuffer, uint16_t* nameLength,
                                             uint8_t* infoByte, uint32_t* infoValue);

/* ======== Type trees: construction, walking, details, references, value overrides ======== */

/* Adds a node at the construction point; a null handle in *tree starts a new tree. */
VEMO_API VemoStatus VemoNewTypeTreeNode(uint32_t type, const char* name, uint32_t infoByte1,
                                        uint32_t infoValue1, uint32_t infoByte2,
                                        uint32_t infoValue2, uint32_t infoByte3,
                                        uint32_t infoValue3, TypeTreeHandle* tree);
/* Completes a scalar node with its limits and scaling factors. */
VEMO_API VemoStatus VemoSetScalarDetails(TypeTreeHandle tree, int32_t minimum, int32_t maximum,
                                         uint32_t factorA, uint32_t factorB, uint32_t factorC);
/* Marks the value that means "invalid" for the scalar node under construction. */
VEMO_API VemoStatus VemoSetScalarInvalidValue(TypeTreeHandle tree, uint32_t invalidValue);
/* Completes a float node with its limits. */
VEMO_API VemoStatus VemoSetFloatDetails(TypeTreeHandle tree, float minimum, float maximum);
/* Completes a double float node with its limits. */
VEMO_API VemoStatus VemoSetDoubleFloatDetails(TypeTreeHandle tree, double minimum, double maximum);
/* Completes a bitfield node with its width, position, signedness, limits and factors. */
VEMO_API VemoStatus VemoSetBitfieldDetails(TypeTreeHandle tree, uint32_t width, uint32_t bitOffset,
                                           uint32_t isSigned, int32_t minimum, int32_t maximum,
                                           uint32_t factorA, uint32_t factorB, uint32_t factorC);
/* Completes an enumeration node with its enumeration byte and word and its limits. */
VEMO_API VemoStatus VemoSetEnumDetails(TypeTreeHandle tree, uint32_t enumByte, uint32_t enumWord,
                                       int32_t minimum, int32_t maximum);
/* Gives an array node its element count; the element node comes next. */
VEMO_API VemoStatus VemoSetArrayDetails(TypeTreeHandle tree, uint32_t count);
/* Gives a structure or union node its member count; the members come next. */
VEMO_API VemoStatus VemoSetStructUnionDetails(TypeTreeHandle tree, uint32_t memberCount);
/* Completes a reference node with the scope, NVT number and size of the referenced type. */
VEMO_API VemoStatus VemoSetReferenceDetails(TypeTreeHandle tree, uint32_t refScope,
                                            uint32_t refNvtIndex, uint32_t size);
/* Frees a type tree and all its nodes. */
VEMO_API VemoStatus VemoFreeTypeTree(TypeTreeHandle tree);
/* Starts a walk over the tree and reports the root size and whether references remain. */
VEMO_API VemoStatus VemoScanTypeTree(TypeTreeHandle tree, uint16_t* rootSize,
                                     uint32_t* hasReferences);
/* Advances the walk by one node and delivers its common fields. */
VEMO_API VemoStatus VemoReadTypeTreeNode(TypeTreeHandle tree, uint32_t* type, uint16_t* offset,
                                         uint16_t* size, char* name, uint16_t* nameLength,
                                         uint8_t* infoByte1, uint32_t* infoValue1,
                                         uint8_t* infoByte2, uint32_t* infoValue2,
                                         uint8_t* infoByte3, uint32_t* infoValue3);
/* Positions the walk on the node that a path of member names and array indexes names. */
VEMO_API VemoStatus VemoFindTypeTreeNode(TypeTreeHandle tree, uint32_t fromCurrent,
                                         const char* path);
/* Reads the limits and scaling factors of the current scalar node. */
VEMO_API VemoStatus VemoGetScalarDetails(TypeTreeHandle tree, int32_t* minimum, int32_t* maximum,
                                         uint16_t* factorA, uint16_t* factorB, uint16_t* factorC);
/* Reads whether the current scalar node has an invalid value, and that value. */
VEMO_API VemoStatus VemoGetScalarInvalidValue(TypeTreeHandle tree, uint8_t* invalidValueSet,
                                              uint32_t* invalidValue);
/* Reads the limits of the current float node. */
VEMO_API VemoStatus VemoGetFloatDetails(TypeTreeHandle tree, float* minimum, float* maximum);
/* Reads the limits of the current double float node. */
VEMO_API VemoStatus VemoGetDoubleFloatDetails(TypeTreeHandle tree, double* minimum,
                                              double* maximum);
/* Reads the width, position, signedness, limits and factors of the current bitfield node. */
VEMO_API VemoStatus VemoGetBitfieldDetails(TypeTreeHandle tree, uint8_t* width, uint8_t* bitOffset,
                                           uint32_t* isSigned, int32_t* minimum, int32_t* maximum,
                                           uint16_t* factorA, uint16_t* factorB, uint16_t* factorC);
/* Reads the enumeration byte and word and the limits of the current enumeration node. */
VEMO_API VemoStatus VemoGetEnumDetails(TypeTreeHandle tree, uint8_t* enumByte, uint16_t* enumWord,
                                       int32_t* minimum, int32_t* maximum);
/* Reads the element count of the current array node; expand set walks every element. */
VEMO_API VemoStatus VemoGetArrayDetails(TypeTreeHandle tree, uint32_t expand, uint16_t* count);
/* Reads the declared member count of the current structure or union node. */
VEMO_API VemoStatus VemoGetStructUnionDetails(TypeTreeHandle tree, uint16_t* memberCount);
/* Reads the scope and NVT number that the current reference node stands for. */
VEMO_API VemoStatus VemoGetReferenceDetails(TypeTreeHandle tree, uint8_t* refScope,
                                            uint16_t* refNvtIndex);
/* Replaces the current reference node of tree by the whole of subtree, which is consumed. */
VEMO_API VemoStatus VemoGraftReference(TypeTreeHandle tree, TypeTreeHandle subtree);
/* Grafts the referenced NVTs, found through the catalog, until no reference remains. */
VEMO_API VemoStatus VemoResolveAllTypeTreeRefs(FileInfoHandle catalog, const uint8_t* programId,
                                               TypeTreeHandle tree, uint16_t* rootSize);
/* Overrides the node limits of a tree from minimum and maximum value images. */
VEMO_API VemoStatus VemoApplyValOverride(TypeTreeHandle tree, const uint8_t* minimumImage,
                                         const uint8_t* maximumImage);
/* Overrides the node limits and invalid values of a tree from value images. */
VEMO_API VemoStatus VemoApplyValOverrideEx(TypeTreeHandle tree, const uint8_t* minimumImage,
                                           const uint8_t* maximumImage,
                                           const uint8_t* invalidImage);

/* ======== Functional profiles: templates and their NV and CP members ======== */

/* Reads the info words and the profile count of an FPT file. */
VEMO_API VemoStatus VemoGetFPTFileInfo(
    FileInfoHandle handle, uint16_t* infoWords1_0, uint16_t* infoWords1_1, uint16_t* infoWords1_2,
    uint16_t* infoWords1_3, uint16_t* infoWords1_4, uint16_t* infoWords1_5, uint16_t* infoWords1_6,
    uint16_t* infoWords2_0, uint16_t* infoWords2_1, uint16_t* infoWords2_2, uint16_t* infoWords2_3,
    uint16_t* infoWords2_4, uint16_t* infoWords2_5, uint16_t* infoWords2_6, uint16_t* fptCount);
/* Checks that a profile entry number exists and is not empty. */
VEMO_API VemoStatus VemoValidateFPT(FileInfoHandle handle, uint32_t index);
/* Finds the entry number at which a new profile could be stored. */
VEMO_API VemoStatus VemoFindEmptyFPT(FileInfoHandle handle, uint16_t* index);
/* Reads the obsolete flag of a profile. */
VEMO_API VemoStatus VemoGetFPTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete);
/* Reads the inherit flag of a profile. */
VEMO_API VemoStatus VemoGetFPTInherit(FileInfoHandle handle, uint32_t index, uint8_t* inherit);
/* Reads a profile by entry number: key, name, info values and member counts. */
VEMO_API VemoStatus VemoGetFPT(FileInfoHandle handle, uint32_t index, uint16_t* key,
                               char* nameBuffer, uint16_t* nameLength, uint8_t* infoByte1,
                               uint32_t* infoValue1, uint8_t* infoByte2, uint32_t* infoValue2,
                               uint8_t* nvCount1, uint8_t* nvCount2, uint8_t* cpCount1,
                               uint8_t* cpCount2, uint8_t* tailByte);
/* Reads the profile of a given name: entry number, key, info values and member counts. */
VEMO_API VemoStatus VemoGetFPTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     uint16_t* key, uint8_t* infoByte1, uint32_t* infoValue1,
                                     uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* nvCount1,
                                     uint8_t* nvCount2, uint8_t* cpCount1, uint8_t* cpCount2,
                                     uint8_t* tailByte);
/* Reads the profile with a given key: entry number, name, info values and member counts. */
VEMO_API VemoStatus VemoGetFPTByKey(FileInfoHandle handle, uint32_t key, uint16_t* entryNumber,
                                    char* nameBuffer, uint16_t* nameLength, uint8_t* infoByte1,
                                    uint32_t* infoValue1, uint8_t* infoByte2, uint32_t* infoValue2,
                                    uint8_t* nvCount1, uint8_t* nvCount2, uint8_t* cpCount1,
                                    uint8_t* cpCount2, uint8_t* tailByte);
/* Reads the NV member at a position of a profile with two of its value arrays. */
VEMO_API VemoStatus VemoGetFPTNV(FileInfoHandle handle, uint32_t index, uint32_t member,
                                 char* nameBuffer, uint16_t* nameLength, uint32_t* leadByte,
                                 uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
                                 uint32_t* infoValue2, uint8_t* attributeByte,
                                 uint16_t* attributeValue, uint8_t* memberFlags,
                                 uint16_t* valueLength, uint8_t** value1, uint8_t** value2);
/* Reads the NV member at a position of a profile with three of its value arrays. */
VEMO_API VemoStatus VemoGetFPTNVEx(FileInfoHandle handle, uint32_t index, uint32_t member,
                                   char* nameBuffer, uint16_t* nameLength, uint32_t* leadByte,
                                   uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
                                   uint32_t* infoValue2, uint8_t* attributeByte,
                                   uint16_t* attributeValue, uint8_t* memberFlags,
                                   uint16_t* valueLength, uint8_t** value1, uint8_t** value2,
                                   uint8_t** value3);
/* Reads the member number of the NV member at a position of a profile. */
VEMO_API VemoStatus VemoGetFPTNVMemberNumber(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* memberNumber);
/* Finds the position of the NV member with a given member number. */
VEMO_API VemoStatus VemoGetFPTNVIndex(FileInfoHandle handle, uint32_t index, uint32_t memberNumber,
                                      uint16_t* member);
/* Reads the CP member at a position of a profile with three of its value arrays. */
VEMO_API VemoStatus VemoGetFPTCP(FileInfoHandle handle, uint32_t index, uint32_t member,
                                 uint16_t* attributeWord, char* nameBuffer, uint16_t* nameLength,
                                 uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1,
                                 uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* attributeByte,
                                 uint16_t* attributeValue, uint8_t* memberByte,
                                 uint16_t* valueLength, uint8_t** value0, uint8_t** value1,
                                 uint8_t** value2);
/* Reads the CP member at a position of a profile with four of its value arrays. */
VEMO_API VemoStatus VemoGetFPTCPEx(FileInfoHandle handle, uint32_t index, uint32_t member,
                                   uint16_t* attributeWord, char* nameBuffer, uint16_t* nameLength,
                                   uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1,
                                   uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* attributeByte,
                                   uint16_t* attributeValue, uint8_t* memberByte,
                                   uint16_t* valueLength, uint8_t** value0, uint8_t** value1,
                                   uint8_t** value2, uint8_t** value3);
/* Finds the CP member with the given attributes and reads it with three value arrays. */
VEMO_API VemoStatus VemoGetFPTCPByAttributes(
    FileInfoHandle handle, uint32_t index, uint32_t attributeWord, uint32_t attributeByte,
    uint32_t attributeValue, uint16_t* member, char* nameBuffer, uint16_t* nameLength,
    uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
    uint32_t* infoValue2, uint8_t* memberByte, uint16_t* valueLength, uint8_t** value0,
    uint8_t** value1, uint8_t** value2);
/* Finds the CP member with the given attributes and reads it with four value arrays. */
VEMO_API VemoStatus VemoGetFPTCPByAttributesEx(
    FileInfoHandle handle, uint32_t index, uint32_t attributeWord, uint32_t attributeByte,
    uint32_t attributeValue, uint16_t* member, char* nameBuffer, uint16_t* nameLength,
    uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
    uint32_t* infoValue2, uint8_t* memberByte, uint16_t* valueLength, uint8_t** value0,
    uint8_t** value1, uint8_t** value2, uint8_t** value3);
/* Reads the member number of the CP member at a position of a profile. */
VEMO_API VemoStatus VemoGetFPTCPMemberNumber(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* memberNumber);
/* Finds the position of the CP member with a given member number. */
VEMO_API VemoStatus VemoGetFPTCPIndex(FileInfoHandle handle, uint32_t index, uint32_t memberNumber,
                                      uint16_t* member);
/* Reads the array details of the CP member at a position of a profile. */
VEMO_API VemoStatus VemoGetFPTCPArrayDetails(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* arrayDetail1, uint16_t* arrayDetail2,
                                             uint32_t* detailsAbsent);

/* ======== Language files, language table and string service ======== */

/* Reports the locale value and the string count of a language file. */
VEMO_API VemoStatus VemoGetLangFileInfo(FileInfoHandle handle, uint32_t* locale,
                                        uint32_t* stringCount);
/* Checks that a string index exists and is not empty. */
VEMO_API VemoStatus VemoValidateResourceString(FileInfoHandle handle, uint32_t index);
/* Finds the string index at which a new string could be stored. */
VEMO_API VemoStatus VemoFindEmptyResourceString(FileInfoHandle handle, uint32_t* index);
/* Copies the string at an index of a language file. */
VEMO_API VemoStatus VemoGetResourceString(FileInfoHandle handle, uint32_t index, char* buffer,
                                          uint16_t* length);
/* Reports the number of languages in the language table. */
VEMO_API VemoStatus VemoGetNumLanguages(const char* tableDirectory, uint16_t* count);
/* Finds the language key of the first language with this locale value. */
VEMO_API VemoStatus VemoGetLanguageKeyFromLocale(const char* tableDirectory, uint32_t locale,
                                                 uint16_t* languageKey);
/* Finds the language key of the first language with this Windows locale identifier. */
VEMO_API VemoStatus VemoGetLanguageKeyFromMSLocaleID(const char* tableDirectory,
                                                     uint32_t msLocaleId, uint16_t* languageKey);
/* Finds the language key of the first language with this file extension, ignoring case. */
VEMO_API VemoStatus VemoGetLanguageKeyFromExtension(const char* tableDirectory,
                                                    const char* extension, uint16_t* languageKey);
/* Describes a language: locale identifiers, extension (4 bytes) and name in another language. */
VEMO_API VemoStatus VemoGetLanguageInfo(const char* tableDirectory, uint32_t displayLocale,
                                        uint32_t languageKey, const char* catalogDirectory,
                                        uint32_t* msLocaleId, uint32_t* locale, char* extension,
                                        char* nameBuffer, uint16_t* nameLength);
/* Starts a string service over a catalog with a first preferred locale. */
VEMO_API VemoStatus VemoStartStringService(uint32_t locale, const char* catalogDirectory,
                                           StringServiceHandle* service);
/* Appends a preferred locale to a string service. */
VEMO_API VemoStatus VemoAddStringServiceLocale(StringServiceHandle service, uint32_t locale);
/* Fetches a device's string in the first preferred locale that has it. */
VEMO_API VemoStatus VemoStringServiceRequest(StringServiceHandle service, const uint8_t* programId,
                                             uint32_t scope, uint32_t index, char* buffer,
                                             uint16_t* length);
/* Stops a string service, closing its files, and clears the caller's handle. */
VEMO_API VemoStatus VemoStopStringService(StringServiceHandle* service);

#ifdef __cplusplus
}
#endif

#endif /* VEMO32R_H */
