"""Type files and type trees: walks, paths, details, enumeration sets, CPT values, references."""

from __future__ import annotations

from pathlib import Path

from typing import Callable, Iterator

import pytest

import vemo32r
from conftest import MAKER_ID
from vemo32r import BaseType as T


@pytest.fixture
def types(written: Path) -> Iterator[vemo32r.TypeFile]:
    with vemo32r.TypeFile(written / "FIXTURE.TYP") as opened:
        yield opened


def _scalar(node: vemo32r.Node) -> vemo32r.ScalarDetails:
    assert isinstance(node.details, vemo32r.ScalarDetails)
    return node.details


def summary(nodes: list[vemo32r.Node]) -> list[tuple[object, ...]]:
    return [(n.depth, n.path, n.name, n.offset, n.size, n.type) for n in nodes]


def test_walk_gives_every_node_with_path_depth_and_offsets(types: vemo32r.TypeFile) -> None:
    with types.nvts["SNVTpair"] as pair:
        assert pair.number == 2 and pair.size == 9 and not pair.has_references
        expanded = pair.walk()
        collapsed = pair.walk(expand=False)
        assert list(pair) == expanded
    assert summary(expanded) == [
        (0, "", "SNVTpair", 0, 9, T.STRUCT),
        (1, "level", "level", 0, 1, T.UNSIGNED_CHAR),
        (1, "samples", "samples", 1, 6, T.ARRAY),
        (2, "samples[0]", "samples[0]", 1, 2, T.SIGNED_LONG),
        (2, "samples[1]", "samples[1]", 3, 2, T.SIGNED_LONG),
        (2, "samples[2]", "samples[2]", 5, 2, T.SIGNED_LONG),
        (1, "flags", "flags", 7, 1, T.BITFIELD),
        (1, "mode", "mode", 8, 1, T.ENUM),
    ]
    assert summary(collapsed) == [row for row in summary(expanded)
                                  if row[1] not in ("samples[0]", "samples[1]")]
    details = {n.path: n.details for n in expanded}
    assert details[""] == vemo32r.StructDetails(4)
    assert details["level"] == vemo32r.ScalarDetails(0, 200, (1, 0, 0), None)
    assert details["samples"] == vemo32r.ArrayDetails(3)
    assert details["samples[1]"] == vemo32r.ScalarDetails(-5, 5, (1, 0, 0), None)
    assert details["flags"] == vemo32r.BitfieldDetails(3, 0, False, 0, 7, (1, 0, 0))
    assert details["mode"] == vemo32r.EnumDetails(0, 1, -1, 6)


def test_details_of_every_other_kind(types: vemo32r.TypeFile) -> None:
    with types.nvts[1] as temp:
        (root,) = temp.walk()
    assert root.details == vemo32r.ScalarDetails(-27400, 32766, (1, 2, 0), 0x7FFF)
    assert root.info == ((1, 0x10), (0, 0), (0, 0))
    with types.nvts[4] as either:
        assert [(n.path, n.offset, n.details) for n in either.walk()[1:]] == [
            ("f", 0, vemo32r.FloatDetails(-1.5, 1.5)),
            ("b", 0, vemo32r.ScalarDetails(0, 100, (1, 0, 0), None)),
        ]
    # A double float comes as eight bytes until the caller declares it understands it.
    with types.nvts[5] as hidden:
        assert [n.type for n in hidden.walk(expand=False)] == [T.STRUCT, T.ARRAY, T.UNSIGNED_SHORT]
    types.declare_extended_types()
    assert T.DOUBLE_FLOAT in types.supported_nvt_types()
    with types.nvts[5] as energy:
        assert energy.root.details == vemo32r.FloatDetails(0.0, 1e9)


def test_find_by_path(types: vemo32r.TypeFile) -> None:
    with types.nvts[2] as pair:
        node = pair.find("samples[1]")
        assert (node.path, node.depth, node.offset) == ("samples[1]", 2, 3)
        assert node.name == "samples[1]"
        assert pair.find("").name == pair.name == "SNVTpair"
        for path, cls in [("nothing", vemo32r.NotFoundError), ("samples[3]",
                                                                vemo32r.ParameterError)]:
            with pytest.raises(cls):
                pair.find(path)
        assert len(pair.walk()) == 8  # a failed search leaves the tree walkable


def test_cpt_values_and_names(types: vemo32r.TypeFile) -> None:
    with types.cpts[1] as send_time, types.cpts["SCPTsend_time"] as by_name:
        assert send_time.name == by_name.name == "SCPTsend_time"
        assert send_time.cp_flag and send_time.value_size == 2
        assert send_time.values == (b"\x00\x00", b"\x17\x70", b"\x00\x64", None)
        assert by_name.values == send_time.values and by_name.number == 1
    lookups: list[Callable[[], object]] = [
        lambda: types.nvts["SNVTnothing"], lambda: types.cpts[2], lambda: types.nvts["UNVTtemp"],
        lambda: types.nvts["nothing"]]
    for lookup in lookups:
        with pytest.raises(vemo32r.NotFoundError):
            lookup()


def test_enumeration_sets_are_mappings(types: vemo32r.TypeFile) -> None:
    sets = types.enum_sets
    assert list(sets) == [1] and len(sets) == 1
    mode = sets[1]
    assert dict(mode) == {0: "OFF", 1: "ON", 2: "AUTO", 255: "NUL"}
    assert (mode.tag, mode.file_name) == ("mode_t", "mode_t.htm")
    assert mode.members[-1] == vemo32r.EnumMember(255, vemo32r.Text("NUL"), (3, 7))
    assert mode.value_of("AUTO") == 2
    assert sets.by_tag("mode_t") == mode == sets.by_file_name("MODE_T.HTM")
    with pytest.raises(vemo32r.NotFoundError):
        sets.by_tag("none_t")


def test_type_file_info(types: vemo32r.TypeFile) -> None:
    info = types.info
    assert info.info_words1 == (1, 2, 3, 4, 5, 6, 7)
    assert (info.nvt_count, info.cpt_count, info.enum_set_count) == (5, 1, 1)
    assert types.find_empty_nvt() == 3


def test_references_resolved_through_the_catalog(written: Path) -> None:
    with vemo32r.Catalog(written) as catalog, catalog.open(MAKER_ID) as maker:
        with maker.nvts[1] as zone:
            assert zone.has_references
            assert zone.find("temperature").details == vemo32r.ReferenceDetails(0, 1)
            assert zone.resolve(catalog, MAKER_ID) == 3
            assert not zone.has_references
            node = zone.find("temperature")
            assert (node.type, node.offset, node.name) == (T.SIGNED_LONG, 1, "temperature")


def test_a_reference_to_a_missing_file_is_not_found(resources: Path) -> None:
    (resources / "FIXTURE.TYP").unlink()
    with vemo32r.Catalog(resources, read_only=False) as catalog:
        catalog.refresh()
        with catalog.open(MAKER_ID) as maker, maker.nvts[1] as zone:
            with pytest.raises(vemo32r.NotFoundError):
                zone.resolve(catalog, MAKER_ID)
            assert zone.has_references


def test_graft_consumes_the_subtree(written: Path) -> None:
    with vemo32r.TypeFile(written / "maker" / "MAKER.TYP") as maker, \
            vemo32r.TypeFile(written / "FIXTURE.TYP") as standard:
        with maker.nvts[1] as zone:
            temp = standard.nvts[1]
            with pytest.raises(vemo32r.SequenceError):
                zone.graft("id", temp)  # not a reference: the subtree stays the caller's
            assert not temp.closed
            zone.graft("temperature", temp)
            assert temp.closed
            assert _scalar(zone.find("temperature")).invalid_value == 0x7FFF


def test_value_overrides(types: vemo32r.TypeFile) -> None:
    with types.nvts[1] as temp:
        temp.apply_override(minimum=b"\xff\x38", maximum=b"\x00\xc8", invalid=b"\x00\x00")
        assert temp.root.details == vemo32r.ScalarDetails(-200, 200, (1, 2, 0), 0)
        with pytest.raises(vemo32r.ParameterError):
            temp.apply_override(minimum=b"\x00")  # shorter than the value


def test_trees_built_node_by_node() -> None:
    builder = (vemo32r.TreeBuilder().struct("record", 3)
               .scalar("a", T.UNSIGNED_CHAR, 0, 9, invalid=0xFF)
               .array("b", 3).scalar("", T.SIGNED_LONG, -1, 1)
               .reference("c", 0, 1, 2))
    assert builder.complete
    with builder.tree as tree:
        assert tree.has_references and tree.size == 9
        assert [(n.path, n.offset, n.size) for n in tree.walk()] == [
            ("", 0, 9), ("a", 0, 1), ("b", 1, 6), ("b[0]", 1, 2), ("b[1]", 3, 2), ("b[2]", 5, 2),
            ("c", 7, 2)]
        assert _scalar(tree.find("a")).invalid_value == 0xFF
        subtree = vemo32r.TreeBuilder().float("f", -1.0, 1.0).tree
        tree.graft("c", subtree)
        assert tree.find("c").details == vemo32r.FloatDetails(-1.0, 1.0)
    builds: list[tuple[Callable[[], object], type[vemo32r.VemoError]]] = [
        (lambda: vemo32r.TreeBuilder().array("root", 2), vemo32r.ParameterError),
        (lambda: vemo32r.TreeBuilder().struct("s", 1).bitfield("x", 4, 5, False, 0, 1),
         vemo32r.ParameterError),
        (lambda: vemo32r.TreeBuilder().struct("s", 2).tree, vemo32r.SequenceError),
        (lambda: vemo32r.TreeBuilder().float("f", 0, 1).float("g", 0, 1),
         vemo32r.SequenceError),
    ]
    for build, cls in builds:
        with pytest.raises(cls):
            build()


def test_short_names_as_the_command_line_takes_them(types: vemo32r.TypeFile) -> None:
    # "temp" has four letters, which the library refuses as a full name; "pair" is found after
    # the prefix of the standard set.
    for short, full, number in [("temp", "SNVTtemp", 1), ("pair", "SNVTpair", 2),
                                ("SNVTpair", "SNVTpair", 2)]:
        with types.nvts[short] as nvt:
            assert (nvt.name, nvt.number) == (full, number)
    with types.cpts["send_time"] as cpt:
        assert cpt.name == "SCPTsend_time" and cpt.values[1] == b"\x17\x70"
    with pytest.raises(vemo32r.NotFoundError):
        types.cpts["temp"]  # a CPT name is looked up among the CPTs only
