/* Temporary: the status codes and kinds; the full interface replaces this file. */
#ifndef VEMO32R_H
#define VEMO32R_H
#include <stdint.h>
#define VEMO_API __attribute__((visibility("default")))
#ifdef __cplusplus
extern "C" {
#endif
typedef int32_t VemoStatus;
typedef struct VemoFileInfoRecord* FileInfoHandle;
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
#define VEMO_FILE_CATALOG 1
#define VEMO_FILE_LANGUAGE 2
#define VEMO_FILE_TYPE 3
#define VEMO_FILE_FPT 4
#define VEMO_FILE_FORMAT 5
VEMO_API VemoStatus VemoGetZOTAPIErrorString(int32_t code, char* buffer, uint16_t* length);
VEMO_API VemoStatus VemoGetZOTAPIVersion(uint16_t* major, uint16_t* minor, uint16_t* build);
#ifdef __cplusplus
}
#endif
#endif
