"""The lifetime of a library handle: closing, context managers, finalizers."""

from __future__ import annotations

import contextlib
import ctypes
import threading
import weakref
from typing import Iterator, Optional, TypeVar

from . import _library
from .constants import Status
from .errors import error

_Self = TypeVar("_Self", bound="OwnedHandle")


def _release(function: str, handle: int, by_pointer: bool) -> int:
    """Release a handle through its C function and return the status."""
    if by_pointer:
        return _library.raw_call(function, ctypes.byref(ctypes.c_void_p(handle)))
    return _library.raw_call(function, ctypes.c_void_p(handle))


class OwnedHandle:
    """A handle of the library that this object owns until it is closed.

    ``close()`` releases it and may be called any number of times; the object is a context
    manager that closes on exit. A handle the caller forgot is released when the object is
    garbage collected, or at the latest when the interpreter exits. Every call through the
    handle holds the object's lock, so a handle closed by one thread is never handed to the
    library by another.
    """

    #: The C function that releases the handle.
    _release_function: str = ""
    #: Whether that function takes a pointer to the handle.
    _release_by_pointer: bool = False
    #: The status a closed handle of this kind stands for.
    _closed_status: int = Status.HANDLE

    def __init__(self, handle: int) -> None:
        self._handle: Optional[int] = handle
        self._lock = threading.RLock()
        self._finalizer = weakref.finalize(
            self, _release, self._release_function, handle, self._release_by_pointer
        )

    @property
    def closed(self) -> bool:
        """Whether the handle was released."""
        return self._handle is None

    def close(self) -> None:
        """Release the handle; a second call does nothing. Raises a VemoError if the release
        reported one (the handle is released all the same)."""
        with self._lock:
            if self._handle is None:
                return
            self._handle = None
            status = self._finalizer()
        if status:
            raise error(status, self._release_function)

    def _detach(self) -> None:
        """Forget the handle without releasing it: the library took it over."""
        with self._lock:
            self._handle = None
            self._finalizer.detach()

    @contextlib.contextmanager
    def _using(self) -> Iterator[ctypes.c_void_p]:
        """The handle, for the calls made inside the block; HandleError when it is closed."""
        with self._lock:
            if self._handle is None:
                raise error(self._closed_status, detail=f"{type(self).__name__} is closed")
            yield ctypes.c_void_p(self._handle)

    def __enter__(self: _Self) -> _Self:
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.close()

