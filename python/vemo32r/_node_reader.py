"""The outputs of one step of a type tree's walk, read the same way by the walks of
:mod:`vemo32r.type_tree` and the value codec of :mod:`vemo32r.tree_values`."""

from __future__ import annotations

import ctypes

from . import _library
from .constants import Status
from .errors import error
from .values import MAX_TEXT


class NodeReader:
    """The outputs of VemoReadTypeTreeNode, reused from node to node."""

    def __init__(self) -> None:
        self.type = ctypes.c_uint32()
        self.offset = ctypes.c_uint16()
        self.size = ctypes.c_uint16()
        self.name = ctypes.create_string_buffer(MAX_TEXT)
        self.length = ctypes.c_uint16()
        self.info = [(ctypes.c_uint8(), ctypes.c_uint32()) for _ in range(3)]

    def read(self, handle: ctypes.c_void_p) -> bool:
        """Step the walk; True when a node was delivered, False at the end."""
        self.length.value = MAX_TEXT
        infos = [ctypes.byref(part) for pair in self.info for part in pair]
        status = _library.raw_call(
            "VemoReadTypeTreeNode",
            handle,
            ctypes.byref(self.type),
            ctypes.byref(self.offset),
            ctypes.byref(self.size),
            self.name,
            ctypes.byref(self.length),
            *infos,
        )
        if status == Status.NO_MORE_NODES:
            return False
        if status != Status.INCOMPLETE:
            raise error(status, "VemoReadTypeTreeNode")
        return True
