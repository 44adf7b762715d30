/*
 * A C caller written from vemo32r.h alone, run on a copy of the sample resource directory with
 * its catalog made (its path is the only argument): it finds the device's files through the
 * catalog, walks type trees (a reference resolved, arrays expanded and collapsed), reads a CPT
 * with its value arrays, decodes and changes a CPT default value, reads a profile with its NV and
 * CP members, and gets strings through the string service. Every check prints what failed; the exit
 * status is the number of failed checks.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vemo32r.h"

static int failures = 0;

#define CHECK(condition)                                                            \
    do {                                                                            \
        if (!(condition)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                             \
        }                                                                           \
    } while (0)

/* Checks a status and prints its text when it is not the expected one. */
static int Expect(VemoStatus status, VemoStatus expected, const char* call) {
    char text[96];
    uint16_t length = sizeof text;
    if (status == expected) return 1;
    VemoGetZOTAPIErrorString(status, text, &length);
    fprintf(stderr, "%s gave %d (%s), expected %d\n", call, (int)status, text, (int)expected);
    ++failures;
    return 0;
}

/* The device of the samples' user set: manufacturer 0x01 0x2A, class 0x1020, subclass 0x3040,
 * model 1. */
static const uint8_t kDevice[8] = {0x80, 0x01, 0x2A, 0x10, 0x20, 0x30, 0x40, 0x01};

/* One node as the walk delivers it. */
typedef struct {
    uint32_t type;
    uint16_t offset;
    uint16_t size;
    char name[80];
} Node;

/* Reads the next node: 1 when one was delivered, 0 at the end of the walk or on a failure. */
static int ReadNode(TypeTreeHandle tree, Node* node) {
    uint16_t nameLength = sizeof node->name;
    VemoStatus status =
        VemoReadTypeTreeNode(tree, &node->type, &node->offset, &node->size, node->name, &nameLength,
                             NULL, NULL, NULL, NULL, NULL, NULL);
    if (status == VEMO_ERR_INCOMPLETE) return 1;
    if (status != VEMO_ERR_NO_MORE_NODES) Expect(status, VEMO_ERR_INCOMPLETE, "read a node");
    return 0;
}

/* Searches the catalog for the file of a kind that applies to the device and opens it. */
static FileInfoHandle OpenFileFor(FileInfoHandle catalog, uint32_t kind) {
    char path[300];
    uint16_t length = sizeof path;
    FileInfoHandle file = NULL;
    if (!Expect(
            VemoSearchCatalog(catalog, kDevice, VEMO_SCOPE_ANY, kind, 0, path, &length, NULL, NULL),
            VEMO_OK, "VemoSearchCatalog")) {
        return NULL;
    }
    if (!Expect(VemoOpenFile(path, kind, 0, 1, &file), VEMO_OK, "VemoOpenFile")) return NULL;
    return file;
}

/* The zone status of the user set: a structure whose temperature member is a reference to the
 * standard temperature type, resolved through the catalog, and whose energy, a double float,
 * arrives as eight bytes (the caller did not declare the extended codes). */
static void WalkZoneStatus(FileInfoHandle catalog) {
    static const Node expected[] = {
        {VEMO_TYPE_STRUCT, 0, 12, "UNVTzone_status"},
        {VEMO_TYPE_UNSIGNED_CHAR, 0, 1, "zone"},
        {VEMO_TYPE_SIGNED_LONG, 1, 2, "temperature"},
        {VEMO_TYPE_ENUM, 3, 1, "mode"},
        {VEMO_TYPE_ARRAY, 4, 8, "energy"},
        {VEMO_TYPE_UNSIGNED_SHORT, 4, 1, "energy[0]"},
        {VEMO_TYPE_UNSIGNED_SHORT, 5, 1, "energy[1]"},
        {VEMO_TYPE_UNSIGNED_SHORT, 6, 1, "energy[2]"},
        {VEMO_TYPE_UNSIGNED_SHORT, 7, 1, "energy[3]"},
        {VEMO_TYPE_UNSIGNED_SHORT, 8, 1, "energy[4]"},
        {VEMO_TYPE_UNSIGNED_SHORT, 9, 1, "energy[5]"},
        {VEMO_TYPE_UNSIGNED_SHORT, 10, 1, "energy[6]"},
        {VEMO_TYPE_UNSIGNED_SHORT, 11, 1, "energy[7]"},
    };
    const size_t count = sizeof expected / sizeof expected[0];
    FileInfoHandle file = OpenFileFor(catalog, VEMO_FILE_TYPE);
    TypeTreeHandle tree = NULL;
    uint16_t entry = 0, rootSize = 0;
    uint32_t references = 0;
    size_t read = 0;
    Node node;
    if (file == NULL) return;
    if (Expect(VemoGetNVTByName(file, "UNVTzone_status", &entry, &tree), VEMO_OK,
               "VemoGetNVTByName")) {
        CHECK(entry == 1);
        Expect(VemoScanTypeTree(tree, &rootSize, &references), VEMO_OK, "VemoScanTypeTree");
        CHECK(references == 1);
        Expect(VemoResolveAllTypeTreeRefs(catalog, kDevice, tree, &rootSize), VEMO_OK,
               "VemoResolveAllTypeTreeRefs");
        CHECK(rootSize == 12);
        Expect(VemoScanTypeTree(tree, &rootSize, &references), VEMO_OK, "VemoScanTypeTree");
        CHECK(references == 0);
        while (ReadNode(tree, &node)) {
            if (read < count) {
                CHECK(node.type == expected[read].type);
                CHECK(node.offset == expected[read].offset);
                CHECK(node.size == expected[read].size);
                CHECK(strcmp(node.name, expected[read].name) == 0);
            }
            if (node.type == VEMO_TYPE_SIGNED_LONG) {
                int32_t minimum = 0, maximum = 0;
                uint8_t invalidSet = 0;
                uint32_t invalid = 0;
                Expect(VemoGetScalarDetails(tree, &minimum, &maximum, NULL, NULL, NULL),
                       VEMO_ERR_INCOMPLETE, "VemoGetScalarDetails");
                CHECK(minimum == -27400 && maximum == 32766);
                Expect(VemoGetScalarInvalidValue(tree, &invalidSet, &invalid), VEMO_ERR_INCOMPLETE,
                       "VemoGetScalarInvalidValue");
                CHECK(invalidSet == 1 && invalid == 0x7FFF);
            }
            if (node.type == VEMO_TYPE_ARRAY) {
                uint16_t elements = 0;
                Expect(VemoGetArrayDetails(tree, 1, &elements), VEMO_ERR_INCOMPLETE,
                       "VemoGetArrayDetails");
                CHECK(elements == 8);
            }
            ++read;
        }
        CHECK(read == count);
        /* After the end of the walk, a read is out of order until a new walk starts. */
        Expect(VemoReadTypeTreeNode(tree, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                    NULL, NULL),
               VEMO_ERR_SEQUENCE, "read after the end");
        /* A path positions the walk; the next read delivers the node it names. */
        Expect(VemoFindTypeTreeNode(tree, 0, "energy[5]"), VEMO_OK, "VemoFindTypeTreeNode");
        if (ReadNode(tree, &node)) {
            CHECK(node.offset == 9 && strcmp(node.name, "energy[5]") == 0);
        }
        Expect(VemoFreeTypeTree(tree), VEMO_OK, "VemoFreeTypeTree");
        Expect(VemoFreeTypeTree(tree), VEMO_ERR_TREE_HANDLE, "VemoFreeTypeTree twice");
    }
    Expect(VemoCloseFile(file), VEMO_OK, "VemoCloseFile");
}

/* The standard sensor log: a count and an array of eight temperatures, walked once with the
 * array collapsed to its last element. Then the CPT of the maximum send time with its three
 * value arrays, released whatever the status. */
static void ReadStandardTypes(FileInfoHandle catalog) {
    FileInfoHandle file = NULL;
    TypeTreeHandle tree = NULL;
    uint8_t* values[3] = {NULL, NULL, NULL};
    uint32_t cpFlag = 0;
    uint16_t size = 0, rootSize = 0;
    Node node;
    char path[300];
    uint16_t length = sizeof path;
    int read = 0;
    if (!Expect(VemoSearchCatalog(catalog, NULL, VEMO_SCOPE_STANDARD, VEMO_FILE_TYPE, 0, path,
                                  &length, NULL, NULL),
                VEMO_OK, "VemoSearchCatalog (standard)") ||
        !Expect(VemoOpenFile(path, VEMO_FILE_TYPE, 1, 1, &file), VEMO_OK, "VemoOpenFile")) {
        return;
    }
    if (Expect(VemoGetNVT(file, 6, &tree), VEMO_OK, "VemoGetNVT 6")) {
        Expect(VemoScanTypeTree(tree, &rootSize, NULL), VEMO_OK, "VemoScanTypeTree");
        CHECK(rootSize == 17);
        while (ReadNode(tree, &node)) {
            ++read;
            if (node.type == VEMO_TYPE_ARRAY) {
                Expect(VemoGetArrayDetails(tree, 0, NULL), VEMO_ERR_INCOMPLETE,
                       "VemoGetArrayDetails");
            }
            if (read == 4) CHECK(node.offset == 15 && strcmp(node.name, "samples[7]") == 0);
        }
        CHECK(read == 4); /* the structure, count, samples and its last element */
        VemoFreeTypeTree(tree);
        tree = NULL;
    }
    /* An empty entry is answered with a placeholder unless empty entries are enabled. */
    if (Expect(VemoGetNVT(file, 4, &tree), VEMO_OK, "VemoGetNVT 4 (empty)")) {
        VemoScanTypeTree(tree, NULL, NULL);
        if (ReadNode(tree, &node)) CHECK(strcmp(node.name, "SNVTempty4~") == 0);
        VemoFreeTypeTree(tree);
        tree = NULL;
    }
    Expect(VemoEnableEmptyEntries(file), VEMO_OK, "VemoEnableEmptyEntries");
    Expect(VemoGetNVT(file, 4, &tree), VEMO_ERR_EMPTY_RECORD, "VemoGetNVT 4 (reported)");

    tree = NULL;
    Expect(VemoGetCPT(file, 1, &tree, &cpFlag, &values[0], &values[1], &values[2], &size), VEMO_OK,
           "VemoGetCPT");
    CHECK(cpFlag == 1 && size == 2);
    if (values[1] != NULL) CHECK(values[1][0] == 0x17 && values[1][1] == 0x70);
    CHECK(values[0] != NULL && values[2] != NULL);
    /* The tree and the arrays are the caller's, on failure as on success. */
    if (tree != NULL) VemoFreeTypeTree(tree);
    VemoFreeByteArray(values[0]);
    VemoFreeByteArray(values[1]);
    VemoFreeByteArray(values[2]);
    Expect(VemoCloseFile(file), VEMO_OK, "VemoCloseFile");
}

/* The comfort band of the user set, a structure of two signed 16-bit limits, decoded from its
 * default value array and changed in it: high becomes 3000; 4000 lies past its limit (3500)
 * and is refused without changing the bytes. */
static void DecodeAndEncodeCptDefault(FileInfoHandle catalog) {
    FileInfoHandle file = OpenFileFor(catalog, VEMO_FILE_TYPE);
    TypeTreeHandle tree = NULL;
    uint8_t* value = NULL;
    uint16_t size = 0;
    Node node;
    double raw[2] = {0, 0}, scaled = 0;
    uint32_t flags = 1;
    int leaves = 0;
    if (file == NULL) return;
    if (Expect(VemoGetCPT(file, 1, &tree, NULL, NULL, NULL, &value, &size), VEMO_OK,
               "VemoGetCPT (user)") &&
        Expect(VemoScanTypeTree(tree, NULL, NULL), VEMO_OK, "VemoScanTypeTree")) {
        CHECK(size == 4 && value != NULL && value[0] == 0x07 && value[1] == 0xD0);
        while (ReadNode(tree, &node)) {
            if (node.type != VEMO_TYPE_SIGNED_LONG || leaves >= 2) continue;
            Expect(VemoReadNodeValue(tree, value, size, &raw[leaves], &scaled, &flags),
                   VEMO_ERR_INCOMPLETE, "VemoReadNodeValue");
            CHECK(scaled == raw[leaves] && flags == 0);
            if (strcmp(node.name, "high") == 0) {
                Expect(VemoWriteNodeValue(tree, value, size, 4000, 0), VEMO_ERR_PARAMETER,
                       "VemoWriteNodeValue (past the limit)");
                CHECK(value[2] == 0x09 && value[3] == 0xC4);
                Expect(VemoWriteNodeValue(tree, value, size - 1, 3000, 1), VEMO_ERR_PARAMETER,
                       "VemoWriteNodeValue (one byte short)");
                Expect(VemoWriteNodeValue(tree, value, size, 3000, 1), VEMO_ERR_INCOMPLETE,
                       "VemoWriteNodeValue");
            }
            ++leaves;
        }
        CHECK(leaves == 2 && raw[0] == 2000 && raw[1] == 2500);
        CHECK(value[2] == 0x0B && value[3] == 0xB8);
    }
    if (tree != NULL) VemoFreeTypeTree(tree);
    VemoFreeByteArray(value);
    Expect(VemoCloseFile(file), VEMO_OK, "VemoCloseFile");
}

/* The temperature sensor profile with its NV member and its two CP members. */
static void ReadProfile(FileInfoHandle catalog) {
    FileInfoHandle file = OpenFileFor(catalog, VEMO_FILE_FPT);
    uint16_t entry = 0, key = 0, valueLength = 0, member = 0, attributeWord = 0;
    uint8_t nv1 = 0, nv2 = 0, cp1 = 0, cp2 = 0, flags = 0;
    uint8_t* values[4] = {NULL, NULL, NULL, NULL};
    char name[64];
    uint16_t nameLength = sizeof name;
    if (file == NULL) return;
    Expect(VemoGetFPTByName(file, "tempSensor", &entry, &key, NULL, NULL, NULL, NULL, &nv1, &nv2,
                            &cp1, &cp2, NULL),
           VEMO_OK, "VemoGetFPTByName");
    CHECK(entry == 2 && key == 1040);
    CHECK(nv1 + nv2 == 1 && cp1 + cp2 == 2);

    Expect(VemoGetFPTNVEx(file, entry, 1, name, &nameLength, NULL, NULL, NULL, NULL, NULL, NULL,
                          NULL, &flags, &valueLength, &values[0], &values[1], &values[2]),
           VEMO_OK, "VemoGetFPTNVEx");
    CHECK(strcmp(name, "nvoTemp") == 0 && nameLength == 8);
    CHECK(flags == 0x80 && valueLength == 2);
    CHECK(values[0] != NULL && values[1] != NULL && values[2] == NULL);
    if (values[0] != NULL) CHECK(values[0][0] == 0x95 && values[0][1] == 0x38);
    VemoFreeByteArray(values[0]);
    VemoFreeByteArray(values[1]);
    VemoFreeByteArray(values[2]);

    values[0] = values[1] = values[2] = values[3] = NULL;
    nameLength = sizeof name;
    Expect(VemoGetFPTCPEx(file, entry, 1, &attributeWord, name, &nameLength, NULL, NULL, NULL, NULL,
                          NULL, NULL, NULL, NULL, &valueLength, &values[0], &values[1], &values[2],
                          &values[3]),
           VEMO_OK, "VemoGetFPTCPEx");
    CHECK(strcmp(name, "nciMaxSendTime") == 0 && attributeWord == 1 && valueLength == 2);
    CHECK(values[0] != NULL && values[1] == NULL && values[2] == NULL && values[3] == NULL);
    if (values[0] != NULL) CHECK(values[0][0] == 0x00 && values[0][1] == 0x32);
    VemoFreeByteArray(values[0]);

    nameLength = sizeof name;
    Expect(
        VemoGetFPTCPByAttributes(file, entry, 2, VEMO_SCOPE_STANDARD, 2, &member, name, &nameLength,
                                 NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
        VEMO_OK, "VemoGetFPTCPByAttributes");
    CHECK(member == 2 && strcmp(name, "nciLocation") == 0);

    /* A name that does not fit is cut, and reported. */
    nameLength = 4;
    Expect(VemoGetFPT(file, entry, &key, name, &nameLength, NULL, NULL, NULL, NULL, NULL, NULL,
                      NULL, NULL, NULL),
           VEMO_ERR_TRUNCATED, "VemoGetFPT (cut)");
    CHECK(strcmp(name, "tem") == 0 && nameLength == 4 && key == 1040);
    /* Entry 3 is unused: its placeholder of a file of scope 0. */
    nameLength = sizeof name;
    Expect(VemoGetFPT(file, 3, &key, name, &nameLength, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                      NULL, NULL),
           VEMO_OK, "VemoGetFPT (empty)");
    CHECK(key == 65535 && strcmp(name, "SFPTempty3~") == 0);
    Expect(VemoCloseFile(file), VEMO_OK, "VemoCloseFile");
    Expect(VemoCloseFile(file), VEMO_ERR_HANDLE, "VemoCloseFile twice");
}

/* Strings of the device through a string service: German first, then the default locale, and
 * a substitute for a string that no language has. */
static void GetStrings(const char* directory) {
    const uint32_t german = 0x64657500; /* the locale value of the samples' German file */
    StringServiceHandle service = NULL;
    char text[64];
    uint16_t length = sizeof text;
    if (!Expect(VemoStartStringService(german, directory, &service), VEMO_OK,
                "VemoStartStringService")) {
        return;
    }
    Expect(VemoStringServiceRequest(service, kDevice, VEMO_SCOPE_STANDARD, 1, text, &length),
           VEMO_OK, "VemoStringServiceRequest 1");
    CHECK(strcmp(text, "Temperatur") == 0 && length == 11);
    Expect(VemoAddStringServiceLocale(service, german), VEMO_ERR_DUPLICATE,
           "VemoAddStringServiceLocale");
    length = sizeof text;
    Expect(VemoStringServiceRequest(service, kDevice, VEMO_SCOPE_STANDARD, 4, text, &length),
           VEMO_ERR_NOT_FOUND, "VemoStringServiceRequest 4 (unused)");
    CHECK(strcmp(text, "Message string is unavailable") == 0 && length == 30);
    Expect(VemoStopStringService(&service), VEMO_OK, "VemoStopStringService");
    CHECK(service == NULL);

    if (!Expect(VemoStartStringService(VEMO_LOCALE_DEFAULT, directory, &service), VEMO_OK,
                "VemoStartStringService")) {
        return;
    }
    length = sizeof text;
    Expect(VemoStringServiceRequest(service, kDevice, VEMO_SCOPE_STANDARD, 8, text, &length),
           VEMO_OK, "VemoStringServiceRequest 8");
    CHECK(strcmp(text, "Maximum send time") == 0);
    Expect(VemoStopStringService(&service), VEMO_OK, "VemoStopStringService");
}

int main(int argc, char** argv) {
    FileInfoHandle catalog = NULL;
    if (argc != 2) {
        fprintf(stderr, "usage: %s SAMPLE-DIRECTORY\n", argv[0]);
        return 2;
    }
    if (!Expect(VemoOpenCatalog(argv[1], 1, &catalog), VEMO_OK, "VemoOpenCatalog")) return 1;
    WalkZoneStatus(catalog);
    ReadStandardTypes(catalog);
    DecodeAndEncodeCptDefault(catalog);
    ReadProfile(catalog);
    Expect(VemoCloseCatalog(catalog), VEMO_OK, "VemoCloseCatalog");
    GetStrings(argv[1]);
    if (failures == 0) printf("all checks passed\n");
    return failures;
}
