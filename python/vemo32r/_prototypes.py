"""The C prototypes of every exported function, as ctypes argument types.

Each entry names a function of ``vemo32r.h`` and the ctypes types of its arguments in order;
every function returns a ``VemoStatus`` (``int32_t``). The tests compare this table with the
header, so a function added to or changed in the header without this table fails them.
"""

from __future__ import annotations

import ctypes

I32 = ctypes.c_int32
U32 = ctypes.c_uint32
F32 = ctypes.c_float
F64 = ctypes.c_double
#: ``const char*``: a NUL-terminated text in.
TEXT = ctypes.c_char_p
#: ``char*``: a text buffer out (a ``ctypes.create_string_buffer``).
BUF = ctypes.c_char_p
#: ``const uint8_t*``: bytes in (program IDs, value images, data).
BYTES = ctypes.c_char_p
U8P = ctypes.POINTER(ctypes.c_uint8)
U16P = ctypes.POINTER(ctypes.c_uint16)
U32P = ctypes.POINTER(ctypes.c_uint32)
I32P = ctypes.POINTER(ctypes.c_int32)
F32P = ctypes.POINTER(ctypes.c_float)
F64P = ctypes.POINTER(ctypes.c_double)
#: ``uint8_t**``: a byte array handed out, released with ``VemoFreeByteArray``.
ARRAYP = ctypes.POINTER(ctypes.c_void_p)
#: ``FileInfoHandle``, ``TypeTreeHandle``, ``StringServiceHandle``.
HANDLE = ctypes.c_void_p
HANDLEP = ctypes.POINTER(ctypes.c_void_p)

PROTOTYPES: dict[str, tuple[type, ...]] = {
    "VemoGetZOTAPIErrorString": (I32, BUF, U16P),
    "VemoGetZOTAPIVersion": (U16P, U16P, U16P),
    "VemoGetTypeNameString": (U32, BUF, U16P),
    "VemoLookupTypeNameString": (TEXT, U32P),
    "VemoGetNextSupportedNVTType": (HANDLE, I32P),
    "VemoCheckCRC": (BYTES, U32, U32),
    "VemoCheckHeaderCRC": (HANDLE,),
    "VemoCheckDataCRC": (HANDLE,),
    "VemoSupportedFormats": (U32, U8P, U8P),
    "VemoOpenFile": (TEXT, U32, U32, U32, HANDLEP),
    "VemoCloseFile": (HANDLE,),
    "VemoEnableEmptyEntries": (HANDLE,),
    "VemoGetFileHdrInfo": (HANDLE, U32P, BUF, U16P, BUF, U16P, BUF, U16P, U8P, U32P, U8P, U32P),
    "VemoSetFileHdrInfo": (HANDLE, TEXT, TEXT, TEXT, TEXT, U32, U32, U32, U32),
    "VemoGetFileVersion": (
        HANDLE, U8P, U8P, U16P, U8P, U16P, U8P, U8P, U8P, U8P, U8P, U8P, ARRAYP,
    ),
    "VemoSetFileVersion": (HANDLE, U32, U32, U32, BYTES),
    "VemoOpenCatalog": (TEXT, U32, HANDLEP),
    "VemoCloseCatalog": (HANDLE,),
    "VemoGetCatalogInfo": (HANDLE, U32P, U16P, U16P, U16P, U16P, U16P),
    "VemoCatalogAddDir": (HANDLE, TEXT),
    "VemoCatalogRmvDir": (HANDLE, TEXT),
    "VemoCatalogAddFile": (HANDLE, TEXT),
    "VemoCatalogRmvFile": (HANDLE, TEXT),
    "VemoCatalogGetDir": (HANDLE, U32, BUF, U16P),
    "VemoCatalogGetFile": (HANDLE, U32, U32, U8P, ARRAYP, U16P, U16P, U8P, U32P, BUF, U16P),
    "VemoCatalogRefresh": (HANDLE,),
    "VemoMatchProgID": (U32, BYTES, BYTES),
    "VemoSearchCatalog": (HANDLE, BYTES, U32, U32, U32, BUF, U16P, U16P, U8P),
    "VemoCatalogDependencyCode": (HANDLE, BYTES, U32P),
    "VemoGetTypeFileInfo": (
        HANDLE, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P,
        U16P, U16P, U16P,
    ),
    "VemoValidateNVT": (HANDLE, U32),
    "VemoValidateCPT": (HANDLE, U32),
    "VemoValidateEnumSet": (HANDLE, U32),
    "VemoFindEmptyNVT": (HANDLE, U16P),
    "VemoFindEmptyCPT": (HANDLE, U16P),
    "VemoGetNVTObsolete": (HANDLE, U32, U8P),
    "VemoGetCPTObsolete": (HANDLE, U32, U8P),
    "VemoExtendedDataTypeAware": (HANDLE, U32),
    "VemoGetNVT": (HANDLE, U32, HANDLEP),
    "VemoGetNVTByName": (HANDLE, TEXT, U16P, HANDLEP),
    "VemoGetCPT": (HANDLE, U32, HANDLEP, U32P, ARRAYP, ARRAYP, ARRAYP, U16P),
    "VemoGetCPTEx": (HANDLE, U32, HANDLEP, U32P, ARRAYP, ARRAYP, ARRAYP, ARRAYP, U16P),
    "VemoGetCPTByName": (HANDLE, TEXT, U16P, HANDLEP, U32P, ARRAYP, ARRAYP, ARRAYP, U16P),
    "VemoGetCPTByNameEx": (
        HANDLE, TEXT, U16P, HANDLEP, U32P, ARRAYP, ARRAYP, ARRAYP, ARRAYP, U16P,
    ),
    "VemoFreeByteArray": (U8P,),
    "VemoSelectEnumSet": (HANDLE, U32, BUF, U16P, BUF, U16P),
    "VemoSelectEnumSetByTag": (HANDLE, TEXT, U16P),
    "VemoSelectEnumSetByFile": (HANDLE, TEXT, U16P),
    "VemoGetEnumMemberCount": (HANDLE, U16P),
    "VemoGetEnumMember": (HANDLE, U32, BUF, U16P, U8P, U32P),
    "VemoGetEnumValue": (HANDLE, TEXT, U8P),
    "VemoGetEnumMemberByIndex": (HANDLE, U32, U8P, BUF, U16P, U8P, U32P),
    "VemoNewTypeTreeNode": (U32, TEXT, U32, U32, U32, U32, U32, U32, HANDLEP),
    "VemoSetScalarDetails": (HANDLE, I32, I32, U32, U32, U32),
    "VemoSetScalarInvalidValue": (HANDLE, U32),
    "VemoSetFloatDetails": (HANDLE, F32, F32),
    "VemoSetDoubleFloatDetails": (HANDLE, F64, F64),
    "VemoSetBitfieldDetails": (HANDLE, U32, U32, U32, I32, I32, U32, U32, U32),
    "VemoSetEnumDetails": (HANDLE, U32, U32, I32, I32),
    "VemoSetArrayDetails": (HANDLE, U32),
    "VemoSetStructUnionDetails": (HANDLE, U32),
    "VemoSetReferenceDetails": (HANDLE, U32, U32, U32),
    "VemoFreeTypeTree": (HANDLE,),
    "VemoScanTypeTree": (HANDLE, U16P, U32P),
    "VemoReadTypeTreeNode": (HANDLE, U32P, U16P, U16P, BUF, U16P, U8P, U32P, U8P, U32P, U8P, U32P),
    "VemoFindTypeTreeNode": (HANDLE, U32, TEXT),
    "VemoGetScalarDetails": (HANDLE, I32P, I32P, U16P, U16P, U16P),
    "VemoGetScalarInvalidValue": (HANDLE, U8P, U32P),
    "VemoGetFloatDetails": (HANDLE, F32P, F32P),
    "VemoGetDoubleFloatDetails": (HANDLE, F64P, F64P),
    "VemoGetBitfieldDetails": (HANDLE, U8P, U8P, U32P, I32P, I32P, U16P, U16P, U16P),
    "VemoGetEnumDetails": (HANDLE, U8P, U16P, I32P, I32P),
    "VemoGetArrayDetails": (HANDLE, U32, U16P),
    "VemoGetStructUnionDetails": (HANDLE, U16P),
    "VemoGetReferenceDetails": (HANDLE, U8P, U16P),
    "VemoGraftReference": (HANDLE, HANDLE),
    "VemoResolveAllTypeTreeRefs": (HANDLE, BYTES, HANDLE, U16P),
    "VemoApplyValOverride": (HANDLE, BYTES, BYTES),
    "VemoApplyValOverrideEx": (HANDLE, BYTES, BYTES, BYTES),
    "VemoReadNodeValue": (HANDLE, BYTES, U32, F64P, F64P, U32P),
    "VemoWriteNodeValue": (HANDLE, U8P, U32, F64, U32),
    "VemoGetFPTFileInfo": (
        HANDLE, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P, U16P,
        U16P,
    ),
    "VemoValidateFPT": (HANDLE, U32),
    "VemoFindEmptyFPT": (HANDLE, U16P),
    "VemoGetFPTObsolete": (HANDLE, U32, U8P),
    "VemoGetFPTInherit": (HANDLE, U32, U8P),
    "VemoGetFPT": (HANDLE, U32, U16P, BUF, U16P, U8P, U32P, U8P, U32P, U8P, U8P, U8P, U8P, U8P),
    "VemoGetFPTByName": (HANDLE, TEXT, U16P, U16P, U8P, U32P, U8P, U32P, U8P, U8P, U8P, U8P, U8P),
    "VemoGetFPTByKey": (
        HANDLE, U32, U16P, BUF, U16P, U8P, U32P, U8P, U32P, U8P, U8P, U8P, U8P, U8P,
    ),
    "VemoGetFPTNV": (
        HANDLE, U32, U32, BUF, U16P, U32P, U8P, U32P, U8P, U32P, U8P, U16P, U8P, U16P, ARRAYP,
        ARRAYP,
    ),
    "VemoGetFPTNVEx": (
        HANDLE, U32, U32, BUF, U16P, U32P, U8P, U32P, U8P, U32P, U8P, U16P, U8P, U16P, ARRAYP,
        ARRAYP, ARRAYP,
    ),
    "VemoGetFPTNVMemberNumber": (HANDLE, U32, U32, U16P),
    "VemoGetFPTNVIndex": (HANDLE, U32, U32, U16P),
    "VemoGetFPTCP": (
        HANDLE, U32, U32, U16P, BUF, U16P, U32P, U8P, U32P, U8P, U32P, U8P, U16P, U8P, U16P,
        ARRAYP, ARRAYP, ARRAYP,
    ),
    "VemoGetFPTCPEx": (
        HANDLE, U32, U32, U16P, BUF, U16P, U32P, U8P, U32P, U8P, U32P, U8P, U16P, U8P, U16P,
        ARRAYP, ARRAYP, ARRAYP, ARRAYP,
    ),
    "VemoGetFPTCPByAttributes": (
        HANDLE, U32, U32, U32, U32, U16P, BUF, U16P, U32P, U8P, U32P, U8P, U32P, U8P, U16P, ARRAYP,
        ARRAYP, ARRAYP,
    ),
    "VemoGetFPTCPByAttributesEx": (
        HANDLE, U32, U32, U32, U32, U16P, BUF, U16P, U32P, U8P, U32P, U8P, U32P, U8P, U16P, ARRAYP,
        ARRAYP, ARRAYP, ARRAYP,
    ),
    "VemoGetFPTCPMemberNumber": (HANDLE, U32, U32, U16P),
    "VemoGetFPTCPIndex": (HANDLE, U32, U32, U16P),
    "VemoGetFPTCPArrayDetails": (HANDLE, U32, U32, U16P, U16P, U32P),
    "VemoGetLangFileInfo": (HANDLE, U32P, U32P),
    "VemoValidateResourceString": (HANDLE, U32),
    "VemoFindEmptyResourceString": (HANDLE, U32P),
    "VemoGetResourceString": (HANDLE, U32, BUF, U16P),
    "VemoGetNumLanguages": (TEXT, U16P),
    "VemoGetLanguageKeyFromLocale": (TEXT, U32, U16P),
    "VemoGetLanguageKeyFromMSLocaleID": (TEXT, U32, U16P),
    "VemoGetLanguageKeyFromExtension": (TEXT, TEXT, U16P),
    "VemoGetLanguageInfo": (TEXT, U32, U32, TEXT, U32P, U32P, BUF, BUF, U16P),
    "VemoStartStringService": (U32, TEXT, HANDLEP),
    "VemoAddStringServiceLocale": (HANDLE, U32),
    "VemoStringServiceRequest": (HANDLE, BYTES, U32, U32, BUF, U16P),
    "VemoStopStringService": (HANDLEP,),
}
