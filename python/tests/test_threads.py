"""Eight Python threads at once: ctypes releases the interpreter lock on every call, so the
library is entered concurrently; every answer must be the one a serial run gives."""

from __future__ import annotations

import threading
from pathlib import Path
from typing import Callable

import vemo32r
from conftest import GERMAN, MAKER_ID

THREADS = 8
ROUNDS = 50


def run_at_once(work: Callable[[int], None]) -> None:
    """Run work(thread number) in eight threads started together; re-raise the first failure."""
    start = threading.Barrier(THREADS)
    failures: list[BaseException] = []

    def body(number: int) -> None:
        try:
            start.wait()
            work(number)
        except BaseException as failure:  # noqa: BLE001 - handed to the main thread
            failures.append(failure)

    threads = [threading.Thread(target=body, args=(n,)) for n in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if failures:
        raise failures[0]


def all_walks(path: Path) -> list[list[vemo32r.Node]]:
    with vemo32r.TypeFile(path) as types:
        walks = []
        for nvt in types.nvts:
            with nvt:
                walks.append(nvt.walk())
        return walks


def test_own_files_and_trees_in_every_thread(written: Path) -> None:
    expected = all_walks(written / "FIXTURE.TYP")

    def work(_: int) -> None:
        for _ in range(ROUNDS):
            assert all_walks(written / "FIXTURE.TYP") == expected

    run_at_once(work)


def test_one_catalog_and_one_string_service_shared(written: Path) -> None:
    with vemo32r.Catalog(written) as catalog, \
            vemo32r.StringService([GERMAN], written) as service:
        found = catalog.find(MAKER_ID)
        code = catalog.dependency_code(MAKER_ID)
        strings = {index: service.string(index) for index in (1, 2, 4, 5, 6)}

        def work(number: int) -> None:
            for round_ in range(ROUNDS):
                assert catalog.find(MAKER_ID) == found
                assert catalog.dependency_code(MAKER_ID) == code
                index = (1, 2, 4, 5, 6)[(number + round_) % 5]
                assert service.string(index) == strings[index]

        run_at_once(work)


def test_handles_closed_while_others_use_them(written: Path) -> None:
    for _ in range(5):
        types = vemo32r.TypeFile(written / "FIXTURE.TYP")
        tree = types.nvts[2]
        expected = tree.walk()

        def work(number: int) -> None:
            if number == 0:
                tree.close()
                types.close()
                return
            for _ in range(ROUNDS):
                try:
                    assert tree.walk() == expected
                    with types.nvts[1]:
                        pass
                except vemo32r.HandleError as failure:
                    # Closed under use: refused by the package itself, which never hands a
                    # released handle to the library.
                    assert failure.function is None

        run_at_once(work)
        assert types.closed and tree.closed
