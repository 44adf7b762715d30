/**
 * @file vemo32r.h
 * @brief The VEMO32R C interface: every exported function, constant and handle type.
 *
 * This header is the whole reference of the library: a caller needs nothing else to call it
 * correctly. The conventions below hold for every function unless its own description says
 * otherwise.
 *
 * @mainpage VEMO32R reference
 *
 * VEMO32R reads and maintains the device resource files of networked devices: type files
 * (network variable types, NVTs; configuration property types, CPTs; enumeration sets),
 * functional profile template files (FPT files), language resource files, format files, and the
 * binary catalog @c VEMO.CAT that lists resource directories and the files found in them.
 * The functions are grouped by family under "Modules".
 *
 * @section conv_status Statuses
 * Every function returns a ::VemoStatus: ::VEMO_OK (0) or one of the codes 1 to 29 listed
 * under @ref status. Two codes are normal answers of the type tree functions (see
 * @ref conv_trees): ::VEMO_ERR_INCOMPLETE (22) and ::VEMO_ERR_NO_MORE_NODES (25).
 * ::VemoGetZOTAPIErrorString renders any status as text.
 *
 * @section conv_common Common statuses
 * Besides the statuses each function lists, these can come from any function they fit:
 * - ::VEMO_ERR_HANDLE (5): a file or catalog handle that was never returned by the library, is
 *   null, or was closed;
 * - ::VEMO_ERR_NOT_CATALOG (16), ::VEMO_ERR_NOT_LANGUAGE_FILE (17), ::VEMO_ERR_NOT_TYPE_FILE
 *   (18), ::VEMO_ERR_NOT_FPT_FILE (19): a valid file handle of another kind than the function
 *   needs (the code names the kind it needs);
 * - ::VEMO_ERR_TREE_HANDLE (21): a type tree handle that is unknown, null or freed;
 * - ::VEMO_ERR_STRING_SERVICE (28): a string service handle that is unknown, null or stopped;
 * - ::VEMO_ERR_SYSTEM (6): memory ran out, or reading the file failed, including a file that is
 *   shorter than its own header, index or records say;
 * - ::VEMO_ERR_INTERNAL (26): a state that should not occur, also an index or record of a
 *   damaged file that contradicts itself;
 * - ::VEMO_ERR_TRUNCATED (7): from any text output (see @ref conv_text).
 * A handle is checked before anything else is read through it and is never dereferenced before
 * it is found among the library's live handles, so a stale or foreign handle is always refused
 * cleanly.
 *
 * @section conv_outputs Outputs
 * - Integer inputs are 32-bit; where only 8 or 16 bits are meaningful the function uses the low
 *   bits of the argument (entry numbers, keys, scopes, member positions and the like).
 * - Output pointers may be null to skip that output unless the function says otherwise.
 * - On failure no output is written, unless the function says which ones are. Two exceptions
 *   hold everywhere: a text that does not fit is still delivered shortened
 *   (::VEMO_ERR_TRUNCATED), and a read that meets damage midway through a file
 *   (::VEMO_ERR_SYSTEM) may leave the outputs it read before the damage written. Allocated
 *   outputs (see @ref conv_memory) are never left with the caller on failure, unless the
 *   function says so. On success every output that was given is written, except where the
 *   function says otherwise.
 * - Entry numbers (NVTs, CPTs, enumeration sets, profiles, strings) and list positions are
 *   1-based.
 * - Program IDs and program-ID templates are 8 bytes, taken as they are stored.
 *
 * @section conv_text Text outputs and encoding
 * A text output is a @c char buffer plus a pointer to a 16-bit length. On entry the length holds
 * the capacity of the buffer in bytes, the terminating NUL included; on full success it is set
 * to the number of bytes written, NUL included, and the result is ::VEMO_OK. When the text does
 * not fit, the first capacity - 1 bytes and a NUL are written, the length is left unchanged and
 * the result is ::VEMO_ERR_TRUNCATED (7). A capacity of 0 writes nothing and also gives
 * ::VEMO_ERR_TRUNCATED, except where a function refuses it with ::VEMO_ERR_PARAMETER (it says
 * so). A null buffer skips the text (its length is not touched); a buffer given with a null
 * length is ::VEMO_ERR_PARAMETER. Two functions count differently and say so:
 * ::VemoGetResourceString (the text of an empty entry) and ::VemoGetFPT (the name of an empty
 * entry).
 *
 * Texts are bytes as stored in the files: the library converts no encoding. Every text written
 * to a buffer is NUL-terminated; a stored text that lacks its NUL is delivered terminated. Texts
 * handed in are NUL-terminated byte strings.
 *
 * @section conv_memory Allocated outputs
 * Byte arrays handed out through @c uint8_t** outputs (program-ID and template copies, CPT value
 * arrays, FPT member value arrays) are allocated copies owned by the caller, released with
 * ::VemoFreeByteArray. Type trees handed out are owned by the caller and released with
 * ::VemoFreeTypeTree. File and catalog handles are released with ::VemoCloseFile (or
 * ::VemoCloseCatalog), string services with ::VemoStopStringService. A handle stays valid until
 * the call that releases it; afterwards every use of it is refused with the handle status of
 * its kind.
 *
 * @section conv_empty Empty entries
 * An index entry of a type, FPT or language file that holds nothing is empty (an unused entry
 * number). Unless ::VemoEnableEmptyEntries was called on the file, the queries by entry number
 * answer an empty entry with a placeholder and ::VEMO_OK: a name made of a prefix, "empty", the
 * entry number in decimal and "~", for example @c SNVTempty12~ for NVT 12 of a standard set.
 * The prefixes: "SNVT"/"UNVT" (NVTs) and "SCPT"/"UCPT" (CPTs) by the file's set (S standard, U
 * user); "SFPT" for a profile of a file of scope 0, else "UFPT"; none for enumeration sets and
 * strings (@c empty4~). After ::VemoEnableEmptyEntries those
 * queries give ::VEMO_ERR_EMPTY_RECORD (29) instead. The Validate functions give
 * ::VEMO_ERR_EMPTY_RECORD for an empty entry in either case.
 *
 * @section conv_trees Type trees
 * A type tree describes one data type: a tree of nodes in pre-order, each with a base type
 * code, a name, a byte size and a byte offset from the start of the whole value. Sizes are
 * 16-bit: no node, and so no value, can be larger than 65535 bytes.
 *
 * Construction (::VemoNewTypeTreeNode and the @c VemoSet...Details functions) goes node by node
 * in pre-order: a container's node and details, then its element or each of its members in full
 * before the next member. A construction call answers ::VEMO_ERR_INCOMPLETE (22) while the tree
 * still waits for nodes or details, and ::VEMO_OK (0) from the call that completes the tree.
 * Any other answer is a failure, and the tree is as it was before that call.
 *
 * Walking: ::VemoScanTypeTree (or ::VemoFindTypeTreeNode) starts a walk on a complete tree;
 * each ::VemoReadTypeTreeNode then delivers the next node and answers ::VEMO_ERR_INCOMPLETE (22)
 * ("a node was delivered", or ::VEMO_ERR_TRUNCATED when only its name was cut), until it
 * answers ::VEMO_ERR_NO_MORE_NODES (25) at the end. The detail queries (@c VemoGet...Details,
 * ::VemoGetScalarInvalidValue) read the node last delivered and also answer
 * ::VEMO_ERR_INCOMPLETE (22) when they delivered it. A typical walk:
 * @code
 * char name[64];
 * uint16_t rootSize = 0;
 * VemoScanTypeTree(tree, &rootSize, NULL);
 * for (;;) {
 *     uint32_t type = 0;
 *     uint16_t offset = 0, size = 0, nameLength = sizeof name;
 *     VemoStatus s = VemoReadTypeTreeNode(tree, &type, &offset, &size, name, &nameLength,
 *                                         NULL, NULL, NULL, NULL, NULL, NULL);
 *     if (s == VEMO_ERR_NO_MORE_NODES) break;        // the walk is over
 *     if (s != VEMO_ERR_INCOMPLETE && s != VEMO_ERR_TRUNCATED) return s;  // a real failure
 *     if (type == VEMO_TYPE_ARRAY) VemoGetArrayDetails(tree, 1, NULL);   // every element
 * }
 * @endcode
 * A call out of order (a setter for another kind, a walk on a tree under construction, a detail
 * query for another kind of node) gives ::VEMO_ERR_SEQUENCE (23) and changes nothing, except
 * that a refused ::VemoFindTypeTreeNode on a complete tree ends the walk.
 *
 * @section conv_threads Threads
 * Every function may be called from any thread at any time, on the same or on different handles.
 * Calls on different handles run in parallel: each open file, type tree and string service has
 * a lock of its own, held for the duration of a call on it (never across a return), and the
 * library takes no process-wide lock that a call waits for while another call runs. Calls on
 * the same handle are atomic: each runs as if alone; searches of one catalog
 * (::VemoSearchCatalog, ::VemoGetCatalogInfo, ::VemoResolveAllTypeTreeRefs) run side by side
 * with each other, every other call on a handle waits for the one before it. The state of a
 * handle (a walk's position, an enumeration set selection, a string service's caches) is shared
 * by every thread that uses the handle, so threads that walk, select or keep their own caches
 * use handles of their own; a sequence of calls on one handle (a walk, the members of a
 * selected enumeration set) is only whole if no other thread moves the handle in between.
 *
 * A handle is a value the library makes, never an address. A handle that was closed or freed is
 * refused from then on, whatever is opened after it: ::VEMO_ERR_HANDLE (5) for files,
 * ::VEMO_ERR_TREE_HANDLE (21) for trees, ::VEMO_ERR_STRING_SERVICE (28) for services, also when
 * another thread closes it while this one uses it (a call already running on it ends first). No
 * handle value is ever made twice: a slot of the library's tables is handed out at most 2^38 - 1
 * times and then retired.
 *
 * A process may fork() while other threads are inside the library: the library's fork handlers
 * wait for every call on an existing handle to end and keep new ones out until the fork is done,
 * so the child may call the library at once. (A call that is still making a new handle, such
 * as an open, may go on in the parent; the child never sees that handle.) A file it inherited
 * open shares its position in the file with the parent's, so only one of the two processes
 * goes on using it.
 *
 * @section conv_files Files on disk
 * Type, FPT and language files are only read. The catalog is the only file the library writes:
 * ::VemoOpenCatalog creates or refreshes it, ::VemoStartStringService and
 * ::VemoGetLanguageInfo may do the same through it. A catalog opened for update is locked
 * against other writers (other processes and other opens) and changed in a working copy named
 * @c VEMO.CAT$ beside it; closing it puts the finished copy in place of @c VEMO.CAT in one step,
 * so a failure at any point leaves the old catalog byte for byte, and readers meanwhile see the
 * catalog as it was before the update. A catalog that is being created has no earlier content:
 * until its creator closes it, opening it (read-only or for update) gives ::VEMO_ERR_SYSTEM.
 * Paths may be written with @c / or @c \\ as separator; both compare alike.
 * Paths given to ::VemoOpenFile have at most 260 bytes; paths stored in the catalog at most 255.
 *
 * @section conv_config Configuration
 * Where a directory argument is null or empty, the language table and the default catalog are
 * found through a configuration file in the text format of registry exports, named by the
 * environment variable @c VEMO32R_REGISTRY, else @c /etc/vemo32r/registry.reg. Its first line
 * is "Windows Registry Editor Version 5.00" or "REGEDIT4" (an optional UTF-8 byte-order mark
 * before it is skipped); then sections headed by a key path in brackets, with lines that set
 * the default value (@c @= and a quoted text) or a named value (a quoted name, @c = and a quoted
 * text), where a backslash escapes a backslash or a quotation mark (other escapes keep their
 * backslash); lines starting with @c ; are comments. Roots are HKEY_CLASSES_ROOT and
 * HKEY_LOCAL_MACHINE (or HKCR, HKLM); key paths and value names compare without regard to case; CR
 * LF line ends are accepted and repeated sections merge. Two values are read:
 * - the default value of @c CLSID\\{5E0D7A21-3B94-4C6F-9A1E-2F6B8C0D4E73}\\InprocServer32 under
 *   the classes root: a component path; its first ".dll" (found in any letter case) and what
 *   follows become ".inf" to give the path of the language table (the rest keeps its case);
 * - the value "Brevanto Path" of @c Software\\Brevanto under the local machine root: the
 *   installation directory, whose subdirectory @c TYPES holds the default catalog.
 * @verbatim
 * Windows Registry Editor Version 5.00
 *
 * [HKEY_CLASSES_ROOT\CLSID\{5E0D7A21-3B94-4C6F-9A1E-2F6B8C0D4E73}\InprocServer32]
 * @="/opt/brevanto/bin/tessel32.dll"
 *
 * [HKEY_LOCAL_MACHINE\Software\Brevanto]
 * "Brevanto Path"="/opt/brevanto"
 * @endverbatim
 * A missing file, key or value gives ::VEMO_ERR_SYSTEM to the function that needed it, and so
 * does a configuration file that cannot be read to its end.
 *
 * @section conv_limits Limits
 * No input makes the library allocate more than a fixed 64 KiB plus 64 bytes per byte of the
 * file read in one piece, loop without end or recurse without bound: tree walks, frees and
 * value overrides are iterative; reference resolution grafts at most 16384 nodes
 * (::VEMO_ERR_SYSTEM beyond); value sizes and offsets are at most 65535 bytes; a language table
 * lists at most 65535 languages; a catalog holds at most 250 directories and 25000 files of
 * each kind.
 */
#ifndef VEMO32R_H
#define VEMO32R_H

#include <stdint.h>

#ifndef VEMO_API
/** Marks the exported functions; a caller may define it (to nothing) before including this. */
#define VEMO_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @defgroup status Status codes
 * @brief What every function returns; the text of each code is what ::VemoGetZOTAPIErrorString
 * renders for it.
 * @{
 */

/** A status: ::VEMO_OK (0) or one of the error codes 1 to 29. */
typedef int32_t VemoStatus;

/** Success; it has no message of its own and renders as "Unknown error code [ZOT#0]". */
#define VEMO_OK 0
/** "Parameter error": a null or out-of-range argument. */
#define VEMO_ERR_PARAMETER 1
/** "Incorrect file type": a file of no known kind, or a kind the function does not take. */
#define VEMO_ERR_FILE_TYPE 2
/** "CRC fails": a header or data CRC does not match, or ::VemoCheckCRC found a mismatch. */
#define VEMO_ERR_CRC 3
/** "Not found": a missing file, entry, name, key, member or match. */
#define VEMO_ERR_NOT_FOUND 4
/** "File info handle not valid": an unknown, null or closed file or catalog handle. */
#define VEMO_ERR_HANDLE 5
/**
 * "System error": memory ran out, a file could not be read, created or closed, or a file is
 * shorter than its own contents say.
 */
#define VEMO_ERR_SYSTEM 6
/** "String truncated": a text did not fit its buffer; the shortened text is delivered. */
#define VEMO_ERR_TRUNCATED 7
/** "Stale catalog": directories were added to the catalog since its last complete refresh. */
#define VEMO_ERR_STALE_CATALOG 8
/** "Data version error": the file's data version is lower than asked for or than before. */
#define VEMO_ERR_DATA_VERSION 9
/** "Format version not supported": see ::VemoSupportedFormats. */
#define VEMO_ERR_FORMAT_VERSION 10
/** "New file": not returned by this library. */
#define VEMO_ERR_NEW_FILE 11
/** "Write error": writing the catalog failed. */
#define VEMO_ERR_WRITE 12
/** "Modification not permitted": a change asked of a file that is not open for update. */
#define VEMO_ERR_NO_MODIFY 13
/** "File is full": a catalog list has reached its limit (250 directories, 25000 files). */
#define VEMO_ERR_FILE_FULL 14
/** "Duplicate not permitted": the directory, file or locale is already listed. */
#define VEMO_ERR_DUPLICATE 15
/** "File is not a catalog": a handle of another kind, or a file that is no (sound) catalog. */
#define VEMO_ERR_NOT_CATALOG 16
/** "File is not a language resource file": wrong handle kind or magic. */
#define VEMO_ERR_NOT_LANGUAGE_FILE 17
/** "File is not a TYPE file": wrong handle kind or magic. */
#define VEMO_ERR_NOT_TYPE_FILE 18
/** "File is not a FPT file": wrong handle kind or magic. */
#define VEMO_ERR_NOT_FPT_FILE 19
/** "File is not a format (FMT) file": a format file whose header statement does not parse. */
#define VEMO_ERR_NOT_FMT_FILE 20
/** "Type tree handle not valid": an unknown, null or freed type tree handle. */
#define VEMO_ERR_TREE_HANDLE 21
/**
 * "Incomplete file operation or incomplete tree operation": in the type tree functions a normal
 * answer: the tree awaits more nodes (construction), or a node was delivered (walk, details).
 */
#define VEMO_ERR_INCOMPLETE 22
/** "Tree construction or tree scan call sequence error": a call out of order. */
#define VEMO_ERR_SEQUENCE 23
/** "Nothing is/was selected": not returned by this library. */
#define VEMO_ERR_NOTHING_SELECTED 24
/** "No more nodes to scan": the walk of a type tree has ended (a normal answer). */
#define VEMO_ERR_NO_MORE_NODES 25
/** "Internal error": a state that cannot occur, or a damaged file that contradicts itself. */
#define VEMO_ERR_INTERNAL 26
/** "Unimplemented feature": a file kind or text form that the operation does not handle. */
#define VEMO_ERR_UNIMPLEMENTED 27
/** "String service error": an unknown, null or stopped string service handle. */
#define VEMO_ERR_STRING_SERVICE 28
/** "Empty record condition": an empty entry, reported as such (see ::VemoEnableEmptyEntries). */
#define VEMO_ERR_EMPTY_RECORD 29

/** @} */

/**
 * @defgroup constants Constants
 * @brief File kinds, base type codes, scopes and locales.
 * @{
 */

/** @name File kinds */
/** @{ */
#define VEMO_FILE_CATALOG 1  /**< the catalog VEMO.CAT */
#define VEMO_FILE_LANGUAGE 2 /**< a language resource file (magic SRES or URES) */
#define VEMO_FILE_TYPE 3     /**< a type file (STYP or UTYP) */
#define VEMO_FILE_FPT 4      /**< a functional profile template file (SFPT or UFPT) */
#define VEMO_FILE_FORMAT 5   /**< a format file (a text file named *.FMT, any case) */
/** @} */

/**
 * @name Base type codes of type tree nodes
 * Each with its display name (::VemoGetTypeNameString) and the storage size of its value in
 * bytes, the size a node of that code has in a tree.
 */
/** @{ */
#define VEMO_TYPE_UNKNOWN 0        /**< "Unknown type"; no size (never completes a node) */
#define VEMO_TYPE_SIGNED_CHAR 1    /**< "signed char", 1 byte */
#define VEMO_TYPE_UNSIGNED_CHAR 2  /**< "unsigned char", 1 byte */
#define VEMO_TYPE_SIGNED_SHORT 3   /**< "signed short int", 1 byte */
#define VEMO_TYPE_UNSIGNED_SHORT 4 /**< "unsigned short int", 1 byte */
#define VEMO_TYPE_SIGNED_LONG 5    /**< "signed long int", 2 bytes */
#define VEMO_TYPE_UNSIGNED_LONG 6  /**< "unsigned long int", 2 bytes */
#define VEMO_TYPE_ENUM 7           /**< "enum", 1 byte */
#define VEMO_TYPE_ARRAY 8          /**< "array": element count times element size */
#define VEMO_TYPE_STRUCT 9         /**< "struct": the sum of its members' sizes */
#define VEMO_TYPE_UNION 10         /**< "union": the size of its largest member */
#define VEMO_TYPE_BITFIELD 11      /**< "bitfield": 1 byte, or 0 when it shares the byte before */
#define VEMO_TYPE_FLOAT 12         /**< "float", 4 bytes (IEEE 754 single) */
#define VEMO_TYPE_SIGNED_QUAD 13   /**< "signed quad int", 4 bytes */
#define VEMO_TYPE_REFERENCE 14     /**< "reference": the size given with the reference */
/** "unsigned quad int", 4 bytes; in trees from a type file only after
 * ::VemoExtendedDataTypeAware */
#define VEMO_TYPE_UNSIGNED_QUAD 15
/** "double float", 8 bytes (IEEE 754 double); in trees from a type file only after
 * ::VemoExtendedDataTypeAware */
#define VEMO_TYPE_DOUBLE_FLOAT 16
/** @} */

/**
 * @name Scopes of resource files, least to most specific
 * Which parts of a device's program ID must equal a file's template (see ::VemoMatchProgID).
 */
/** @{ */
#define VEMO_SCOPE_STANDARD 0                    /**< every device; the template is all zero */
#define VEMO_SCOPE_CLASS 1                       /**< device class (bytes 3-4) */
#define VEMO_SCOPE_CLASS_SUBCLASS 2              /**< device class and subclass (bytes 3-6) */
#define VEMO_SCOPE_MANUFACTURER 3                /**< manufacturer (byte 0 low 4 bits, bytes 1-2) */
#define VEMO_SCOPE_MANUFACTURER_CLASS 4          /**< manufacturer and class (bytes 1-4) */
#define VEMO_SCOPE_MANUFACTURER_CLASS_SUBCLASS 5 /**< manufacturer, class, subclass (1-6) */
#define VEMO_SCOPE_MODEL 6                       /**< one model (bytes 0-7) */
#define VEMO_SCOPE_ANY 255 /**< searches only: every scope, most specific first */
/** @} */

/**
 * @name Flags of a node value
 * What ::VemoReadNodeValue says about the value it read, beside the value itself.
 */
/** @{ */
#define VEMO_VALUE_INVALID 1      /**< the node's invalid value (see ::VemoGetScalarInvalidValue) */
#define VEMO_VALUE_OUT_OF_RANGE 2 /**< outside the node's minimum to maximum */
/** @} */

/** @name Languages and strings */
/** @{ */
#define VEMO_LOCALE_DEFAULT 0x656E7500 /**< the built-in default locale value */
#define VEMO_STRING_UNAVAILABLE 1059   /**< string index of the "string not available" message */
/** @} */

/** @} */

/**
 * @defgroup handles Handles
 * @brief Opaque handles; the library owns what is behind them.
 * @{
 */

/** An open catalog or resource file; released with ::VemoCloseFile or ::VemoCloseCatalog. */
typedef struct VemoFileInfoRecord* FileInfoHandle;
/** A type tree; released with ::VemoFreeTypeTree. */
typedef struct VemoTypeTreeRecord* TypeTreeHandle;
/** A running string service; released with ::VemoStopStringService. */
typedef struct VemoStringServiceRecord* StringServiceHandle;

/** @} */

/**
 * @defgroup core Core: status texts, library version, base type names
 * @{
 */

/**
 * @brief Renders any status value as text.
 *
 * Codes 1 to 29 give their message, e.g. "CRC fails [ZOT#3]". Any other value (0, negative,
 * above 29) gives "Unknown error code [ZOT#n]"; when that does not fit but "[ZOT#n]" does, the
 * short form "[ZOT#n]" is written with ::VEMO_ERR_TRUNCATED.
 * @param code any value.
 * @param buffer receives the text; required.
 * @param length capacity in, bytes written (NUL included) out; required.
 * @retval VEMO_OK the whole text was written.
 * @retval VEMO_ERR_TRUNCATED a shortened text was written; @p length is unchanged.
 * @retval VEMO_ERR_PARAMETER @p buffer or @p length is null (nothing is written).
 */
VEMO_API VemoStatus VemoGetZOTAPIErrorString(int32_t code, char* buffer, uint16_t* length);

/**
 * @brief Reports the library version, 2.31.33.
 * @param major receives 2 (may be null).
 * @param minor receives 31 (may be null).
 * @param build receives 33 (may be null).
 * @return always ::VEMO_OK.
 */
VEMO_API VemoStatus VemoGetZOTAPIVersion(uint16_t* major, uint16_t* minor, uint16_t* build);

/**
 * @brief Copies the display name of a base type code (see @ref constants).
 * @param code 0 to 16.
 * @param buffer receives the name; required.
 * @param length capacity in, bytes written out; required.
 * @retval VEMO_OK the name was copied.
 * @retval VEMO_ERR_TRUNCATED the name was cut to the capacity.
 * @retval VEMO_ERR_PARAMETER a null pointer, or @p code above 16.
 */
VEMO_API VemoStatus VemoGetTypeNameString(uint32_t code, char* buffer, uint16_t* length);

/**
 * @brief Finds the base type code (1 to 16) of a display name, ignoring ASCII letter case.
 * @param name the name, e.g. "double float"; "Unknown type" is never found.
 * @param code receives the code; required.
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_NOT_FOUND no code has that name.
 * @retval VEMO_ERR_PARAMETER a null pointer.
 */
VEMO_API VemoStatus VemoLookupTypeNameString(const char* name, uint32_t* code);

/**
 * @brief Steps to the next base type code that network variable types may use.
 *
 * Without a file the sequence from 0 runs 1, 2, ..., 16, then 0. With a type file, codes 15
 * and 16 are included only when declared on it with ::VemoExtendedDataTypeAware; after 14 (or
 * the last declared code) comes 0.
 * @param handle a type file, or null for no file.
 * @param code the current code (0 to start) in, the next code (0 after the last) out; required.
 * @retval VEMO_OK the next code is in @p code.
 * @retval VEMO_ERR_PARAMETER @p code is null or holds a value outside 0 to 16 (unchanged).
 */
VEMO_API VemoStatus VemoGetNextSupportedNVTType(FileInfoHandle handle, int32_t* code);

/** @} */

/**
 * @defgroup files Files: CRCs, opening and closing, header information, versions
 * @brief Functions that work on any open file (type, FPT, language file or catalog) take a
 * handle of any kind.
 * @{
 */

/**
 * @brief Checks a CRC-16/ARC over a byte range (polynomial 0x8005 reflected, initial value 0).
 * @param data the bytes; may be null only with @p length 0.
 * @param length number of bytes.
 * @param crc the expected CRC in its low 16 bits.
 * @retval VEMO_OK the CRC matches (the CRC of 0 bytes is 0).
 * @retval VEMO_ERR_CRC it does not.
 * @retval VEMO_ERR_PARAMETER null @p data with a non-zero @p length.
 */
VEMO_API VemoStatus VemoCheckCRC(const uint8_t* data, uint32_t length, uint32_t crc);

/**
 * @brief Recomputes the header CRC of an open file (any kind) and compares it with the stored one.
 * @param handle an open file.
 * @retval VEMO_OK it matches.
 * @retval VEMO_ERR_CRC it does not.
 * @retval VEMO_ERR_SYSTEM the file could not be read.
 */
VEMO_API VemoStatus VemoCheckHeaderCRC(FileInfoHandle handle);

/**
 * @brief Recomputes the data CRC of an open file (any kind) and compares it with the stored one.
 * @param handle an open file.
 * @retval VEMO_OK it matches, or the data region is empty (nothing to check).
 * @retval VEMO_ERR_CRC it does not.
 * @retval VEMO_ERR_SYSTEM the file could not be read.
 */
VEMO_API VemoStatus VemoCheckDataCRC(FileInfoHandle handle);

/**
 * @brief Reports the lowest and highest format version the library reads for a file kind.
 *
 * Catalog 1 to 2, language files 1 to 3, type files 2 to 5, FPT files 1 to 4.
 * @param kind ::VEMO_FILE_CATALOG to ::VEMO_FILE_FPT.
 * @param lowest receives the lowest version (may be null).
 * @param highest receives the highest version (may be null).
 * @retval VEMO_OK the range was stored.
 * @retval VEMO_ERR_PARAMETER another kind; 0 and 0 are stored.
 */
VEMO_API VemoStatus VemoSupportedFormats(uint32_t kind, uint8_t* lowest, uint8_t* highest);

/**
 * @brief Opens a language, type or FPT file read-only and returns its handle.
 *
 * Reads and checks the common header, the program ID and scope, and the file's index. The file
 * is never written. Catalogs are opened with ::VemoOpenCatalog.
 * @param path the file's path, at most 260 bytes.
 * @param kind ::VEMO_FILE_LANGUAGE, ::VEMO_FILE_TYPE or ::VEMO_FILE_FPT.
 * @param minDataVersion the lowest acceptable major data version (low 16 bits); 0 accepts any.
 * @param verifyCrc non-zero checks the header and data CRCs.
 * @param handle receives the handle, only on success; required.
 * @retval VEMO_OK opened.
 * @retval VEMO_ERR_PARAMETER @p handle is null.
 * @retval VEMO_ERR_NOT_FOUND @p path is null, longer than 260 bytes, or not a file that can be
 *         opened for reading (a directory or FIFO included).
 * @retval VEMO_ERR_FILE_TYPE @p kind is ::VEMO_FILE_CATALOG.
 * @retval VEMO_ERR_UNIMPLEMENTED @p kind is not 1 to 4.
 * @retval VEMO_ERR_NOT_LANGUAGE_FILE, VEMO_ERR_NOT_TYPE_FILE, VEMO_ERR_NOT_FPT_FILE the magic
 *         does not name the kind asked for.
 * @retval VEMO_ERR_FORMAT_VERSION the format version is outside ::VemoSupportedFormats.
 * @retval VEMO_ERR_CRC a CRC fails (with @p verifyCrc).
 * @retval VEMO_ERR_DATA_VERSION the major data version is below @p minDataVersion.
 * @retval VEMO_ERR_SYSTEM the file is empty or cut short, or its index does not fit the file.
 * @retval VEMO_ERR_INTERNAL the index contradicts itself (damaged file).
 */
VEMO_API VemoStatus VemoOpenFile(const char* path, uint32_t kind, uint32_t minDataVersion,
                                 uint32_t verifyCrc, FileInfoHandle* handle);

/**
 * @brief Closes any open file, catalogs included, and releases its handle.
 *
 * A catalog opened for update and changed is written back first (see @ref conv_files); one
 * without changes is left untouched. Unless the handle was refused, it is invalid afterwards
 * whatever the result: a failed close cannot be retried.
 * @param handle an open file or catalog.
 * @retval VEMO_OK closed.
 * @retval VEMO_ERR_WRITE, VEMO_ERR_SYSTEM writing a changed catalog back failed: a catalog that
 *         existed keeps its earlier content byte for byte, one that this open created is
 *         removed. ::VEMO_ERR_WRITE also when a change failed part way (::VEMO_ERR_SYSTEM,
 *         ::VEMO_ERR_WRITE or ::VEMO_ERR_INTERNAL from ::VemoCatalogAddDir, ::VemoCatalogRmvDir
 *         or ::VemoCatalogAddFile, or any failed ::VemoCatalogRefresh other than
 *         ::VEMO_ERR_UNIMPLEMENTED): the catalog is then not written back and stays as it was;
 *         and when the new catalog is in place but its directory entry could not be forced to
 *         disk.
 * @retval VEMO_ERR_INCOMPLETE a new catalog whose header was never completed (cannot occur
 *         for catalogs made by ::VemoOpenCatalog).
 */
VEMO_API VemoStatus VemoCloseFile(FileInfoHandle handle);

/**
 * @brief Makes queries on empty entries of this file give ::VEMO_ERR_EMPTY_RECORD.
 *
 * Lasts until the file is closed; there is no call that clears it. Without it the queries by
 * entry number answer empty entries with placeholders (see @ref conv_empty).
 * @param handle an open file.
 * @return ::VEMO_OK, or a handle status.
 */
VEMO_API VemoStatus VemoEnableEmptyEntries(FileInfoHandle handle);

/**
 * @brief Reads the set kind, the three header texts and the four info values of an open file.
 *
 * The texts are copied in order: version banner, creator, description; when one is cut, the
 * ones after it are not copied. The version banner ends before its first character 0x1A, if
 * any (the length reported is that of the full copy). The four numbers are always delivered.
 * @param handle an open file (any kind).
 * @param userSet receives 0 for a standard set, 1 for a user set.
 * @param versionText, versionLength text output for the version banner.
 * @param creatorText, creatorLength text output for the creator text.
 * @param descriptionText, descriptionLength text output for the description.
 * @param infoByteA, infoValueA receive header info byte A and value A (24 bits).
 * @param infoByteB, infoValueB receive header info byte B and value B (24 bits).
 * @retval VEMO_OK every text asked for was copied.
 * @retval VEMO_ERR_TRUNCATED a text was cut (the numbers are delivered).
 * @retval VEMO_ERR_PARAMETER a text buffer without its length (the numbers are delivered).
 */
VEMO_API VemoStatus VemoGetFileHdrInfo(FileInfoHandle handle, uint32_t* userSet, char* versionText,
                                       uint16_t* versionLength, char* creatorText,
                                       uint16_t* creatorLength, char* descriptionText,
                                       uint16_t* descriptionLength, uint8_t* infoByteA,
                                       uint32_t* infoValueA, uint8_t* infoByteB,
                                       uint32_t* infoValueB);

/**
 * @brief Sets the creator text, description and info values of a catalog open for update.
 *
 * The creator text becomes "This file was created & is maintained by " + @p creator, then,
 * when given, ".\nContact us at " + @p telephone, ",\nor at " + @p webAddress +
 * " on the internet", then ".\n"; it is cut at 256 bytes (255 in the file), the description at
 * 255. The change reaches the file when the catalog is closed.
 * @param handle an open file.
 * @param creator who made and keeps the file; required.
 * @param telephone contact telephone, or null or empty for none.
 * @param webAddress contact web address, or null or empty for none.
 * @param description the description, or null for an empty one.
 * @param infoByteA header info byte A (low 8 bits).
 * @param infoValueA header info value A (low 24 bits are stored).
 * @param infoByteB header info byte B (low 8 bits).
 * @param infoValueB header info value B (low 24 bits are stored).
 * @retval VEMO_OK set.
 * @retval VEMO_ERR_NO_MODIFY the file is not a catalog open for update (files opened with
 *         ::VemoOpenFile never are).
 * @retval VEMO_ERR_PARAMETER @p creator is null.
 */
VEMO_API VemoStatus VemoSetFileHdrInfo(FileInfoHandle handle, const char* creator,
                                       const char* telephone, const char* webAddress,
                                       const char* description, uint32_t infoByteA,
                                       uint32_t infoValueA, uint32_t infoByteB,
                                       uint32_t infoValueB);

/**
 * @brief Reads the format and data versions, the time stamp, the scope and the program ID.
 * @param handle an open file (any kind; a catalog has scope 0 and an all-zero program ID).
 * @param formatVersion, formatRevision receive the file format version and revision.
 * @param dataVersionMajor, dataVersionMinor receive the data version.
 * @param stampYear, stampMonth, stampDay receive the UTC date of the data version (year in full,
 *        month 1 to 12).
 * @param stampHour, stampMinute, stampSecond receive its UTC time of day.
 * @param scope receives the scope (0 to 6) the file applies to.
 * @param programId receives an allocated 8-byte copy of the program ID (template), released
 *        with ::VemoFreeByteArray.
 * @retval VEMO_OK all delivered.
 * @retval VEMO_ERR_SYSTEM the copy could not be allocated; every other output is delivered.
 */
VEMO_API VemoStatus VemoGetFileVersion(FileInfoHandle handle, uint8_t* formatVersion,
                                       uint8_t* formatRevision, uint16_t* dataVersionMajor,
                                       uint8_t* dataVersionMinor, uint16_t* stampYear,
                                       uint8_t* stampMonth, uint8_t* stampDay, uint8_t* stampHour,
                                       uint8_t* stampMinute, uint8_t* stampSecond, uint8_t* scope,
                                       uint8_t** programId);

/**
 * @brief Sets the data version, scope and program ID of a catalog open for update.
 *
 * Also rebuilds the version banner and takes the current UTC time as time stamp. The change
 * reaches the file when the catalog is closed.
 * @param handle an open file.
 * @param dataVersionMajor new major data version (low 16 bits).
 * @param dataVersionMinor new minor data version (low 8 bits).
 * @param scope new scope (low 8 bits): 0 for a standard set, non-zero for a user set.
 * @param programId the new 8-byte program ID; required.
 * @retval VEMO_OK set.
 * @retval VEMO_ERR_NO_MODIFY the file is not open for update.
 * @retval VEMO_ERR_DATA_VERSION the new version is lower than the file's (equal is accepted).
 * @retval VEMO_ERR_PARAMETER @p scope does not fit the set, or @p programId is null.
 */
VEMO_API VemoStatus VemoSetFileVersion(FileInfoHandle handle, uint32_t dataVersionMajor,
                                       uint32_t dataVersionMinor, uint32_t scope,
                                       const uint8_t* programId);

/**
 * @brief Releases a byte array handed out by the library (program-ID and template copies, CPT
 * and FPT member value arrays).
 * @param array the array, or null (nothing happens).
 * @return always ::VEMO_OK.
 */
VEMO_API VemoStatus VemoFreeByteArray(uint8_t* array);

/** @} */

/**
 * @defgroup catalog Catalog: opening, directory and file lists, refresh, search
 * @brief The catalog VEMO.CAT of a resource directory lists resource directories and the
 * resource files found in them, so that the file that applies to a device is found without
 * opening files.
 *
 * A catalog lists at most 250 directories and at most 25000 files of each kind. Directory 1 is
 * the directory the catalog lives in. Directory paths are stored with a separator at the end
 * ("\" is added unless the path ends in "\" or "/"); paths compare without regard to ASCII
 * letter case, "\" and "/" alike. Adding a directory makes the catalog stale until the next
 * complete ::VemoCatalogRefresh; searching a stale catalog gives ::VEMO_ERR_STALE_CATALOG. The
 * functions that change the catalog refuse a catalog opened read-only with ::VEMO_ERR_NO_MODIFY.
 * Changes reach the file when the catalog is closed (see @ref conv_files).
 * @{
 */

/**
 * @brief Opens the catalog VEMO.CAT of a resource directory; for update, creates or refreshes it.
 *
 * Read-only, an existing catalog is opened as it is (also a stale one). For update, the
 * catalog file is locked against other writers; a missing catalog is created with the given
 * directory as directory 1 and scanned at once, and a stale one is refreshed at once. An
 * existing catalog that cannot be read is never replaced. A new catalog has format version 2,
 * data version 1.00, scope 0, an all-zero program ID, the creator text of
 * ::VemoSetFileHdrInfo with "software from Orvane Corporation, USA", "+1 408 555 0142" and
 * "www.orvane.com", the description "http://www.orvane.com/devices/resource-files" and the
 * info values 0, 2, 0, 1.
 * @param directory the resource directory; not empty.
 * @param readOnly non-zero opens read-only.
 * @param handle receives the catalog handle, only on success; required.
 * @retval VEMO_OK opened.
 * @retval VEMO_ERR_PARAMETER a null pointer or an empty @p directory.
 * @retval VEMO_ERR_NOT_FOUND read-only and there is no catalog.
 * @retval VEMO_ERR_SYSTEM the catalog cannot be opened, locked (another writer holds it),
 *         created, or read (also a file cut short); nothing stays open.
 * @retval VEMO_ERR_NOT_CATALOG the file is no catalog, or its index is damaged.
 * @retval VEMO_ERR_FORMAT_VERSION, VEMO_ERR_CRC as for ::VemoOpenFile.
 * @retval VEMO_ERR_UNIMPLEMENTED for update, a stale catalog that holds files added with
 *         ::VemoCatalogAddFile (it cannot be refreshed); other statuses of the refresh as
 *         for ::VemoCatalogRefresh.
 */
VEMO_API VemoStatus VemoOpenCatalog(const char* directory, uint32_t readOnly,
                                    FileInfoHandle* handle);

/**
 * @brief Closes a catalog, writing it back when it changed; as ::VemoCloseFile.
 * @param handle an open catalog.
 * @return the status of ::VemoCloseFile, or a handle status (the handle stays open then).
 */
VEMO_API VemoStatus VemoCloseCatalog(FileInfoHandle handle);

/**
 * @brief Reports the stale flag and the counts of directories and of files per kind.
 * @param handle an open catalog.
 * @param stale receives 1 when the catalog is stale, else 0.
 * @param directories receives the number of directories.
 * @param languageFiles receives the number of language files.
 * @param typeFiles receives the number of type files.
 * @param fptFiles receives the number of FPT files.
 * @param formatFiles receives the number of format files.
 * @return ::VEMO_OK, or a handle status.
 */
VEMO_API VemoStatus VemoGetCatalogInfo(FileInfoHandle handle, uint32_t* stale,
                                       uint16_t* directories, uint16_t* languageFiles,
                                       uint16_t* typeFiles, uint16_t* fptFiles,
                                       uint16_t* formatFiles);

/**
 * @brief Adds a resource directory at the end of the directory list and marks the catalog stale.
 *
 * The directory is not scanned until ::VemoCatalogRefresh.
 * @param handle a catalog open for update.
 * @param directory the directory's path.
 * @retval VEMO_OK added.
 * @retval VEMO_ERR_NO_MODIFY the catalog is read-only.
 * @retval VEMO_ERR_PARAMETER @p directory is null, or longer than 255 bytes with its separator.
 * @retval VEMO_ERR_DUPLICATE already listed (also when it differs only in letter case or in
 *         its trailing separator).
 * @retval VEMO_ERR_FILE_FULL 250 directories are listed.
 * @retval VEMO_ERR_WRITE the record could not be written.
 */
VEMO_API VemoStatus VemoCatalogAddDir(FileInfoHandle handle, const char* directory);

/**
 * @brief Removes a resource directory and the file entries that lie in it.
 *
 * Unless it is the last one, the last directory moves into its position. The stale flag is
 * kept.
 * @param handle a catalog open for update.
 * @param directory the directory's path.
 * @retval VEMO_OK removed.
 * @retval VEMO_ERR_NO_MODIFY the catalog is read-only.
 * @retval VEMO_ERR_PARAMETER @p directory is null, or it is directory 1 (the catalog's own).
 * @retval VEMO_ERR_NOT_FOUND the directory is not listed.
 */
VEMO_API VemoStatus VemoCatalogRmvDir(FileInfoHandle handle, const char* directory);

/**
 * @brief Adds one resource file to the catalog, as a file of no listed directory.
 *
 * The kind comes from the file's magic, or, for a text file whose name ends in ".FMT" (any
 * case), from its header statement (see below). Language, type and FPT files
 * are opened with CRC checks and need a major data version of at least 1. A catalog holding such
 * files can no longer be refreshed (::VEMO_ERR_UNIMPLEMENTED). The file list of the kind grows
 * before the path is compared with the listed ones: on a full list the result is
 * ::VEMO_ERR_FILE_FULL even for a path already listed.
 *
 * A format file's header statement gives its template and scope: @c set @c program_id and
 * eight bytes of two hexadecimal digits each separated by @c : , then @c ; , then @c set
 * @c selector, a selector and @c ; . The selectors: @c standard (scope 0), @c device_class (1),
 * @c device_class @c and @c sub_class (2), @c manufacturer (3), @c manufacturer @c and
 * @c device_class (4), the same @c and @c sub_class (5), the same @c and @c model (6). Keywords
 * compare without regard to case; tokens are separated by white space (none is needed around
 * @c : and @c ; ); "!" starts a comment to the end of the line; CR LF line ends are read as LF;
 * nothing after the closing @c ; is read. For example:
 * @verbatim
   set program_id 80:01:2A:10:20:30:40:01;
   set selector manufacturer;
   @endverbatim
 * @param handle a catalog open for update.
 * @param path the file's path as it is to be stored, at most 255 bytes.
 * @retval VEMO_OK added.
 * @retval VEMO_ERR_NO_MODIFY the catalog is read-only.
 * @retval VEMO_ERR_PARAMETER @p path is null or longer than 255 bytes.
 * @retval VEMO_ERR_NOT_FOUND the file cannot be opened.
 * @retval VEMO_ERR_FILE_TYPE it is no resource file.
 * @retval VEMO_ERR_NOT_FMT_FILE a format file whose header statement does not parse.
 * @retval VEMO_ERR_FILE_FULL 25000 files of its kind are listed; the room is checked before
 *         duplicates, so a listed path in a full list also gives this.
 * @retval VEMO_ERR_DUPLICATE the path is already listed for its kind.
 * @retval VEMO_ERR_SYSTEM reading the file failed or memory ran out (the file is not listed).
 * @retval other the statuses of opening the file (see ::VemoOpenFile).
 */
VEMO_API VemoStatus VemoCatalogAddFile(FileInfoHandle handle, const char* path);

/**
 * @brief Not supported: files leave the catalog only with their directory or by a refresh.
 * @param handle an open catalog.
 * @param path not examined.
 * @retval VEMO_ERR_NO_MODIFY the catalog is read-only.
 * @retval VEMO_ERR_UNIMPLEMENTED otherwise.
 */
VEMO_API VemoStatus VemoCatalogRmvFile(FileInfoHandle handle, const char* path);

/**
 * @brief Copies the stored path of the directory at a position.
 * @param handle an open catalog.
 * @param index 1-based position in the directory list (low 16 bits).
 * @param buffer, length text output for the path.
 * @retval VEMO_OK copied.
 * @retval VEMO_ERR_PARAMETER @p index is 0 or above the count, or @p buffer without @p length.
 */
VEMO_API VemoStatus VemoCatalogGetDir(FileInfoHandle handle, uint32_t index, char* buffer,
                                      uint16_t* length);

/**
 * @brief Reads the catalog entry of a file at a position in the list of its kind.
 *
 * @p programIdTemplate, when given, is set to null first; the template copy is handed over
 * before the path is copied, so it stays with the caller (to be released) also when the path
 * output then fails.
 * @param handle an open catalog.
 * @param kind ::VEMO_FILE_LANGUAGE to ::VEMO_FILE_FORMAT.
 * @param index 1-based position in that kind's list (low 16 bits).
 * @param scope receives the file's scope.
 * @param programIdTemplate receives an allocated 8-byte copy of its template, released with
 *        ::VemoFreeByteArray.
 * @param directoryNumber receives the position of the directory it was found in (0 for a file
 *        added with ::VemoCatalogAddFile).
 * @param dataVersionMajor, dataVersionMinor receive its data version (0.0 for format files).
 * @param locale receives the locale value of a language file (0 for other kinds).
 * @param buffer, length text output for the file's path, as given or built when it was added.
 * @retval VEMO_OK read.
 * @retval VEMO_ERR_FILE_TYPE @p kind is not 2 to 5.
 * @retval VEMO_ERR_PARAMETER @p index is 0 or above the count.
 */
VEMO_API VemoStatus VemoCatalogGetFile(FileInfoHandle handle, uint32_t kind, uint32_t index,
                                       uint8_t* scope, uint8_t** programIdTemplate,
                                       uint16_t* directoryNumber, uint16_t* dataVersionMajor,
                                       uint8_t* dataVersionMinor, uint32_t* locale, char* buffer,
                                       uint16_t* length);

/**
 * @brief Rebuilds the file lists by scanning every listed directory, and clears the stale flag.
 *
 * Each directory is read (not its subdirectories); names starting with ".", entries that are
 * not regular files, names whose base name holds "~" or whose extension holds "~", "#" or "$",
 * and paths over 259 bytes are passed over, and
 * so is every file that is not a readable resource file (with a major data version of at least
 * 1) or a format file with a sound header. A directory that cannot be listed and a file that
 * cannot be used (missing, not a regular file after following links, unreadable, not a
 * resource file, damaged) are passed over; an I/O error or lack of memory while listing or
 * reading ends the refresh with ::VEMO_ERR_SYSTEM, so that no file drops out of the catalog
 * unreported. Links to files are followed; subdirectories, links to directories included, are
 * never scanned.
 * @param handle a catalog open for update.
 * @retval VEMO_OK refreshed; the catalog is no longer stale.
 * @retval VEMO_ERR_NO_MODIFY the catalog is read-only.
 * @retval VEMO_ERR_UNIMPLEMENTED the catalog holds files added with ::VemoCatalogAddFile; the
 *         lists are unchanged.
 * @retval VEMO_ERR_SYSTEM, VEMO_ERR_WRITE the catalog itself could not be read, resized or
 *         written, or the system failed while a directory was listed or a file read; the stale
 *         flag is kept.
 */
VEMO_API VemoStatus VemoCatalogRefresh(FileInfoHandle handle);

/**
 * @brief Tells whether a program ID lies in the set of devices that a scope and template
 * describe.
 *
 * Scope 0: the template must be all zero (the program ID is not read). Scopes 1 to 5: byte 0 of
 * both must lie in 0x80 to 0x9F, then: 1 bytes 3-4 equal; 2 bytes 3-6; 3 the low four bits of
 * byte 0 and bytes 1-2; 4 as 3 and bytes 1-4; 5 as 3 and bytes 1-6. Scope 6: byte 0 equal and
 * below 0x80, or both in 0x80 to 0x9F with equal low four bits; and bytes 1-7 equal.
 * @param scope 0 to 6 (low 8 bits).
 * @param programIdTemplate the 8-byte template; required.
 * @param programId the device's 8-byte program ID; may be null for scope 0.
 * @retval VEMO_OK it matches.
 * @retval VEMO_ERR_NOT_FOUND it does not.
 * @retval VEMO_ERR_PARAMETER a scope above 6, a null template, or a null program ID for a scope
 *         other than 0.
 */
VEMO_API VemoStatus VemoMatchProgID(uint32_t scope, const uint8_t* programIdTemplate,
                                    const uint8_t* programId);

/**
 * @brief Finds the path of the most specific listed file of a kind that applies to a device.
 *
 * The order of precedence: kind (language, type, FPT, format when @p kind is 0), then scope
 * (6 down to 0 with ::VEMO_SCOPE_ANY), then list position. Reads no resource file.
 * @param handle an open catalog.
 * @param programId the device's 8-byte program ID; may be null only with @p scope 0.
 * @param scope 0 to 7 for one scope, or ::VEMO_SCOPE_ANY (low 8 bits).
 * @param kind ::VEMO_FILE_LANGUAGE to ::VEMO_FILE_FORMAT, or 0 for any of them.
 * @param locale with @p kind ::VEMO_FILE_LANGUAGE only files of this locale value qualify;
 *        otherwise ignored.
 * @param buffer, length text output for the path found; both required.
 * @param dataVersionMajor, dataVersionMinor receive the data version of the file found.
 * @retval VEMO_OK found; every output is written.
 * @retval VEMO_ERR_PARAMETER a bad @p kind or @p scope, a null @p buffer or @p length, or a null
 *         @p programId with a scope other than 0.
 * @retval VEMO_ERR_STALE_CATALOG the catalog is stale.
 * @retval VEMO_ERR_NOT_FOUND no file qualifies.
 * @retval VEMO_ERR_TRUNCATED the path was cut; the version outputs are not written.
 */
VEMO_API VemoStatus VemoSearchCatalog(FileInfoHandle handle, const uint8_t* programId,
                                      uint32_t scope, uint32_t kind, uint32_t locale, char* buffer,
                                      uint16_t* length, uint16_t* dataVersionMajor,
                                      uint8_t* dataVersionMinor);

/**
 * @brief Computes a 32-bit code that changes whenever a resource file that applies to a device
 * changes.
 *
 * Covers the language, type and FPT files whose scope and template match the program ID: their
 * paths, data versions, sizes (low 32 bits) and time stamps, in list order (format files are
 * not covered). A device no file
 * applies to gets 0.
 * @param handle an open catalog.
 * @param programId the device's 8-byte program ID; required.
 * @param dependencyCode receives the code, only on success (may be null).
 * @retval VEMO_OK computed.
 * @retval VEMO_ERR_PARAMETER @p programId is null, or a listed file has a scope above 6.
 * @retval VEMO_ERR_STALE_CATALOG the catalog is stale.
 * @retval VEMO_ERR_SYSTEM a matching file is gone from the disk, or the catalog cannot be read.
 * @retval VEMO_ERR_TRUNCATED a listed path is too long (cannot occur for paths the library
 *         stored).
 */
VEMO_API VemoStatus VemoCatalogDependencyCode(FileInfoHandle handle, const uint8_t* programId,
                                              uint32_t* dependencyCode);

/** @} */

/**
 * @defgroup typefiles Type files: index, NVT and CPT retrieval
 * @brief Every function takes a type file handle (::VemoOpenFile with ::VEMO_FILE_TYPE).
 *
 * Entry numbers are 1-based, low 16 bits of the argument. NVTs and CPTs are delivered as
 * complete type trees whose root carries the full name: "SNVT" or "UNVT" ("SCPT"/"UCPT") by the
 * file's set, then the stored name. Trees are released with ::VemoFreeTypeTree. A file changed
 * on disk while open is not noticed.
 * @{
 */

/**
 * @brief Reads the info words and the NVT, CPT and enumeration set counts of a type file.
 * @param handle an open type file.
 * @param infoWords1_0, infoWords1_1, infoWords1_2, infoWords1_3, infoWords1_4, infoWords1_5,
 *        infoWords1_6 receive the seven words of the first info block, as stored.
 * @param infoWords2_0, infoWords2_1, infoWords2_2, infoWords2_3, infoWords2_4, infoWords2_5,
 *        infoWords2_6 receive the seven words of the second info block, as stored.
 * @param nvtCount receives the number of NVT entries (empty ones included).
 * @param cptCount receives the number of CPT entries.
 * @param enumSetCount receives the number of enumeration set entries.
 * @return ::VEMO_OK, or a handle status.
 */
VEMO_API VemoStatus VemoGetTypeFileInfo(
    FileInfoHandle handle, uint16_t* infoWords1_0, uint16_t* infoWords1_1, uint16_t* infoWords1_2,
    uint16_t* infoWords1_3, uint16_t* infoWords1_4, uint16_t* infoWords1_5, uint16_t* infoWords1_6,
    uint16_t* infoWords2_0, uint16_t* infoWords2_1, uint16_t* infoWords2_2, uint16_t* infoWords2_3,
    uint16_t* infoWords2_4, uint16_t* infoWords2_5, uint16_t* infoWords2_6, uint16_t* nvtCount,
    uint16_t* cptCount, uint16_t* enumSetCount);

/**
 * @brief Checks that an NVT entry number exists and is not empty.
 * @param handle an open type file.
 * @param index the entry number.
 * @retval VEMO_OK the entry holds an NVT.
 * @retval VEMO_ERR_PARAMETER @p index is 0.
 * @retval VEMO_ERR_NOT_FOUND @p index is above the NVT count.
 * @retval VEMO_ERR_EMPTY_RECORD the entry is empty (whether or not empty entries are enabled).
 */
VEMO_API VemoStatus VemoValidateNVT(FileInfoHandle handle, uint32_t index);

/**
 * @brief Checks that a CPT entry number exists and is not empty; as ::VemoValidateNVT.
 * @param handle an open type file.
 * @param index the entry number.
 * @return as ::VemoValidateNVT, on the CPT index.
 */
VEMO_API VemoStatus VemoValidateCPT(FileInfoHandle handle, uint32_t index);

/**
 * @brief Checks that an enumeration set entry number exists and is not empty; as
 * ::VemoValidateNVT.
 * @param handle an open type file.
 * @param index the entry number.
 * @return as ::VemoValidateNVT, on the enumeration set index.
 */
VEMO_API VemoStatus VemoValidateEnumSet(FileInfoHandle handle, uint32_t index);

/**
 * @brief Finds the entry number at which a new NVT could be stored: the first empty entry, else
 * the count + 1.
 * @param handle an open type file.
 * @param index receives the entry number; written in every case (0 on failure).
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_NOT_FOUND all 65535 entry numbers are used.
 */
VEMO_API VemoStatus VemoFindEmptyNVT(FileInfoHandle handle, uint16_t* index);

/**
 * @brief Finds the entry number at which a new CPT could be stored; as ::VemoFindEmptyNVT.
 * @param handle an open type file.
 * @param index receives the entry number; written in every case (0 on failure).
 * @return as ::VemoFindEmptyNVT.
 */
VEMO_API VemoStatus VemoFindEmptyCPT(FileInfoHandle handle, uint16_t* index);

/**
 * @brief Reads the obsolete flag of an NVT (0 for files of format version 2, which have none).
 * @param handle an open type file.
 * @param index the entry number.
 * @param obsolete receives 0 or non-zero; an empty entry counts as obsolete (1); required.
 * @retval VEMO_OK read.
 * @retval VEMO_ERR_PARAMETER @p index is 0 or above the count, or @p obsolete is null.
 * @retval VEMO_ERR_EMPTY_RECORD an empty entry after ::VemoEnableEmptyEntries.
 */
VEMO_API VemoStatus VemoGetNVTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete);

/**
 * @brief Reads the obsolete flag of a CPT; as ::VemoGetNVTObsolete.
 * @param handle an open type file.
 * @param index the entry number.
 * @param obsolete receives the flag; required.
 * @return as ::VemoGetNVTObsolete.
 */
VEMO_API VemoStatus VemoGetCPTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete);

/**
 * @brief Declares that the caller understands base type code 15 or 16 in trees from this file.
 *
 * Lasts until the file is closed. Without it, an unsigned quad is delivered as a signed quad
 * (code 13) with the limits -2147483648 to 2147483647, and a double float as 8 bytes: a member
 * of a structure or union becomes an array of 8 elements of code 4 under its own name;
 * elsewhere it becomes a structure holding such an array named "data".
 * @param handle an open type file.
 * @param code ::VEMO_TYPE_UNSIGNED_QUAD or ::VEMO_TYPE_DOUBLE_FLOAT.
 * @retval VEMO_OK declared.
 * @retval VEMO_ERR_PARAMETER another code; nothing changes.
 */
VEMO_API VemoStatus VemoExtendedDataTypeAware(FileInfoHandle handle, uint32_t code);

/**
 * @brief Decodes the NVT at an entry number into a new type tree.
 *
 * An empty entry gives, unless empty entries are enabled, a one-node tree of code 4 (limits 0
 * to 255, factors 1, 0, 0) named by the placeholder rule, e.g. @c SNVTempty7~.
 * @param handle an open type file.
 * @param index the entry number.
 * @param tree receives the new tree, only on success; required.
 * @retval VEMO_OK the tree is in @p tree, complete and ready for ::VemoScanTypeTree.
 * @retval VEMO_ERR_PARAMETER @p index is 0, or @p tree is null.
 * @retval VEMO_ERR_NOT_FOUND @p index is above the NVT count.
 * @retval VEMO_ERR_EMPTY_RECORD an empty entry after ::VemoEnableEmptyEntries.
 * @retval VEMO_ERR_INTERNAL a stored definition with an unknown type code.
 * @retval other a damaged definition ends with the status of the read or construction step
 *         that failed.
 */
VEMO_API VemoStatus VemoGetNVT(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree);

/**
 * @brief Decodes the NVT of a given full name into a new type tree.
 *
 * The first letter must be that of the file's set ("S" or "U"); letters 2 to 4 are not
 * compared; the rest is compared with the stored names byte for byte, case-sensitively.
 * @param handle an open type file.
 * @param name the full name, e.g. "SNVTtemp"; more than 4 characters.
 * @param entryNumber receives the entry number of the NVT found.
 * @param tree receives the new tree, only on success; required.
 * @retval VEMO_OK found and decoded.
 * @retval VEMO_ERR_PARAMETER @p tree or @p name is null, or @p name has 4 characters or fewer.
 * @retval VEMO_ERR_NOT_FOUND no NVT has that name (also a wrong first letter).
 * @retval other as ::VemoGetNVT.
 */
VEMO_API VemoStatus VemoGetNVTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     TypeTreeHandle* tree);

/**
 * @brief Decodes the CPT at an entry number into a tree and copies up to three of its value
 * arrays; ::VemoGetCPTEx without the fourth array.
 * @param handle an open type file.
 * @param index the entry number.
 * @param tree receives the tree; required.
 * @param cpFlag receives the CP flag (0 or 1).
 * @param cpValue1, cpValue2, cpValue3 receive the value arrays (see ::VemoGetCPTEx).
 * @param size receives the size S of each array; required when an array output is given.
 * @return as ::VemoGetCPTEx.
 */
VEMO_API VemoStatus VemoGetCPT(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree,
                               uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                               uint8_t** cpValue3, uint16_t* size);

/**
 * @brief Decodes the CPT at an entry number into a tree and copies up to four of its value
 * arrays.
 *
 * Each array has the size S of the type (the root's size) and is raw bytes as stored; the third
 * is always stored, the others when the CPT carries them (an absent array is delivered as
 * null). Each array is an allocated copy released with ::VemoFreeByteArray. An empty entry
 * gives, unless empty entries are enabled, the placeholder tree (see ::VemoGetNVT, e.g.
 * @c SCPTempty3~), CP flag 0, a third array of one byte 0, the others null, and size 1.
 *
 * This call can fail and still hand the caller a tree and arrays: when the definition was
 * decoded but reading the values failed, the tree is in @p tree and the arrays read so far are
 * in their outputs (the others are null). Set @p tree and the array outputs to null before the
 * call, and afterwards, whatever the status, release the tree if @p tree is not null and every
 * array output (::VemoFreeByteArray accepts null).
 * @param handle an open type file.
 * @param index the entry number.
 * @param tree receives the tree; required.
 * @param cpFlag receives the CP flag (0 or 1).
 * @param cpValue1, cpValue2, cpValue3, cpValue4 receive the four value arrays.
 * @param size receives S; required when an array output is given.
 * @retval VEMO_OK all delivered.
 * @retval VEMO_ERR_PARAMETER @p index is 0, @p tree is null, or an array output is given
 *         without @p size (checked before anything is decoded).
 * @retval VEMO_ERR_SYSTEM an array does not fit the file (that array is not delivered) or cannot
 *         be allocated.
 * @retval other as ::VemoGetNVT.
 */
VEMO_API VemoStatus VemoGetCPTEx(FileInfoHandle handle, uint32_t index, TypeTreeHandle* tree,
                                 uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                                 uint8_t** cpValue3, uint8_t** cpValue4, uint16_t* size);

/**
 * @brief Decodes the CPT of a given full name; names as ::VemoGetNVTByName, values as
 * ::VemoGetCPTEx without the fourth array.
 * @param handle an open type file.
 * @param name the full name, e.g. "SCPTmax_send_time".
 * @param entryNumber receives the entry number found.
 * @param tree receives the tree; required.
 * @param cpFlag receives the CP flag.
 * @param cpValue1, cpValue2, cpValue3 receive the value arrays.
 * @param size receives S; required when an array output is given.
 * @return as ::VemoGetCPTByNameEx.
 */
VEMO_API VemoStatus VemoGetCPTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     TypeTreeHandle* tree, uint32_t* cpFlag, uint8_t** cpValue1,
                                     uint8_t** cpValue2, uint8_t** cpValue3, uint16_t* size);

/**
 * @brief Decodes the CPT of a given full name; names as ::VemoGetNVTByName, values (and what a
 * failure leaves with the caller) as ::VemoGetCPTEx.
 * @param handle an open type file.
 * @param name the full name.
 * @param entryNumber receives the entry number found.
 * @param tree receives the tree; required.
 * @param cpFlag receives the CP flag.
 * @param cpValue1, cpValue2, cpValue3, cpValue4 receive the value arrays.
 * @param size receives S; required when an array output is given.
 * @return the statuses of ::VemoGetNVTByName and ::VemoGetCPTEx.
 */
VEMO_API VemoStatus VemoGetCPTByNameEx(FileInfoHandle handle, const char* name,
                                       uint16_t* entryNumber, TypeTreeHandle* tree,
                                       uint32_t* cpFlag, uint8_t** cpValue1, uint8_t** cpValue2,
                                       uint8_t** cpValue3, uint8_t** cpValue4, uint16_t* size);

/** @} */

/**
 * @defgroup enumsets Type files: enumeration sets
 * @brief Select one set of a type file, then read its members.
 *
 * Each type file has at most one selected set, loaded in full when selected (at most 255
 * members) and kept until another selection or the close. The member queries read only the
 * selection and give ::VEMO_ERR_SEQUENCE without one. A failed selection leaves nothing
 * selected, except that entry 0, a null tag or file name, or a handle status leave the earlier
 * selection in place.
 * @{
 */

/**
 * @brief Selects the enumeration set at an entry number and copies its tag and file name.
 *
 * An empty entry is selected, unless empty entries are enabled, as a set without members whose
 * tag and file name are both @c emptyN~; selecting it again gives ::VEMO_ERR_EMPTY_RECORD.
 * Selecting the selected set again keeps it. When the tag is cut, the file name is not copied
 * (the set stays selected).
 * @param handle an open type file.
 * @param index the entry number.
 * @param tagBuffer, tagLength text output for the set's tag.
 * @param fileNameBuffer, fileNameLength text output for the set's file name.
 * @retval VEMO_OK selected.
 * @retval VEMO_ERR_PARAMETER @p index is 0.
 * @retval VEMO_ERR_NOT_FOUND @p index is above the count (nothing stays selected).
 * @retval VEMO_ERR_EMPTY_RECORD see above.
 * @retval VEMO_ERR_INTERNAL the set declares more than 255 members (nothing stays selected).
 */
VEMO_API VemoStatus VemoSelectEnumSet(FileInfoHandle handle, uint32_t index, char* tagBuffer,
                                      uint16_t* tagLength, char* fileNameBuffer,
                                      uint16_t* fileNameLength);

/**
 * @brief Selects the enumeration set whose tag equals @p tag exactly (byte for byte).
 * @param handle an open type file.
 * @param tag the tag; required.
 * @param setNumber receives the entry number of the set.
 * @retval VEMO_OK selected.
 * @retval VEMO_ERR_PARAMETER @p tag is null.
 * @retval VEMO_ERR_NOT_FOUND no set has that tag (nothing stays selected).
 */
VEMO_API VemoStatus VemoSelectEnumSetByTag(FileInfoHandle handle, const char* tag,
                                           uint16_t* setNumber);

/**
 * @brief Selects the enumeration set with this file name, ignoring ASCII letter case.
 * @param handle an open type file.
 * @param fileName the file name; required.
 * @param setNumber receives the entry number of the set.
 * @return as ::VemoSelectEnumSetByTag.
 */
VEMO_API VemoStatus VemoSelectEnumSetByFile(FileInfoHandle handle, const char* fileName,
                                            uint16_t* setNumber);

/**
 * @brief Reports the number of members of the selected set.
 * @param handle an open type file.
 * @param count receives the count.
 * @retval VEMO_OK reported.
 * @retval VEMO_ERR_SEQUENCE nothing is selected.
 */
VEMO_API VemoStatus VemoGetEnumMemberCount(FileInfoHandle handle, uint16_t* count);

/**
 * @brief Reads the first member (in stored order) of the selected set that has this value.
 * @param handle an open type file.
 * @param value the member value (low 8 bits).
 * @param nameBuffer, nameLength text output for the member's name.
 * @param infoByte receives the member's info byte.
 * @param infoValue receives its info value (24 bits).
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_NOT_FOUND no member has the value.
 * @retval VEMO_ERR_SEQUENCE nothing is selected.
 */
VEMO_API VemoStatus VemoGetEnumMember(FileInfoHandle handle, uint32_t value, char* nameBuffer,
                                      uint16_t* nameLength, uint8_t* infoByte, uint32_t* infoValue);

/**
 * @brief Finds the value of the first member of the selected set whose name equals @p name
 * (case-sensitive).
 * @param handle an open type file.
 * @param name the member name; required.
 * @param value receives the value.
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_NOT_FOUND no member has the name.
 * @retval VEMO_ERR_PARAMETER @p name is null.
 * @retval VEMO_ERR_SEQUENCE nothing is selected.
 */
VEMO_API VemoStatus VemoGetEnumValue(FileInfoHandle handle, const char* name, uint8_t* value);

/**
 * @brief Reads the member of the selected set at a 1-based position in stored order.
 * @param handle an open type file.
 * @param position the position (low 16 bits).
 * @param value receives the member's value.
 * @param nameBuffer, nameLength text output for its name.
 * @param infoByte receives its info byte.
 * @param infoValue receives its info value.
 * @retval VEMO_OK read.
 * @retval VEMO_ERR_PARAMETER @p position is 0.
 * @retval VEMO_ERR_NOT_FOUND @p position is above the member count.
 * @retval VEMO_ERR_SEQUENCE nothing is selected.
 */
VEMO_API VemoStatus VemoGetEnumMemberByIndex(FileInfoHandle handle, uint32_t position,
                                             uint8_t* value, char* nameBuffer, uint16_t* nameLength,
                                             uint8_t* infoByte, uint32_t* infoValue);

/** @} */

/**
 * @defgroup treebuild Type trees: construction
 * @brief Building a tree node by node (see @ref conv_trees for the protocol).
 *
 * Each node is added with ::VemoNewTypeTreeNode and then given its details by the setter of its
 * kind; ::VemoSetScalarInvalidValue may come between the two for a scalar. A leaf setter
 * completes the node and answers ::VEMO_ERR_INCOMPLETE (22) while the tree awaits more nodes,
 * ::VEMO_OK (0) when the tree has just become complete. An array takes exactly one element
 * node after ::VemoSetArrayDetails (also with count 0), a structure or union its declared
 * number of members (at least one) after ::VemoSetStructUnionDetails. Sizes are those of
 * @ref constants; a structure member's offset is the structure's offset plus the sizes of the
 * members before it, union members and array elements share their container's offset. A
 * setter whose completion would take any node (its containers included) past 65535 bytes is
 * refused with ::VEMO_ERR_PARAMETER and changes nothing; the node still awaits its details.
 * Every setter gives ::VEMO_ERR_SEQUENCE unless the node awaiting details is of its kind.
 * @{
 */

/**
 * @brief Adds a node at the construction point; a null handle in @p tree starts a new tree.
 *
 * The node's offset is set from its place; its size comes with its details. Codes outside 1 to
 * 16 are accepted here but no setter completes them (the tree can only be freed).
 * @param type the base type code.
 * @param name the node's name (may be empty); copied; required.
 * @param infoByte1, infoValue1, infoByte2, infoValue2, infoByte3, infoValue3 three pairs of
 *        values the node carries unchanged (bytes: low 8 bits).
 * @param tree the tree in, or null in to start one: the new handle is stored at once and stays
 *        there even if the node is then refused (free it); required.
 * @retval VEMO_ERR_INCOMPLETE the node was added and awaits its details (success).
 * @retval VEMO_ERR_PARAMETER @p tree is null, an array or a bitfield as root, or a bitfield whose
 *         container is not a structure.
 * @retval VEMO_ERR_SEQUENCE the tree awaits no node (a node awaits its details, or the tree is
 *         complete).
 * @retval VEMO_ERR_SYSTEM @p name is null, or memory ran out.
 */
VEMO_API VemoStatus VemoNewTypeTreeNode(uint32_t type, const char* name, uint32_t infoByte1,
                                        uint32_t infoValue1, uint32_t infoByte2,
                                        uint32_t infoValue2, uint32_t infoByte3,
                                        uint32_t infoValue3, TypeTreeHandle* tree);

/**
 * @brief Completes a scalar node (codes 1 to 6, 13, 15) with its limits and scaling factors.
 * @param tree the tree.
 * @param minimum, maximum the limits.
 * @param factorA, factorB, factorC the scaling factors (low 16 bits).
 * @retval VEMO_ERR_INCOMPLETE completed; the tree awaits more nodes.
 * @retval VEMO_OK completed; the tree is complete.
 * @retval VEMO_ERR_SEQUENCE no scalar awaits its details.
 * @retval VEMO_ERR_PARAMETER the value would grow past 65535 bytes.
 */
VEMO_API VemoStatus VemoSetScalarDetails(TypeTreeHandle tree, int32_t minimum, int32_t maximum,
                                         uint32_t factorA, uint32_t factorB, uint32_t factorC);

/**
 * @brief Marks the value that means "invalid" for the scalar node awaiting its details.
 *
 * Does not complete the node, which still needs ::VemoSetScalarDetails.
 * @param tree the tree.
 * @param invalidValue the value.
 * @retval VEMO_OK marked.
 * @retval VEMO_ERR_SEQUENCE no scalar awaits its details.
 */
VEMO_API VemoStatus VemoSetScalarInvalidValue(TypeTreeHandle tree, uint32_t invalidValue);

/**
 * @brief Completes a float node (code 12) with its limits.
 * @param tree the tree.
 * @param minimum, maximum the limits.
 * @return as ::VemoSetScalarDetails.
 */
VEMO_API VemoStatus VemoSetFloatDetails(TypeTreeHandle tree, float minimum, float maximum);

/**
 * @brief Completes a double float node (code 16) with its limits.
 * @param tree the tree.
 * @param minimum, maximum the limits.
 * @return as ::VemoSetScalarDetails.
 */
VEMO_API VemoStatus VemoSetDoubleFloatDetails(TypeTreeHandle tree, double minimum, double maximum);

/**
 * @brief Completes a bitfield node (code 11, a structure member) with its width, position,
 * signedness, limits and factors.
 *
 * Bit offsets count from the most significant bit of the byte. A bitfield that starts at or
 * after the bits the bitfield before it used shares that byte: it gets that byte's offset and
 * size 0; otherwise it takes a byte of its own (size 1).
 * @param tree the tree.
 * @param width the width in bits (low 8 bits).
 * @param bitOffset the first bit (low 8 bits); @p width + @p bitOffset at most 8.
 * @param isSigned non-zero for a signed bitfield.
 * @param minimum, maximum the limits.
 * @param factorA, factorB, factorC the scaling factors (low 16 bits).
 * @retval VEMO_ERR_PARAMETER @p width + @p bitOffset is above 8.
 * @return otherwise as ::VemoSetScalarDetails.
 */
VEMO_API VemoStatus VemoSetBitfieldDetails(TypeTreeHandle tree, uint32_t width, uint32_t bitOffset,
                                           uint32_t isSigned, int32_t minimum, int32_t maximum,
                                           uint32_t factorA, uint32_t factorB, uint32_t factorC);

/**
 * @brief Completes an enumeration node (code 7) with its enumeration byte and word and limits.
 * @param tree the tree.
 * @param enumByte carried unchanged (low 8 bits).
 * @param enumWord carried unchanged (low 16 bits).
 * @param minimum, maximum the limits.
 * @return as ::VemoSetScalarDetails.
 */
VEMO_API VemoStatus VemoSetEnumDetails(TypeTreeHandle tree, uint32_t enumByte, uint32_t enumWord,
                                       int32_t minimum, int32_t maximum);

/**
 * @brief Gives an array node (code 8) its element count; the element node comes next.
 * @param tree the tree.
 * @param count the element count (low 16 bits); 0 is allowed (the array has size 0).
 * @retval VEMO_ERR_INCOMPLETE set; the tree awaits the element node.
 * @retval VEMO_ERR_SEQUENCE no array awaits its details.
 */
VEMO_API VemoStatus VemoSetArrayDetails(TypeTreeHandle tree, uint32_t count);

/**
 * @brief Gives a structure or union node (code 9 or 10) its member count; the members come
 * next.
 * @param tree the tree.
 * @param memberCount the declared member count (low 16 bits); 0 takes one member.
 * @retval VEMO_ERR_INCOMPLETE set; the tree awaits the first member.
 * @retval VEMO_ERR_SEQUENCE no structure or union awaits its details.
 */
VEMO_API VemoStatus VemoSetStructUnionDetails(TypeTreeHandle tree, uint32_t memberCount);

/**
 * @brief Completes a reference node (code 14) with the scope and NVT number of the type it
 * stands for and the size that type has.
 * @param tree the tree.
 * @param refScope the scope of the type file that holds the referenced NVT (low 8 bits).
 * @param refNvtIndex the entry number of that NVT (low 16 bits).
 * @param size the byte size of the referenced type (low 16 bits), used as the node's size.
 * @return as ::VemoSetScalarDetails.
 */
VEMO_API VemoStatus VemoSetReferenceDetails(TypeTreeHandle tree, uint32_t refScope,
                                            uint32_t refNvtIndex, uint32_t size);

/**
 * @brief Frees a type tree and all its nodes, in any state (also incomplete).
 * @param tree the tree.
 * @return ::VEMO_OK, or ::VEMO_ERR_TREE_HANDLE.
 */
VEMO_API VemoStatus VemoFreeTypeTree(TypeTreeHandle tree);

/** @} */

/**
 * @defgroup treewalk Type trees: walking and details
 * @brief Reading a complete tree node by node in pre-order (see @ref conv_trees).
 *
 * The walk visits a container before its members, a structure's members in order, and an
 * array's element once per element (once, at the array's offset, for an array of count 0),
 * each element with its own offset (the array's offset plus
 * its index times the element size) and, when the element has no name of its own, the name
 * of its array followed by the index, e.g. @c samples[2]. ::VemoGetArrayDetails on an array
 * chooses whether all elements are visited (the default) or only the last one. Walking changes
 * only the walk's position, never the tree. The detail queries read the node last delivered by
 * ::VemoReadTypeTreeNode and answer ::VEMO_ERR_INCOMPLETE (22) when they delivered it,
 * ::VEMO_ERR_SEQUENCE when there is no such node or it is of another kind (also right after
 * ::VemoFindTypeTreeNode, before the found node was read).
 * @{
 */

/**
 * @brief Starts a walk over a complete tree and reports its root size and whether references
 * remain.
 *
 * May be called again at any time on a complete tree; every walk starts afresh with every
 * array at its first element.
 * @param tree the tree.
 * @param rootSize receives the size of the whole value.
 * @param hasReferences receives 1 when the tree still holds reference nodes, else 0.
 * @retval VEMO_OK the walk stands before the root.
 * @retval VEMO_ERR_SEQUENCE the tree is under construction.
 */
VEMO_API VemoStatus VemoScanTypeTree(TypeTreeHandle tree, uint16_t* rootSize,
                                     uint32_t* hasReferences);

/**
 * @brief Advances the walk by one node and delivers its common fields.
 * @param tree the tree.
 * @param type receives the base type code.
 * @param offset receives the byte offset from the start of the whole value.
 * @param size receives the byte size.
 * @param name, nameLength text output for the node's name (see above for array elements).
 * @param infoByte1, infoValue1, infoByte2, infoValue2, infoByte3, infoValue3 receive the
 *        node's three pairs of carried values.
 * @retval VEMO_ERR_INCOMPLETE a node was delivered (success).
 * @retval VEMO_ERR_TRUNCATED a node was delivered with its name cut; all else is delivered.
 * @retval VEMO_ERR_NO_MORE_NODES the walk has ended (a further read gives ::VEMO_ERR_SEQUENCE
 *         until a new walk starts).
 * @retval VEMO_ERR_SEQUENCE no walk is going on.
 * @retval VEMO_ERR_PARAMETER @p name without @p nameLength (the walk does not move).
 */
VEMO_API VemoStatus VemoReadTypeTreeNode(TypeTreeHandle tree, uint32_t* type, uint16_t* offset,
                                         uint16_t* size, char* name, uint16_t* nameLength,
                                         uint8_t* infoByte1, uint32_t* infoValue1,
                                         uint8_t* infoByte2, uint32_t* infoValue2,
                                         uint8_t* infoByte3, uint32_t* infoValue3);

/**
 * @brief Positions the walk on the node that a path of member names and array indexes names.
 *
 * Path syntax: member names separated by ".", each optionally followed by an index in brackets
 * (decimal digits) into an array member: @c a.b[3].c names member @c c of element 3 (the fourth)
 * of array @c b in member @c a of the starting node. Names compare case-sensitively (only their
 * first 64 characters count); "[]" stands for element 0; the "." after "]" may be left out. The
 * path names nodes below the starting node: the root, or with @p fromCurrent the structure or
 * union the walk stands on; an empty or null path names the starting node itself. The next
 * ::VemoReadTypeTreeNode delivers the found node, and the walk then goes on from there through
 * the rest of the tree.
 * @param tree a complete tree.
 * @param fromCurrent non-zero starts at the node the walk stands on (a structure or union).
 * @param path the path, or null.
 * @retval VEMO_OK positioned.
 * @retval VEMO_ERR_NOT_FOUND a name matches no member; the walk has ended.
 * @retval VEMO_ERR_PARAMETER an index at or above the array's count (also any index into an
 *         array of count 0), or a bad index text; the walk has ended.
 * @retval VEMO_ERR_SEQUENCE the tree is under construction (left as it is); or the walk was
 *         already positioned and not read, or @p fromCurrent is set and the walk does not stand
 *         on a structure or union (the walk has ended).
 */
VEMO_API VemoStatus VemoFindTypeTreeNode(TypeTreeHandle tree, uint32_t fromCurrent,
                                         const char* path);

/**
 * @brief Reads the limits and scaling factors of the current scalar node (codes 1 to 6, 13, 15).
 * @param tree the tree.
 * @param minimum, maximum receive the limits.
 * @param factorA, factorB, factorC receive the scaling factors.
 * @retval VEMO_ERR_INCOMPLETE delivered (success).
 * @retval VEMO_ERR_SEQUENCE the current node is not a scalar, or there is none.
 */
VEMO_API VemoStatus VemoGetScalarDetails(TypeTreeHandle tree, int32_t* minimum, int32_t* maximum,
                                         uint16_t* factorA, uint16_t* factorB, uint16_t* factorC);

/**
 * @brief Reads whether the current scalar node has an invalid value, and that value.
 * @param tree the tree.
 * @param invalidValueSet receives 1 when the node has an invalid value, else 0.
 * @param invalidValue receives the value; written only when the node has one and
 *        @p invalidValueSet is given.
 * @return as ::VemoGetScalarDetails.
 */
VEMO_API VemoStatus VemoGetScalarInvalidValue(TypeTreeHandle tree, uint8_t* invalidValueSet,
                                              uint32_t* invalidValue);

/**
 * @brief Reads the limits of the current float node (code 12).
 * @param tree the tree.
 * @param minimum, maximum receive the limits.
 * @return as ::VemoGetScalarDetails, for a float node.
 */
VEMO_API VemoStatus VemoGetFloatDetails(TypeTreeHandle tree, float* minimum, float* maximum);

/**
 * @brief Reads the limits of the current double float node (code 16).
 * @param tree the tree.
 * @param minimum, maximum receive the limits.
 * @return as ::VemoGetScalarDetails, for a double float node.
 */
VEMO_API VemoStatus VemoGetDoubleFloatDetails(TypeTreeHandle tree, double* minimum,
                                              double* maximum);

/**
 * @brief Reads the width, position, signedness, limits and factors of the current bitfield
 * node (code 11).
 * @param tree the tree.
 * @param width receives the width in bits.
 * @param bitOffset receives the first bit, counted from the most significant bit.
 * @param isSigned receives 1 for a signed bitfield, else 0.
 * @param minimum, maximum receive the limits.
 * @param factorA, factorB, factorC receive the scaling factors.
 * @return as ::VemoGetScalarDetails, for a bitfield node.
 */
VEMO_API VemoStatus VemoGetBitfieldDetails(TypeTreeHandle tree, uint8_t* width, uint8_t* bitOffset,
                                           uint32_t* isSigned, int32_t* minimum, int32_t* maximum,
                                           uint16_t* factorA, uint16_t* factorB, uint16_t* factorC);

/**
 * @brief Reads the enumeration byte and word and the limits of the current enumeration node
 * (code 7).
 * @param tree the tree.
 * @param enumByte receives the enumeration byte, as given or stored.
 * @param enumWord receives the enumeration word, as stored.
 * @param minimum, maximum receive the limits.
 * @return as ::VemoGetScalarDetails, for an enumeration node.
 */
VEMO_API VemoStatus VemoGetEnumDetails(TypeTreeHandle tree, uint8_t* enumByte, uint16_t* enumWord,
                                       int32_t* minimum, int32_t* maximum);

/**
 * @brief Reads the element count of the current array node (code 8) and chooses how the walk
 * goes through it.
 *
 * With @p expand set (and without this call) the walk visits every element; with it clear,
 * only the last element, at its offset and under its index. Calling it again replaces the
 * earlier choice. It only concerns the array just read, until the walk leaves it.
 * @param tree the tree.
 * @param expand non-zero visits every element.
 * @param count receives the element count.
 * @return as ::VemoGetScalarDetails, for an array node.
 */
VEMO_API VemoStatus VemoGetArrayDetails(TypeTreeHandle tree, uint32_t expand, uint16_t* count);

/**
 * @brief Reads the declared member count of the current structure or union node (code 9 or 10).
 * @param tree the tree.
 * @param memberCount receives the declared count (0 for a structure declared with 0 members,
 *        which holds one).
 * @return as ::VemoGetScalarDetails, for a structure or union node.
 */
VEMO_API VemoStatus VemoGetStructUnionDetails(TypeTreeHandle tree, uint16_t* memberCount);

/**
 * @brief Reads the scope and NVT number that the current reference node (code 14) stands for.
 * @param tree the tree.
 * @param refScope receives the scope of the type file that holds the NVT.
 * @param refNvtIndex receives the NVT's entry number in that file.
 * @return as ::VemoGetScalarDetails, for a reference node.
 */
VEMO_API VemoStatus VemoGetReferenceDetails(TypeTreeHandle tree, uint8_t* refScope,
                                            uint16_t* refNvtIndex);

/** @} */

/**
 * @defgroup treerefs Type trees: references and value overrides
 * @{
 */

/**
 * @brief Replaces the reference node the walk of @p tree stands on by the whole of @p subtree,
 * which is consumed.
 *
 * The grafted root keeps the reference's name, offset and place; it takes the reference's
 * carried value pairs that are not 0. The offsets of the grafted nodes are moved by the
 * reference's offset; the sizes and offsets of the nodes around the graft are not recomputed
 * (the size given with the reference stands for the referenced type's size). The walk stands on
 * the grafted root, so the next read delivers what follows it (its first member or element).
 * On success @p subtree is freed and its handle is no longer valid; on failure both trees are
 * unchanged.
 * @param tree a tree whose walk stands on a reference node.
 * @param subtree a complete tree (not walking or positioned on a found node), not @p tree.
 * @retval VEMO_OK grafted.
 * @retval VEMO_ERR_SEQUENCE @p tree does not stand on a reference in a walk, or @p subtree is
 *         not complete.
 * @retval VEMO_ERR_PARAMETER @p subtree is @p tree, or the graft would take a value past 65535
 *         bytes.
 */
VEMO_API VemoStatus VemoGraftReference(TypeTreeHandle tree, TypeTreeHandle subtree);

/**
 * @brief Grafts the referenced NVTs, found through a catalog, until no reference remains.
 *
 * For each reference the catalog is searched for the type file of the reference's scope that
 * applies to the device, the file is opened (with CRC checks) and closed again, and the NVT is
 * grafted as by ::VemoGraftReference; references brought in by grafted types are resolved as
 * well. Extended codes in referenced types arrive as without ::VemoExtendedDataTypeAware. One
 * call grafts at most 16384 nodes. On failure what was grafted before stays grafted (the tree
 * stays valid) and the walk stands on the reference that failed.
 * @param catalog an open catalog.
 * @param programId the device's 8-byte program ID; may be null when every reference has scope
 *        0.
 * @param tree a complete tree.
 * @param rootSize receives the size of the whole value, on success.
 * @retval VEMO_OK no reference remains; the walk has ended.
 * @retval VEMO_ERR_PARAMETER @p programId and @p tree are both null, or a reference of another
 *         scope than 0 with a null @p programId.
 * @retval VEMO_ERR_NOT_FOUND no type file applies, or its NVT does not exist.
 * @retval VEMO_ERR_STALE_CATALOG the catalog is stale.
 * @retval VEMO_ERR_INTERNAL a type that contains itself through its references.
 * @retval VEMO_ERR_SYSTEM more than 16384 nodes would be grafted.
 * @retval VEMO_ERR_SEQUENCE the tree is under construction.
 * @retval other the statuses of opening the type file and decoding the NVT.
 */
VEMO_API VemoStatus VemoResolveAllTypeTreeRefs(FileInfoHandle catalog, const uint8_t* programId,
                                               TypeTreeHandle tree, uint16_t* rootSize);

/**
 * @brief Overrides the limits of every scalar, float, enumeration and bitfield node from
 * minimum and maximum value images; ::VemoApplyValOverrideEx without an invalid-value image.
 * @param tree a complete tree without references.
 * @param minimumImage, maximumImage the images, or null to leave that limit.
 * @return as ::VemoApplyValOverrideEx.
 */
VEMO_API VemoStatus VemoApplyValOverride(TypeTreeHandle tree, const uint8_t* minimumImage,
                                         const uint8_t* maximumImage);

/**
 * @brief Overrides the node limits and invalid values of a tree from value images.
 *
 * An image is laid out like the value the tree describes and covers the root's size: each
 * node's bytes lie at its offset, multi-byte numbers big-endian, floats IEEE 754. Codes 1, 3, 7
 * read a signed byte, 2 and 4 an unsigned byte, 5 a signed and 6 an unsigned 16-bit number,
 * 13 and 15 a 32-bit number, 12 a single and 16 a double float; a bitfield reads its bits of
 * its byte (signed bitfields sign-extended). Scalars also take an invalid value from the
 * invalid-value image. Array elements take their limits from the last element's bytes. Only
 * bytes within the root's size are read, so each image holds as many bytes as the tree's root
 * has at the time of the call (a graft after ::VemoGetCPT can make the root larger than the
 * CPT's value arrays). Runs its own walk, which has ended on success.
 * @param tree a complete tree without references.
 * @param minimumImage, maximumImage, invalidImage the images, or null to leave that field.
 * @retval VEMO_OK done (also at once when all images are null).
 * @retval VEMO_ERR_SEQUENCE the tree is under construction or still holds references; nothing
 *         changed.
 */
VEMO_API VemoStatus VemoApplyValOverrideEx(TypeTreeHandle tree, const uint8_t* minimumImage,
                                           const uint8_t* maximumImage,
                                           const uint8_t* invalidImage);

/** @} */

/**
 * @defgroup treevalues Type trees: node values
 * @brief Reading and writing the value of the node a walk stands on in a value image.
 *
 * Since library version 2.32.0, under the symbol version node @c VEMO32R_2.32.
 *
 * A value image holds one value of the type a tree describes, laid out as for
 * ::VemoApplyValOverrideEx: each node's bytes at the offset the walk reports for it, multi-byte
 * numbers big-endian (most significant byte first), floats IEEE 754 (single for
 * ::VEMO_TYPE_FLOAT, double for ::VEMO_TYPE_DOUBLE_FLOAT). The CPT value arrays of
 * ::VemoGetCPTEx are such images. Both functions work, like the detail queries, on the node
 * last delivered by ::VemoReadTypeTreeNode, at the offset the walk reported for it (so each
 * element of an expanded array has its own value), and answer ::VEMO_ERR_INCOMPLETE (22) when
 * they read or wrote it.
 *
 * Nodes that hold a value: scalars (codes 1 to 6, 13, 15), enumerations (7), bitfields (11),
 * floats (12) and double floats (16). The raw value of an integer node is its field read as
 * signed for codes 1, 3, 5, 7 and 13, unsigned for codes 2, 4, 6 and 15; a bitfield's bits
 * are taken from its byte by width and bit offset (counted from the most significant bit) and
 * sign-extended when it is signed. Every raw value is delivered as a @c double, which holds
 * every integer of these fields exactly; floats come as they are, NaN and infinities included.
 *
 * Scaling: the scaled value of a scalar or bitfield with raw value r is
 * A x 10^B x (r + C), with the node's factors A, B and C (::VemoGetScalarDetails,
 * ::VemoGetBitfieldDetails) each read as a signed 16-bit number (0xFFFF is -1). A power of ten
 * beyond the range of a double gives infinity (or 0 for a negative B). Enumerations and floats
 * have no factors: their scaled value is their raw value. Writing a scaled value takes the raw
 * value nearest to scaled / (A x 10^B) - C, halves rounded away from zero; with A = 0 no raw
 * value is found (::VEMO_ERR_PARAMETER).
 *
 * Limits: an integer node's minimum and maximum (those of code 15 read as unsigned 32-bit
 * numbers), a float's or double float's minimum and maximum. A scalar's invalid value
 * (::VemoGetScalarInvalidValue) is compared bit for bit in the field's width; it is no value,
 * so it counts as outside no limit. NaN compares with no number and so lies outside no limit.
 *
 * Reading and changing one value of a CPT, with its default value array of @c size bytes:
 * @code
 * uint8_t* value = NULL;
 * uint16_t size = 0;
 * TypeTreeHandle tree = NULL;
 * VemoStatus s = VemoGetCPTEx(file, 1, &tree, NULL, NULL, NULL, &value, NULL, &size);
 * if (s == VEMO_OK) s = VemoScanTypeTree(tree, NULL, NULL);
 * while (s == VEMO_OK || s == VEMO_ERR_INCOMPLETE) {
 *     uint32_t type = 0, flags = 0;
 *     double raw = 0, scaled = 0;
 *     s = VemoReadTypeTreeNode(tree, &type, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
 *                              NULL, NULL);
 *     if (s != VEMO_ERR_INCOMPLETE) break;          // VEMO_ERR_NO_MORE_NODES: the walk is over
 *     if (type == VEMO_TYPE_ARRAY) VemoGetArrayDetails(tree, 1, NULL);   // every element
 *     if (type == VEMO_TYPE_ARRAY || type == VEMO_TYPE_STRUCT || type == VEMO_TYPE_UNION ||
 *         type == VEMO_TYPE_REFERENCE)
 *         continue;                                 // containers hold no value of their own
 *     s = VemoReadNodeValue(tree, value, size, &raw, &scaled, &flags);
 *     if (s == VEMO_ERR_INCOMPLETE && !(flags & VEMO_VALUE_INVALID))
 *         s = VemoWriteNodeValue(tree, value, size, scaled * 2, 1);   // doubled, if it fits
 *     if (s == VEMO_ERR_PARAMETER) s = VEMO_ERR_INCOMPLETE;           // it did not: keep it
 * }
 * if (s == VEMO_ERR_NO_MORE_NODES) s = VEMO_OK;
 * VemoFreeByteArray(value);
 * if (tree != NULL) VemoFreeTypeTree(tree);
 * @endcode
 * @{
 */

/**
 * @brief Reads the value of the node last delivered by the walk from a value image.
 * @param tree a tree whose walk stands on a node that holds a value.
 * @param image the value image.
 * @param imageLength the bytes in @p image; the node's bytes must lie within them.
 * @param value receives the raw value.
 * @param scaledValue receives the scaled value.
 * @param valueFlags receives ::VEMO_VALUE_INVALID when the field holds the node's invalid
 *        value, ::VEMO_VALUE_OUT_OF_RANGE when the value lies outside the node's limits, else 0.
 * @retval VEMO_ERR_INCOMPLETE the value was delivered (success).
 * @retval VEMO_ERR_PARAMETER @p image is null or ends before the node's last byte.
 * @retval VEMO_ERR_SEQUENCE no walk stands on a delivered node, or the node is an array,
 *         structure, union or reference.
 */
VEMO_API VemoStatus VemoReadNodeValue(TypeTreeHandle tree, const uint8_t* image,
                                      uint32_t imageLength, double* value, double* scaledValue,
                                      uint32_t* valueFlags);

/**
 * @brief Writes a value as the field of the node last delivered by the walk into a value
 * image.
 *
 * Only the node's own bytes change; a bitfield changes only its bits of its byte. A value that
 * is refused leaves the image as it was. A float node stores the value rounded to single
 * precision and checks that against its limits.
 * @param tree a tree whose walk stands on a node that holds a value.
 * @param image the value image.
 * @param imageLength the bytes in @p image; the node's bytes must lie within them.
 * @param value the raw value, or the scaled value when @p scaled is set.
 * @param scaled 1: @p value is scaled and is turned into the nearest raw value first (see
 *        above); 0: @p value is the raw value, which for an integer node must be an integer.
 * @retval VEMO_ERR_INCOMPLETE the value was written (success).
 * @retval VEMO_ERR_PARAMETER @p image is null or too short; or the value does not fit the
 *         field (no integer, beyond the field's width, a finite value beyond the range of a
 *         single float), or lies outside the node's limits and is not its invalid value, or no
 *         raw value scales to it; nothing was written.
 * @retval VEMO_ERR_SEQUENCE as for ::VemoReadNodeValue.
 */
VEMO_API VemoStatus VemoWriteNodeValue(TypeTreeHandle tree, uint8_t* image, uint32_t imageLength,
                                       double value, uint32_t scaled);

/** @} */

/**
 * @defgroup profiles Functional profiles: templates
 * @brief Every function takes an FPT file handle (::VemoOpenFile with ::VEMO_FILE_FPT).
 *
 * A profile has an entry number, a 16-bit key, a name, obsolete and inherit flags, two carried
 * value pairs, and its NV and CP member counts, each given in two parts (the profile has
 * count1 + count2 members of each list). Entry numbers and keys use the low 16 bits of their
 * arguments. Names compare byte for byte, case-sensitively.
 * @{
 */

/**
 * @brief Reads the info words and the profile count of an FPT file.
 * @param handle an open FPT file.
 * @param infoWords1_0, infoWords1_1, infoWords1_2, infoWords1_3, infoWords1_4, infoWords1_5,
 *        infoWords1_6 receive the seven words of the first info block, as stored.
 * @param infoWords2_0, infoWords2_1, infoWords2_2, infoWords2_3, infoWords2_4, infoWords2_5,
 *        infoWords2_6 receive the seven words of the second info block, as stored.
 * @param fptCount receives the number of profile entries (empty ones included).
 * @return ::VEMO_OK, or a handle status.
 */
VEMO_API VemoStatus VemoGetFPTFileInfo(
    FileInfoHandle handle, uint16_t* infoWords1_0, uint16_t* infoWords1_1, uint16_t* infoWords1_2,
    uint16_t* infoWords1_3, uint16_t* infoWords1_4, uint16_t* infoWords1_5, uint16_t* infoWords1_6,
    uint16_t* infoWords2_0, uint16_t* infoWords2_1, uint16_t* infoWords2_2, uint16_t* infoWords2_3,
    uint16_t* infoWords2_4, uint16_t* infoWords2_5, uint16_t* infoWords2_6, uint16_t* fptCount);

/**
 * @brief Checks that a profile entry number exists and is not empty.
 * @param handle an open FPT file.
 * @param index the entry number.
 * @retval VEMO_OK the entry holds a profile.
 * @retval VEMO_ERR_PARAMETER @p index is 0.
 * @retval VEMO_ERR_NOT_FOUND @p index is above the profile count.
 * @retval VEMO_ERR_EMPTY_RECORD the entry is empty (whether or not empty entries are enabled).
 */
VEMO_API VemoStatus VemoValidateFPT(FileInfoHandle handle, uint32_t index);

/**
 * @brief Finds the entry number at which a new profile could be stored: the first empty entry,
 * else the count + 1.
 * @param handle an open FPT file.
 * @param index receives the entry number; written in every case (0 on failure).
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_NOT_FOUND all 65535 entry numbers are used.
 */
VEMO_API VemoStatus VemoFindEmptyFPT(FileInfoHandle handle, uint16_t* index);

/**
 * @brief Reads the obsolete flag of a profile (0 for files of format version 1, which have
 * none).
 * @param handle an open FPT file.
 * @param index the entry number.
 * @param obsolete receives 0 or non-zero; an empty entry counts as obsolete (1); required.
 * @retval VEMO_OK read.
 * @retval VEMO_ERR_PARAMETER @p index is 0 or above the count, or @p obsolete is null.
 * @retval VEMO_ERR_EMPTY_RECORD an empty entry after ::VemoEnableEmptyEntries.
 */
VEMO_API VemoStatus VemoGetFPTObsolete(FileInfoHandle handle, uint32_t index, uint8_t* obsolete);

/**
 * @brief Reads the inherit flag of a profile (0 for files of format version 1 or 2); otherwise
 * as ::VemoGetFPTObsolete (an empty entry gives 1).
 * @param handle an open FPT file.
 * @param index the entry number.
 * @param inherit receives the flag; required.
 * @return as ::VemoGetFPTObsolete.
 */
VEMO_API VemoStatus VemoGetFPTInherit(FileInfoHandle handle, uint32_t index, uint8_t* inherit);

/**
 * @brief Reads a profile by entry number: key, name, carried values and member counts.
 *
 * When the name is cut, the key is delivered and nothing after the name. An empty entry gives,
 * unless empty entries are enabled, ::VEMO_OK with key 65535, every other number 0, and the name
 * @c SFPTemptyN~ (@c UFPT... for a file of a scope other than 0); that name is cut to the
 * capacity without being reported as truncated, and @p nameLength then receives the length of
 * the name written without its NUL.
 * @param handle an open FPT file.
 * @param index the entry number.
 * @param key receives the key.
 * @param nameBuffer, nameLength text output for the name; a capacity of 0 is refused.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 receive the two carried value pairs
 *        (values 24 bits).
 * @param nvCount1, nvCount2 receive the two parts of the NV member count.
 * @param cpCount1, cpCount2 receive the two parts of the CP member count.
 * @param tailByte receives the carried last byte of the profile.
 * @retval VEMO_OK read.
 * @retval VEMO_ERR_PARAMETER @p index is 0, or @p nameBuffer with a capacity of 0.
 * @retval VEMO_ERR_NOT_FOUND @p index is above the count.
 * @retval VEMO_ERR_EMPTY_RECORD an empty entry after ::VemoEnableEmptyEntries.
 */
VEMO_API VemoStatus VemoGetFPT(FileInfoHandle handle, uint32_t index, uint16_t* key,
                               char* nameBuffer, uint16_t* nameLength, uint8_t* infoByte1,
                               uint32_t* infoValue1, uint8_t* infoByte2, uint32_t* infoValue2,
                               uint8_t* nvCount1, uint8_t* nvCount2, uint8_t* cpCount1,
                               uint8_t* cpCount2, uint8_t* tailByte);

/**
 * @brief Reads the profile of a given name: entry number, key, carried values and member counts.
 * @param handle an open FPT file.
 * @param name the profile's name; required.
 * @param entryNumber receives its entry number.
 * @param key receives its key.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 as in ::VemoGetFPT.
 * @param nvCount1, nvCount2, cpCount1, cpCount2 as in ::VemoGetFPT.
 * @param tailByte as in ::VemoGetFPT.
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_PARAMETER @p name is null.
 * @retval VEMO_ERR_NOT_FOUND no profile has the name.
 */
VEMO_API VemoStatus VemoGetFPTByName(FileInfoHandle handle, const char* name, uint16_t* entryNumber,
                                     uint16_t* key, uint8_t* infoByte1, uint32_t* infoValue1,
                                     uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* nvCount1,
                                     uint8_t* nvCount2, uint8_t* cpCount1, uint8_t* cpCount2,
                                     uint8_t* tailByte);

/**
 * @brief Reads the profile with a given key: entry number, name, carried values and member
 * counts.
 *
 * When the name is cut, the entry number is delivered and nothing after the name.
 * @param handle an open FPT file.
 * @param key the key (low 16 bits).
 * @param entryNumber receives the entry number.
 * @param nameBuffer, nameLength text output for the name; a capacity of 0 is refused.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 as in ::VemoGetFPT.
 * @param nvCount1, nvCount2, cpCount1, cpCount2 as in ::VemoGetFPT.
 * @param tailByte as in ::VemoGetFPT.
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_PARAMETER @p nameBuffer with a capacity of 0.
 * @retval VEMO_ERR_NOT_FOUND no profile has the key.
 */
VEMO_API VemoStatus VemoGetFPTByKey(FileInfoHandle handle, uint32_t key, uint16_t* entryNumber,
                                    char* nameBuffer, uint16_t* nameLength, uint8_t* infoByte1,
                                    uint32_t* infoValue1, uint8_t* infoByte2, uint32_t* infoValue2,
                                    uint8_t* nvCount1, uint8_t* nvCount2, uint8_t* cpCount1,
                                    uint8_t* cpCount2, uint8_t* tailByte);

/** @} */

/**
 * @defgroup members Functional profiles: NV and CP members
 * @brief Members of a profile, by 1-based position in the NV list or the CP list.
 *
 * Every function takes the profile's entry number @p index first: 0 or above the profile count
 * gives ::VEMO_ERR_PARAMETER, an empty profile entry ::VEMO_ERR_INTERNAL (whether or not empty
 * entries are enabled). A position of 0 or above the list's member count gives
 * ::VEMO_ERR_PARAMETER. Files of format version 1 and 2 store no member numbers: a member's
 * number is its position. The member records are found by walking the profile's records from
 * the first; a damaged record length misplaces the later members (reads beyond the file then
 * fail with ::VEMO_ERR_SYSTEM).
 *
 * Value arrays are raw bytes as stored, each of the member's value length and an allocated copy
 * released with ::VemoFreeByteArray; an absent array is delivered as null. They are handed out
 * only when every array the member announces was read: on a failure no array output is written.
 * When the name is cut (::VEMO_ERR_TRUNCATED), what comes before the name in the argument list
 * is delivered and nothing after it.
 * @{
 */

/**
 * @brief Reads the NV member at a position of a profile, with two of its value arrays;
 * ::VemoGetFPTNVEx without the third array.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param member the position in the NV list.
 * @param nameBuffer, nameLength text output for the member's name.
 * @param leadByte receives the carried lead byte.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 receive the two carried value pairs.
 * @param attributeByte, attributeValue receive the carried attributes.
 * @param memberFlags receives the member flags without their three low bits.
 * @param valueLength receives the size of each value array.
 * @param value1, value2 receive the first and second value arrays.
 * @return as ::VemoGetFPTNVEx.
 */
VEMO_API VemoStatus VemoGetFPTNV(FileInfoHandle handle, uint32_t index, uint32_t member,
                                 char* nameBuffer, uint16_t* nameLength, uint32_t* leadByte,
                                 uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
                                 uint32_t* infoValue2, uint8_t* attributeByte,
                                 uint16_t* attributeValue, uint8_t* memberFlags,
                                 uint16_t* valueLength, uint8_t** value1, uint8_t** value2);

/**
 * @brief Reads the NV member at a position of a profile, with three of its value arrays.
 *
 * With a value length of 0 the array outputs are left as they were.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param member the position in the NV list.
 * @param nameBuffer, nameLength text output for the member's name.
 * @param leadByte receives the carried lead byte.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 receive the two carried value pairs.
 * @param attributeByte, attributeValue receive the carried attributes.
 * @param memberFlags receives the member flags without their three low bits (which announce
 *        the arrays).
 * @param valueLength receives the size of each value array.
 * @param value1, value2, value3 receive the three value arrays.
 * @retval VEMO_OK read.
 * @retval VEMO_ERR_PARAMETER a bad @p index or @p member (see above), or a name buffer without
 *         its length.
 * @retval VEMO_ERR_SYSTEM an array does not fit the file or cannot be allocated.
 */
VEMO_API VemoStatus VemoGetFPTNVEx(FileInfoHandle handle, uint32_t index, uint32_t member,
                                   char* nameBuffer, uint16_t* nameLength, uint32_t* leadByte,
                                   uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
                                   uint32_t* infoValue2, uint8_t* attributeByte,
                                   uint16_t* attributeValue, uint8_t* memberFlags,
                                   uint16_t* valueLength, uint8_t** value1, uint8_t** value2,
                                   uint8_t** value3);

/**
 * @brief Reads the member number of the NV member at a position of a profile.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param member the position in the NV list.
 * @param memberNumber receives the member number.
 * @return ::VEMO_OK, or the statuses above.
 */
VEMO_API VemoStatus VemoGetFPTNVMemberNumber(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* memberNumber);

/**
 * @brief Finds the position of the NV member with a given member number.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param memberNumber the member number (low 16 bits).
 * @param member receives the position.
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_PARAMETER format versions 1 and 2: @p memberNumber is 0 or above the count.
 * @retval VEMO_ERR_NOT_FOUND later formats: no NV member has the number, or the walk over the
 *         members failed.
 */
VEMO_API VemoStatus VemoGetFPTNVIndex(FileInfoHandle handle, uint32_t index, uint32_t memberNumber,
                                      uint16_t* member);

/**
 * @brief Reads the CP member at a position of a profile, with three of its value arrays;
 * ::VemoGetFPTCPEx without the fourth array.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param member the position in the CP list.
 * @param attributeWord receives the member's attribute word (delivered before the name).
 * @param nameBuffer, nameLength text output for the member's name.
 * @param leadByte receives the carried lead byte.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 receive the two carried value pairs.
 * @param attributeByte, attributeValue receive the other two attributes.
 * @param memberByte receives the carried member byte.
 * @param valueLength receives the size of each value array.
 * @param value0, value1, value2 receive the first three value arrays.
 * @return as ::VemoGetFPTCPEx.
 */
VEMO_API VemoStatus VemoGetFPTCP(FileInfoHandle handle, uint32_t index, uint32_t member,
                                 uint16_t* attributeWord, char* nameBuffer, uint16_t* nameLength,
                                 uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1,
                                 uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* attributeByte,
                                 uint16_t* attributeValue, uint8_t* memberByte,
                                 uint16_t* valueLength, uint8_t** value0, uint8_t** value1,
                                 uint8_t** value2);

/**
 * @brief Reads the CP member at a position of a profile, with four of its value arrays.
 *
 * With a value length of 0 the array outputs are left as they were.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param member the position in the CP list.
 * @param attributeWord receives the member's attribute word (delivered before the name).
 * @param nameBuffer, nameLength text output for the member's name.
 * @param leadByte receives the carried lead byte.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 receive the two carried value pairs.
 * @param attributeByte, attributeValue receive the other two attributes.
 * @param memberByte receives the carried member byte.
 * @param valueLength receives the size of each value array.
 * @param value0, value1, value2, value3 receive the four value arrays.
 * @return as ::VemoGetFPTNVEx.
 */
VEMO_API VemoStatus VemoGetFPTCPEx(FileInfoHandle handle, uint32_t index, uint32_t member,
                                   uint16_t* attributeWord, char* nameBuffer, uint16_t* nameLength,
                                   uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1,
                                   uint8_t* infoByte2, uint32_t* infoValue2, uint8_t* attributeByte,
                                   uint16_t* attributeValue, uint8_t* memberByte,
                                   uint16_t* valueLength, uint8_t** value0, uint8_t** value1,
                                   uint8_t** value2, uint8_t** value3);

/**
 * @brief Finds the first CP member with the given three attributes and reads it with three
 * value arrays; ::VemoGetFPTCPByAttributesEx without the fourth array.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param attributeWord, attributeByte, attributeValue the attributes sought (low 16, 8, 16
 *        bits).
 * @param member receives the position of the member found (delivered before the name).
 * @param nameBuffer, nameLength text output for its name.
 * @param leadByte receives the carried lead byte.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 receive the two carried value pairs.
 * @param memberByte receives the carried member byte.
 * @param valueLength receives the size of each value array.
 * @param value0, value1, value2 receive the first three value arrays.
 * @return as ::VemoGetFPTCPByAttributesEx.
 */
VEMO_API VemoStatus VemoGetFPTCPByAttributes(
    FileInfoHandle handle, uint32_t index, uint32_t attributeWord, uint32_t attributeByte,
    uint32_t attributeValue, uint16_t* member, char* nameBuffer, uint16_t* nameLength,
    uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
    uint32_t* infoValue2, uint8_t* memberByte, uint16_t* valueLength, uint8_t** value0,
    uint8_t** value1, uint8_t** value2);

/**
 * @brief Finds the first CP member (in stored order) with the given three attributes and reads
 * it with four value arrays.
 *
 * With a value length of 0 each array output given receives null.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param attributeWord, attributeByte, attributeValue the attributes sought (low 16, 8, 16
 *        bits).
 * @param member receives the position of the member found (delivered before the name).
 * @param nameBuffer, nameLength text output for its name.
 * @param leadByte receives the carried lead byte.
 * @param infoByte1, infoValue1, infoByte2, infoValue2 receive the two carried value pairs.
 * @param memberByte receives the carried member byte.
 * @param valueLength receives the size of each value array.
 * @param value0, value1, value2, value3 receive the four value arrays.
 * @retval VEMO_OK found and read.
 * @retval VEMO_ERR_NOT_FOUND the profile has no CP member with these attributes.
 * @retval other as ::VemoGetFPTNVEx.
 */
VEMO_API VemoStatus VemoGetFPTCPByAttributesEx(
    FileInfoHandle handle, uint32_t index, uint32_t attributeWord, uint32_t attributeByte,
    uint32_t attributeValue, uint16_t* member, char* nameBuffer, uint16_t* nameLength,
    uint32_t* leadByte, uint8_t* infoByte1, uint32_t* infoValue1, uint8_t* infoByte2,
    uint32_t* infoValue2, uint8_t* memberByte, uint16_t* valueLength, uint8_t** value0,
    uint8_t** value1, uint8_t** value2, uint8_t** value3);

/**
 * @brief Reads the member number of the CP member at a position of a profile.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param member the position in the CP list.
 * @param memberNumber receives the member number.
 * @return ::VEMO_OK, or the statuses above.
 */
VEMO_API VemoStatus VemoGetFPTCPMemberNumber(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* memberNumber);

/**
 * @brief Finds the position of the CP member with a given member number; as
 * ::VemoGetFPTNVIndex on the CP list.
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param memberNumber the member number (low 16 bits).
 * @param member receives the position.
 * @return as ::VemoGetFPTNVIndex.
 */
VEMO_API VemoStatus VemoGetFPTCPIndex(FileInfoHandle handle, uint32_t index, uint32_t memberNumber,
                                      uint16_t* member);

/**
 * @brief Reads the array details of the CP member at a position of a profile.
 *
 * The three outputs are written in every case, also on failure: 0, 0 and absent 1 unless the
 * details were read (files of format version 4 and later store them).
 * @param handle an open FPT file.
 * @param index the profile's entry number.
 * @param member the position in the CP list.
 * @param arrayDetail1, arrayDetail2 receive the two array details.
 * @param detailsAbsent receives 0 when the details were read, else 1.
 * @return ::VEMO_OK (also when the format stores no details), or the statuses above.
 */
VEMO_API VemoStatus VemoGetFPTCPArrayDetails(FileInfoHandle handle, uint32_t index, uint32_t member,
                                             uint16_t* arrayDetail1, uint16_t* arrayDetail2,
                                             uint32_t* detailsAbsent);

/** @} */

/**
 * @defgroup language Language files
 * @brief Every function takes a language file handle (::VemoOpenFile with
 * ::VEMO_FILE_LANGUAGE). Strings are addressed by a 1-based 32-bit string index.
 * @{
 */

/**
 * @brief Reports the locale value and the string count of a language file.
 * @param handle an open language file.
 * @param locale receives the locale value of the file's language.
 * @param stringCount receives the number of string entries (empty ones included).
 * @return ::VEMO_OK, or a handle status.
 */
VEMO_API VemoStatus VemoGetLangFileInfo(FileInfoHandle handle, uint32_t* locale,
                                        uint32_t* stringCount);

/**
 * @brief Checks that a string index exists and is not empty.
 * @param handle an open language file.
 * @param index the string index.
 * @retval VEMO_OK the entry holds a string.
 * @retval VEMO_ERR_PARAMETER @p index is 0.
 * @retval VEMO_ERR_NOT_FOUND @p index is above the string count.
 * @retval VEMO_ERR_EMPTY_RECORD the entry is empty (whether or not empty entries are enabled).
 */
VEMO_API VemoStatus VemoValidateResourceString(FileInfoHandle handle, uint32_t index);

/**
 * @brief Finds the string index at which a new string could be stored: the first empty entry,
 * else the count + 1.
 * @param handle an open language file.
 * @param index receives the index; written in every case (0 when the handle is refused).
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_NOT_FOUND the count is at its limit of 16777215 (@p index receives the
 *         count + 1).
 */
VEMO_API VemoStatus VemoFindEmptyResourceString(FileInfoHandle handle, uint32_t* index);

/**
 * @brief Copies the string at an index of a language file.
 *
 * A stored string counts as the text outputs do: @p length receives the bytes written with the
 * NUL. An empty entry is answered, unless empty entries are enabled, with the text
 * @c emptyN~ (e.g. @c empty12~), and then @p length receives the text's length without the NUL,
 * also when it was cut (::VEMO_ERR_TRUNCATED).
 * @param handle an open language file.
 * @param index the string index.
 * @param buffer, length text output for the string; both required; a capacity of 0 is refused.
 * @retval VEMO_OK copied.
 * @retval VEMO_ERR_TRUNCATED cut to the capacity.
 * @retval VEMO_ERR_PARAMETER @p index is 0, @p buffer or @p length is null, or a capacity of 0.
 * @retval VEMO_ERR_NOT_FOUND @p index is above the string count.
 * @retval VEMO_ERR_EMPTY_RECORD an empty entry after ::VemoEnableEmptyEntries.
 * @retval VEMO_ERR_UNIMPLEMENTED the string is stored in a form other than single-byte text;
 *         nothing is written.
 */
VEMO_API VemoStatus VemoGetResourceString(FileInfoHandle handle, uint32_t index, char* buffer,
                                          uint16_t* length);

/** @} */

/**
 * @defgroup langtable Language table
 * @brief The languages resource files may be written in, listed in the text file
 * @c tessel32.inf.
 *
 * @p tableDirectory is the directory that holds @c tessel32.inf, or null or empty to find the
 * table through the configuration file (see @ref conv_config). The table is read anew by every
 * call. Its first line holds the number of languages N; each of the next N lines holds one
 * language: three characters (the extension of the language's files, taken as they stand),
 * then, separated by white space, a decimal string index of the language's name, a hexadecimal
 * locale value and a hexadecimal Windows locale identifier (an optional "0x" allowed). Lines
 * are read up to 255 characters (the rest is dropped); lines after the N-th language are not
 * read. A first line that does not begin with a number, or a number below 1, makes a table of
 * no languages. A language's 1-based position in the table is its language key. A read error
 * in the table gives ::VEMO_ERR_SYSTEM.
 * @{
 */

/**
 * @brief Reports the number of languages in the language table.
 * @param tableDirectory the table's directory, or null or empty (see above).
 * @param count receives the number of languages.
 * @retval VEMO_OK reported.
 * @retval VEMO_ERR_NOT_FOUND the table cannot be opened, or the configured component path holds
 *         no ".dll".
 * @retval VEMO_ERR_SYSTEM the configuration file or its value cannot be read.
 * @retval VEMO_ERR_TRUNCATED the table's path would have 256 bytes or more.
 * @retval VEMO_ERR_PARAMETER the table is malformed: a language line is missing or does not
 *         give all its fields, a number does not fit 32 bits, or the count is above 65535.
 */
VEMO_API VemoStatus VemoGetNumLanguages(const char* tableDirectory, uint16_t* count);

/**
 * @brief Finds the language key of the first language with this locale value.
 * @param tableDirectory the table's directory, or null or empty.
 * @param locale the locale value.
 * @param languageKey receives the key.
 * @retval VEMO_OK found.
 * @retval VEMO_ERR_NOT_FOUND no language has it.
 * @retval other as ::VemoGetNumLanguages.
 */
VEMO_API VemoStatus VemoGetLanguageKeyFromLocale(const char* tableDirectory, uint32_t locale,
                                                 uint16_t* languageKey);

/**
 * @brief Finds the language key of the first language with this Windows locale identifier.
 * @param tableDirectory the table's directory, or null or empty.
 * @param msLocaleId the Windows locale identifier.
 * @param languageKey receives the key.
 * @return as ::VemoGetLanguageKeyFromLocale.
 */
VEMO_API VemoStatus VemoGetLanguageKeyFromMSLocaleID(const char* tableDirectory,
                                                     uint32_t msLocaleId, uint16_t* languageKey);

/**
 * @brief Finds the language key of the first language with this file extension, compared as
 * whole texts without regard to ASCII letter case.
 * @param tableDirectory the table's directory, or null or empty.
 * @param extension the three-letter extension, e.g. "enu"; required.
 * @param languageKey receives the key.
 * @retval VEMO_ERR_PARAMETER @p extension is null.
 * @return otherwise as ::VemoGetLanguageKeyFromLocale.
 */
VEMO_API VemoStatus VemoGetLanguageKeyFromExtension(const char* tableDirectory,
                                                    const char* extension, uint16_t* languageKey);

/**
 * @brief Describes a language: its identifiers, its extension and its name in a display
 * language.
 *
 * The name is the string of the language's name index in the standard language file (scope 0)
 * of the display locale, found through the catalog of @p catalogDirectory (or the default
 * catalog when it is null or empty), which is opened as the string service opens it (and may
 * so be created or refreshed on disk, see ::VemoStartStringService) and closed again. Without
 * @p nameBuffer no catalog is used. When finding the name fails, the identifiers and extension
 * are already delivered.
 * @param tableDirectory the table's directory, or null or empty.
 * @param displayLocale the locale value of the language the name is wanted in.
 * @param languageKey the language described (low 16 bits).
 * @param catalogDirectory the directory whose catalog finds the name, or null or empty.
 * @param msLocaleId receives the Windows locale identifier.
 * @param locale receives the locale value.
 * @param extension receives the three characters of the extension and a NUL (4 bytes).
 * @param nameBuffer, nameLength output for the name, counted as by ::VemoGetResourceString.
 * @retval VEMO_OK described.
 * @retval VEMO_ERR_PARAMETER @p languageKey is 0 or above the number of languages.
 * @retval VEMO_ERR_NOT_FOUND, VEMO_ERR_STALE_CATALOG no standard language file of the display
 *         locale was found.
 * @retval other the statuses of reading the table (::VemoGetNumLanguages), of opening the
 *         catalog (::VemoStartStringService) and of ::VemoGetResourceString.
 */
VEMO_API VemoStatus VemoGetLanguageInfo(const char* tableDirectory, uint32_t displayLocale,
                                        uint32_t languageKey, const char* catalogDirectory,
                                        uint32_t* msLocaleId, uint32_t* locale, char* extension,
                                        char* nameBuffer, uint16_t* nameLength);

/** @} */

/**
 * @defgroup strings String service
 * @brief A device's strings by program ID, scope and string index, without opening files.
 *
 * A service searches its catalog for the language file that applies to the device, reads the
 * string, and falls back through the preferred locales in the order they were added, the
 * built-in default locale ::VEMO_LOCALE_DEFAULT, the standard "unavailable" message
 * (::VEMO_STRING_UNAVAILABLE at scope 0) and a built-in text. It keeps up to 10 language files
 * open and up to 50 texts in memory between requests (a file changed on disk while cached is
 * not noticed). Any number of services may run at once.
 * @{
 */

/**
 * @brief Starts a string service over a catalog with a first preferred locale.
 *
 * The catalog of @p catalogDirectory (or, when that is null or empty, of the @c TYPES
 * directory of the configured installation directory, see @ref conv_config) is opened
 * read-only. When that fails (for instance because there is none), it is opened for update,
 * which creates a missing catalog on disk and refreshes a stale one, closed so that the changes
 * reach the file, and opened for update once more: the service then keeps it open for update,
 * holding its lock, until it stops. A stale catalog that opens read-only is used as it
 * is: every request that reaches the catalog search then gives ::VEMO_ERR_STALE_CATALOG.
 * @param locale the first preferred locale value.
 * @param catalogDirectory the catalog's directory, or null or empty.
 * @param service receives the new service; set to null on every failure; required.
 * @retval VEMO_OK started.
 * @retval VEMO_ERR_PARAMETER @p service is null.
 * @retval VEMO_ERR_TRUNCATED the directory has 256 bytes or more.
 * @retval VEMO_ERR_SYSTEM the configuration value cannot be read, or memory ran out.
 * @retval other the statuses of ::VemoOpenCatalog for update.
 */
VEMO_API VemoStatus VemoStartStringService(uint32_t locale, const char* catalogDirectory,
                                           StringServiceHandle* service);

/**
 * @brief Appends a preferred locale to a string service.
 * @param service the service.
 * @param locale the locale value.
 * @retval VEMO_OK appended.
 * @retval VEMO_ERR_PARAMETER @p service is null.
 * @retval VEMO_ERR_DUPLICATE the locale is already in the list.
 */
VEMO_API VemoStatus VemoAddStringServiceLocale(StringServiceHandle service, uint32_t locale);

/**
 * @brief Fetches a device's string in the first preferred locale that has it.
 *
 * A missing string does not fail the request: the buffer then receives a substitute and the
 * result is ::VEMO_ERR_NOT_FOUND: the localized "unavailable" message if one is found, else
 * "Message string is unavailable" (capacity 30 or more), "unavailable" (12 to 29) or "?".
 * Empty entries and stored texts containing "~" count as missing.
 * @param service the service.
 * @param programId the device's 8-byte program ID; required.
 * @param scope the scope at which the string is defined, 0 to 6 (low 8 bits).
 * @param index the string index; not 0.
 * @param buffer, length text output for the string; both required; a capacity of at least 2.
 * @retval VEMO_OK the string is in @p buffer.
 * @retval VEMO_ERR_NOT_FOUND a substitute is in @p buffer (see above).
 * @retval VEMO_ERR_PARAMETER a null pointer, a capacity below 2, a scope above 6 or index 0.
 * @retval VEMO_ERR_TRUNCATED the string was cut; @p length is unchanged and no other locale is
 *         tried.
 * @retval VEMO_ERR_STALE_CATALOG the catalog is stale (strings already cached are still served).
 * @retval other the statuses of opening and reading a language file; @p length is unchanged.
 */
VEMO_API VemoStatus VemoStringServiceRequest(StringServiceHandle service, const uint8_t* programId,
                                             uint32_t scope, uint32_t index, char* buffer,
                                             uint16_t* length);

/**
 * @brief Stops a string service, closing its catalog and files, and clears the caller's handle.
 *
 * The variable is set to null before anything else is checked; everything is released whatever
 * the result.
 * @param service the caller's variable that holds the service; required.
 * @retval VEMO_OK stopped.
 * @retval VEMO_ERR_PARAMETER @p service is null.
 * @retval VEMO_ERR_STRING_SERVICE the variable held no running service.
 * @retval other the first failure of closing the catalog or a file.
 */
VEMO_API VemoStatus VemoStopStringService(StringServiceHandle* service);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* VEMO32R_H */
