"""Values that cross the C interface: texts, program IDs, locales, byte arrays.

Texts are single bytes as the files store them; the library converts no encoding. This package
decodes them as Latin-1 into :class:`Text`, a ``str`` whose ``raw`` gives the stored bytes back
exactly. Texts handed in may be ``str`` (encoded as Latin-1) or ``bytes``.
"""

from __future__ import annotations

import ctypes
import os
import re
from typing import Callable, Optional, Union

from .constants import Status
from .errors import ParameterError, call, error

TextLike = Union[str, bytes]
PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
ProgramIdLike = Union[bytes, bytearray, memoryview, str]

#: The largest text a 16-bit length can describe.
MAX_TEXT = 0xFFFF


class Text(str):
    """A text from the library, decoded from Latin-1; ``raw`` is the bytes as stored."""

    __slots__ = ()

    @classmethod
    def from_bytes(cls, raw: bytes) -> "Text":
        """The text of these stored bytes."""
        return cls(raw.decode("latin-1"))

    @property
    def raw(self) -> bytes:
        """The bytes as the file stores them."""
        return self.encode("latin-1")


def encode_text(value: TextLike, what: str = "text") -> bytes:
    """Bytes for a text argument: ``bytes`` as they are, ``str`` as Latin-1."""
    if isinstance(value, (bytes, bytearray)):
        raw = bytes(value)
    elif isinstance(value, str):
        try:
            raw = value.encode("latin-1")
        except UnicodeEncodeError as failure:
            raise ParameterError(Status.PARAMETER, detail=f"{what} is not Latin-1") from failure
    else:
        raise ParameterError(Status.PARAMETER, detail=f"{what} must be str or bytes")
    if b"\0" in raw:
        raise ParameterError(Status.PARAMETER, detail=f"{what} holds a NUL")
    return raw


def encode_path(path: PathLike) -> bytes:
    """Bytes for a path argument, as the file system encodes it."""
    return os.fsencode(path)


class ProgramId(bytes):
    """An 8-byte program ID or program-ID template; ``str()`` gives ``80:01:2A:...``."""

    def __new__(cls, value: ProgramIdLike) -> "ProgramId":
        return super().__new__(cls, _program_id_bytes(value))

    def __str__(self) -> str:
        return self.hex(":").upper()

    def __repr__(self) -> str:
        return f"ProgramId('{self}')"


def _program_id_bytes(value: ProgramIdLike) -> bytes:
    if isinstance(value, str):
        digits = re.sub(r"[\s:.\-]", "", value)
        if not re.fullmatch(r"[0-9A-Fa-f]{16}", digits):
            raise ParameterError(
                Status.PARAMETER, detail=f"program ID {value!r} is not 16 hexadecimal digits"
            )
        return bytes.fromhex(digits)
    if isinstance(value, (bytes, bytearray, memoryview)):
        raw = bytes(value)
        if len(raw) != 8:
            raise ParameterError(
                Status.PARAMETER, detail=f"a program ID has 8 bytes, not {len(raw)}"
            )
        return raw
    raise ParameterError(Status.PARAMETER, detail="a program ID is bytes or a hexadecimal text")


def program_id(value: ProgramIdLike) -> ProgramId:
    """A program ID from 8 bytes or 16 hexadecimal digits (``:``, ``.``, ``-``, blanks allowed).

    Raises :class:`ParameterError` for anything else.
    """
    return value if isinstance(value, ProgramId) else ProgramId(value)


def locale(value: Union[int, str]) -> int:
    """A locale value: an ``int`` as it is, or a three-letter code such as ``"deu"``."""
    if isinstance(value, int):
        return value & 0xFFFFFFFF
    raw = value.encode("ascii", "replace")
    if len(raw) != 3:
        raise ParameterError(Status.PARAMETER, detail=f"locale {value!r} is not three letters")
    return int.from_bytes(raw + b"\0", "big")


def locale_code(value: int) -> str:
    """The three-letter code of a locale value (``0x64657500`` gives ``"deu"``)."""
    return value.to_bytes(4, "big")[:3].decode("latin-1").rstrip("\0")


def read_text(
    fill: Callable[["ctypes.Array[ctypes.c_char]", ctypes.c_uint16], int],
    name: str,
    size: int = 256,
    accept: tuple[int, ...] = (),
) -> tuple[int, Text]:
    """Run ``fill(buffer, length)`` and return its status and the text it delivered.

    A truncated text is fetched again with the largest buffer, so ``fill`` must be a call that
    can be repeated (a lookup, not a step of a walk).
    """
    while True:
        buffer = ctypes.create_string_buffer(size)
        length = ctypes.c_uint16(size)
        status = int(fill(buffer, length))
        if status == Status.TRUNCATED and size < MAX_TEXT:
            size = MAX_TEXT
            continue
        if status != Status.OK and status not in accept:
            raise error(status, name)
        return status, Text.from_bytes(buffer.value)


def take_array(pointer: ctypes.c_void_p, length: int) -> Optional[bytes]:
    """Copy a byte array the library handed out and release it; ``None`` for a null one."""
    if not pointer.value:
        return None
    try:
        return ctypes.string_at(pointer.value, length)
    finally:
        free_array(pointer)


def free_array(pointer: ctypes.c_void_p) -> None:
    """Release a byte array the library handed out (null is fine) and clear the pointer."""
    if pointer.value:
        call("VemoFreeByteArray", ctypes.cast(pointer.value, ctypes.POINTER(ctypes.c_uint8)))
        pointer.value = None


# Names for modules whose own parameters are called program_id and locale.
to_program_id = program_id
to_locale = locale
