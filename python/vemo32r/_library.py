"""Loading libvemo32r.so.2 and calling its functions.

The library is found, in this order: the path given to :func:`load_library`, the path in the
environment variable ``VEMO32R_LIBRARY``, the library installed with this package (when
``cmake --install`` installed both), then the system's library search for
``libvemo32r.so.2`` (``LD_LIBRARY_PATH``, the loader cache, the standard directories). It is
loaded once per process, on first use.
"""

from __future__ import annotations

import ctypes
import os
import threading
from typing import Any, Callable, Optional, Union

from ._location import INSTALLED_LIBRARY
from ._prototypes import PROTOTYPES

#: The environment variable that names the library file.
LIBRARY_ENVIRONMENT = "VEMO32R_LIBRARY"
#: The file name the system's library search looks for.
LIBRARY_NAME = "libvemo32r.so.2"
#: The major version this package is written for.
MAJOR_VERSION = 2

_lock = threading.Lock()
_library: Optional[ctypes.CDLL] = None


def load_library(path: Union[str, "os.PathLike[str]", None] = None) -> ctypes.CDLL:
    """Load the library, with every function's prototype declared, and return it.

    ``path`` names the library file; without it ``VEMO32R_LIBRARY`` is used, then the library
    installed with the package, then the system's library search. Once a library is loaded,
    later calls return it (a different ``path`` then raises :class:`RuntimeError`). Raises
    :class:`OSError` naming what was tried when the library cannot be loaded, and
    :class:`RuntimeError` when it is not a version 2 library.
    """
    global _library
    with _lock:
        wanted = os.fspath(path) if path is not None else None
        if _library is not None:
            if wanted is not None and os.path.realpath(wanted) != os.path.realpath(
                _library._name
            ):
                raise RuntimeError(f"{_library._name} is loaded already")
            return _library
        name = wanted or os.environ.get(LIBRARY_ENVIRONMENT) or _installed() or LIBRARY_NAME
        try:
            library = ctypes.CDLL(name)
        except OSError as failure:
            raise OSError(f"cannot load the VEMO32R library {name}: {failure}; give its path "
                          f"in {LIBRARY_ENVIRONMENT} or to vemo32r.load_library()") from failure
        for function, argtypes in PROTOTYPES.items():
            entry = getattr(library, function)
            entry.argtypes = argtypes
            entry.restype = ctypes.c_int32
        major = ctypes.c_uint16()
        library.VemoGetZOTAPIVersion(ctypes.byref(major), None, None)
        if major.value != MAJOR_VERSION:
            raise RuntimeError(f"{name} is version {major.value}, not {MAJOR_VERSION}")
        _library = library
        return library


def _installed() -> Optional[str]:
    """The library installed with this package, when there is one."""
    if INSTALLED_LIBRARY is None:
        return None
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), INSTALLED_LIBRARY)
    return os.path.normpath(path) if os.path.exists(path) else None


def library() -> ctypes.CDLL:
    """The loaded library, loading it on first use (see :func:`load_library`)."""
    return _library if _library is not None else load_library()


def function(name: str) -> Callable[..., int]:
    """The C function of this name, with its prototype declared."""
    entry: Callable[..., int] = getattr(library(), name)
    return entry


def raw_call(name: str, *args: Any) -> int:
    """Call a C function by name and return its status, whatever it is."""
    return int(function(name)(*args))
