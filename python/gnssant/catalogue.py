"""The open catalogue: the library's one database of the process."""

from __future__ import annotations

import contextlib
import ctypes
import os
import warnings
from dataclasses import dataclass
from typing import TYPE_CHECKING, Any, Iterator, List, Optional, Union

from . import _library as native
from ._native import buffer, check, check_name, encode, field, integer, quoted
from .antenna import _ATTR_ORIGIN, ATTRIBUTES, INT16_MAX, INT16_MIN, Antenna, _described
from .errors import (ArgumentError, InUseError, NotFoundError, RadomeFallbackWarning, StateError, error_for,
                     status_words)
from .status import (ANT_E_ABSENT, ANT_E_ARGUMENT, ANT_E_IN_USE, ANT_E_NO_ANTENNA, ANT_E_NO_GROUP, ANT_E_READ_ONLY,
                     ANT_E_STATE, ANT_OK)

if TYPE_CHECKING:  # pragma: no cover
    from .satellite import SatelliteAntenna

__all__ = ["open", "Catalogue", "Group", "PhaseSet", "DatabaseInfo"]

PathLike = Union[str, "os.PathLike[str]"]

_live: Optional["Catalogue"] = None

# The database's own sections: no antenna or group may take their names.
_OWN_SECTIONS = {
    "antennagroup": "the list of groups",
    "phasecorrtables": "the list of phase-correction sets",
    "antdatabaseinfo": "the database information",
}


@dataclass(frozen=True)
class Group:
    """An antenna group: its section name, display name and whether it is read-only."""
    name: str
    display_name: str
    read_only: bool


@dataclass(frozen=True)
class PhaseSet:
    """A phase-correction set: its model, its name (the key of the antennas'
    calibration files) and description, and whether it is the active one."""
    model: str
    name: str
    description: str
    active: bool


@dataclass(frozen=True)
class DatabaseInfo:
    """The [AntDatabaseInfo] of a database and where its file is (None: not present or empty)."""
    path: Optional[str]
    version: Optional[str]
    language: Optional[str]
    comment: Optional[str]


def open(folder: Optional[PathLike] = None, custom: bool = True) -> "Catalogue":
    """Opens the antenna catalogue of folder (the folder of its antenna.ini).

    folder None takes the database the library found when it was loaded (see
    GNSSANT_CONFIG_DIR); custom False leaves out the custom database. The library
    serves one database per process: a second open while a catalogue is open
    raises StateError. Use it as a context manager, which closes it::

        with gnssant.open("examples") as catalogue:
            ...
    """
    global _live
    if _live is not None:
        raise StateError("a gnssant catalogue is open already (%s); the library serves one database per "
                         "process: close that one first" % (_live.folder or "the database found at load"))
    lib = native.library()
    path = None if folder is None else os.fspath(folder)
    lib.ant_EnableCustomINI(1 if custom else 0)
    status = lib.ant_Initialize(None if path is None else encode(path, "the folder"))
    if status != ANT_OK:
        where = quoted(os.path.join(path, "antenna.ini")) if path is not None else "found when the library loaded"
        raise error_for(status if status < 0 else ANT_E_STATE, "no antenna database %s" % where)
    _live = Catalogue(lib, path, custom)
    return _live


class Catalogue:
    """An open antenna catalogue (from gnssant.open); closing it uninitialises the library."""

    def __init__(self, lib: ctypes.CDLL, folder: Optional[str], custom: bool) -> None:
        self._library: Optional[ctypes.CDLL] = lib
        self.folder = folder
        self.custom = custom

    def __enter__(self) -> "Catalogue":
        self._lib()
        return self

    def __exit__(self, *exc: Any) -> None:
        self.close()

    def __repr__(self) -> str:
        state = "open" if self._library is not None else "closed"
        return "<gnssant.Catalogue %s, %s>" % (self.folder or "database found at load", state)

    def close(self) -> None:
        """Uninitialises the library; the catalogue and its antennas are then unusable."""
        global _live
        if self._library is None:
            return
        self._library.ant_Uninitialize()
        self._library = None
        if _live is self:
            _live = None

    @property
    def closed(self) -> bool:
        return self._library is None

    def _lib(self) -> ctypes.CDLL:
        if self._library is None:
            raise StateError("the gnssant catalogue is closed")
        return self._library

    # ---- groups ----

    def groups(self) -> List[Group]:
        """The antenna groups, in the database's order."""
        lib = self._lib()
        groups = []
        cursor = ctypes.c_uint16(0)
        name = buffer(40)
        while len(groups) < 0x8000 and lib.ant_GetNextAntennaGroup(ctypes.byref(cursor), name) == ANT_OK:
            display = buffer(40)
            read_only = ctypes.c_int16(0)
            named = lib.ant_GetGroupAttribute(name, 0, display) == ANT_OK
            display_name = field(display.raw) if named else field(name.raw)
            flag = lib.ant_GetGroupAttribute(name, 1, ctypes.byref(read_only)) == ANT_OK and read_only.value != 0
            groups.append(Group(field(name.raw), display_name, flag))
            ctypes.memset(name, 0, ctypes.sizeof(name))
        return groups

    def group(self, name: str) -> Group:
        """The group of this name (case aside); NotFoundError when there is none."""
        for group in self.groups():
            if group.name.lower() == name.lower():
                return group
        raise NotFoundError("group %s not found" % quoted(name), ANT_E_NO_GROUP)

    def _group_must_exist(self, name: str) -> bytes:
        """The group's name for the library; makes the group's database the current one."""
        if not isinstance(name, str):
            raise ArgumentError("a group is named by a text", ANT_E_ARGUMENT)
        self.group(name)
        raw = encode(name, "the group name")
        display = buffer(40)
        status = self._lib().ant_GetGroupAttribute(raw, 0, display)
        if status == ANT_E_NO_GROUP:
            raise error_for(status, "group %s not found" % quoted(name))
        check(status, "cannot read group %s" % quoted(name))
        return raw

    def _section_role(self, name: str) -> str:
        """What a section of this name is besides an antenna's ("" when nothing)."""
        if name.lower() in _OWN_SECTIONS:
            return _OWN_SECTIONS[name.lower()]
        if any(g.name.lower() == name.lower() for g in self.groups()):
            return "a group"
        for phase_set in self.sets():
            if phase_set.model.lower() == name.lower():
                return "the section of the phase-correction model " + phase_set.model
        return ""

    # ---- antennas ----

    def antennas(self, group: Optional[str] = None) -> List[Antenna]:
        """The antennas of a group in entry order, or with group None all by type code.

        An entry whose antenna cannot be read is passed over with a warning.
        """
        lib = self._lib()
        group_raw = None if group is None else self._group_must_exist(group)
        group_name = None if group is None else self.group(group).name
        antennas = []
        cursor = ctypes.c_uint16(0)
        for _ in range(0x10000):
            entry = native.AntNextEntry()
            before = cursor.value
            status = lib.ant_GetNextAntennaEntry(group_raw, ctypes.byref(cursor), ctypes.byref(entry))
            if status == ANT_OK:
                antennas.append(Antenna(self, entry, group_name))
                continue
            # A failed entry has its name filled in and the cursor past it, so
            # the rest can still be listed; by type code the cursor may still
            # stand on the failed antenna's code.
            name = field(entry.name)
            if status < 0 and name and group_raw is None:
                at_cursor = buffer(40)
                if (lib.ant_GetNameByType(ctypes.c_int16(cursor.value).value, at_cursor) == ANT_OK
                        and field(at_cursor.raw) == name):
                    cursor.value = (cursor.value + 1) & 0xFFFF
            if status < 0 and name and cursor.value != before:
                warnings.warn("cannot read the entry for antenna %s: %s (status %d)"
                              % (quoted(name), status_words(status), status), RuntimeWarning, stacklevel=2)
                continue
            break
        return antennas

    def antenna(self, name: Optional[str] = None, *, type: Optional[int] = None, code: Optional[str] = None,
                rinex: Optional[str] = None) -> Antenna:
        """The antenna of a section name, a type code, a CharCode or a RINEX name (one of them).

        rinex is found by the library's one rule, as the gnssant command finds it:
        the 20 columns of a RINEX antenna type ("TRM57971.00     NONE"), the
        model and radome blank-separated, or the model alone, each optionally
        followed by a serial number ("TRM57971.00 NONE 1441027211"); with the
        serial number first, then without, then the same model with radome NONE,
        which gives a RadomeFallbackWarning.

        Raises NotFoundError when no antenna has it.
        """
        lib = self._lib()
        given = [k for k, v in (("name", name), ("type", type), ("code", code), ("rinex", rinex)) if v is not None]
        if len(given) != 1:
            raise ArgumentError("name the antenna by one of name, type, code and rinex", ANT_E_ARGUMENT)
        found = buffer(40)
        if type is not None:
            number = integer(type, "the type code", INT16_MIN, INT16_MAX)
            status = lib.ant_GetNameByType(number, found)
            check(status, "no antenna has the type code %d" % number)
            name = field(found.raw)
        elif code is not None:
            number = lib.ant_GetTypeByCode(encode(code, "the code"))
            check(number, "no antenna has the code %s" % quoted(code))
            check(lib.ant_GetNameByType(number, found), "no antenna has the code %s" % quoted(code))
            name = field(found.raw)
        elif rinex is not None:
            name = self._rinex_antenna(rinex)
        assert name is not None
        raw = encode(name, "the antenna name")
        name_attribute = ATTRIBUTES["Name"]
        display = buffer(name_attribute.width)
        status = lib.ant_GetAntennaAttribute(raw, name_attribute.number, display)
        if status == ANT_E_NO_ANTENNA:
            raise error_for(status, "antenna %s not found" % quoted(name))
        check(status, "cannot read antenna %s" % quoted(name))
        role = self._section_role(name)
        if role:
            raise NotFoundError("%s is %s, not an antenna" % (quoted(name), role), ANT_E_NO_ANTENNA)
        entry = native.AntNextEntry()
        entry.name = raw[:40]
        if lib.ant_GetDescriptor(None, 0, ctypes.byref(entry)) != ANT_OK:
            # Not in the index: what its section says.
            type_code = ctypes.c_int16(0)
            lib.ant_GetAntennaAttribute(raw, ATTRIBUTES["Type"].number, ctypes.byref(type_code))
            entry = native.AntNextEntry(raw[:40], display.value[:40], type_code.value, -1)
            for slot in range(10):
                entry.methods[slot] = -1
        return Antenna(self, entry)

    def _rinex_antenna(self, text: str) -> str:
        """The section name of the antenna of a RINEX text; warns of a fallback to radome NONE."""
        match = native.AntRinexMatch()
        status = self._lib().ant_FindAntennaByRinexText(encode(text, "the RINEX name"), ctypes.byref(match))
        if status == ANT_E_ARGUMENT:
            raise ArgumentError("%s is no RINEX name: give the 20 columns of a RINEX antenna type (a model of "
                                "at most 16 characters and a radome of at most 4), or MODEL [RADOME], either "
                                "followed by a serial number of at most 20 characters" % quoted(text), status)
        rinex_name, serial = field(match.rinexName), field(match.serialNumber)
        with_serial = " (with or without serial number %s)" % quoted(serial) if serial else ""
        if status == ANT_E_NO_ANTENNA:
            raise NotFoundError("no antenna has the RINEX name %s%s" % (quoted(rinex_name), with_serial), status)
        check(status, "cannot look up the RINEX name %s" % quoted(text))
        antenna = field(match.antenna)
        if match.match == native.ANT_MATCH_RADOME_NONE:
            warnings.warn(RadomeFallbackWarning(
                "no antenna has the RINEX name %s%s; using %s (antenna %s), the same model with radome NONE"
                % (quoted(rinex_name), with_serial, quoted(field(match.lookup)), antenna)), stacklevel=3)
        return antenna

    def __getitem__(self, name: str) -> Antenna:
        return self.antenna(name)

    def __iter__(self):
        return iter(self.antennas())

    def __contains__(self, name: object) -> bool:
        if not isinstance(name, str):
            return False
        try:
            self.antenna(name)
        except NotFoundError:
            return False
        return True

    # ---- phase-correction sets ----

    def sets(self) -> List[PhaseSet]:
        """The phase-correction sets, in list order."""
        lib = self._lib()
        sets = []
        info = native.AntPhaseSetInfo()
        status = lib.ant_GetFileAttribute(9, ctypes.byref(info))
        while status == ANT_OK and len(sets) < 100:
            sets.append(PhaseSet(field(info.model), field(info.name), field(info.description), bool(info.active)))
            info = native.AntPhaseSetInfo()
            status = lib.ant_GetFileAttribute(10, ctypes.byref(info))
        return sets

    def _active_set_name(self) -> str:
        for phase_set in self.sets():
            if phase_set.active:
                return phase_set.name
        return "PhaseCorrTable"

    def _refresh_calibrations(self) -> None:
        """Empties the library's cache of calibrations, by selecting the active set again.

        The cache keeps what it loaded until another set is selected; an edit of an
        antenna (its calibration file, RINEX name or methods) would otherwise not
        show in its offsets and variations.
        """
        sets = self.sets()
        active = next((s for s in sets if s.active), None)
        # Selecting by model takes the first set of the model: only then is it the active one.
        if active is not None and next(s for s in sets if s.model == active.model) is active:
            self._lib().ant_SetAntennaModel(encode(active.model, "the model"))

    @property
    def model(self) -> Optional[str]:
        """The model of the active phase-correction set; assign a model to select its set."""
        text = buffer(20)
        status = self._lib().ant_GetAntennaModel(text)
        if status == ANT_E_ABSENT:
            return None
        check(status, "cannot read the active model")
        return field(text.raw)

    @model.setter
    def model(self, model: str) -> None:
        status = self._lib().ant_SetAntennaModel(encode(model, "the model"))
        if status == ANT_E_ABSENT:
            raise error_for(status, "no phase-correction set has the model %s" % quoted(model))
        check(status, "cannot select the model %s" % quoted(model))

    # ---- satellite antennas ----

    def satellite(self, satellite: str, epoch: Any = None, *, atx: Optional[PathLike] = None) -> "SatelliteAntenna":
        """The satellite antenna entry valid for satellite at epoch (see SatelliteAntenna).

        satellite is a code ("G05") or an SVN ("G050"); epoch a datetime (GPS time), a
        modified Julian date in days, or None for now. The entry comes from atx, an ANTEX
        file, or without it from the active set's satellite file (satellite_file).
        NotValidError when the file has entries of the satellite but none valid then,
        NotFoundError when it has none at all.
        """
        from .satellite import SatelliteAntenna
        self._lib()
        return SatelliteAntenna(self, satellite, epoch, None if atx is None else os.fspath(atx))

    @property
    def satellite_file(self) -> Optional[str]:
        """The active set's satellite file as the database names it (None when it names none);
        assign a file name to change it, "" or None to remove it."""
        text = buffer(259)
        status = self._lib().ant_GetSatelliteFile(text)
        if status == ANT_E_ABSENT:
            return None
        check(status, "cannot read the satellite file")
        return field(text.raw)

    @satellite_file.setter
    def satellite_file(self, name: Optional[str]) -> None:
        status = self._lib().ant_SetSatelliteFile(encode(name or "", "the satellite file"))
        if status == ANT_E_ABSENT:
            raise error_for(status, "no phase-correction set is active")
        check(status, "cannot set the satellite file")

    # ---- the database files ----

    def _file_text(self, attribute: int, width: int) -> Optional[str]:
        text = buffer(width)
        status = self._lib().ant_GetFileAttribute(attribute, text)
        value = field(text.raw) if status == ANT_OK else ""
        return value or None

    def info(self) -> DatabaseInfo:
        """The main database: its file and its [AntDatabaseInfo]."""
        return DatabaseInfo(self._file_text(3, 259), self._file_text(0, 10), self._file_text(1, 8),
                            self._file_text(2, 80))

    def custom_info(self) -> Optional[DatabaseInfo]:
        """The custom database, or None when none is in use."""
        in_use = ctypes.c_int16(0)
        self._lib().ant_GetFileAttribute(4, ctypes.byref(in_use))
        if not in_use.value:
            return None
        return DatabaseInfo(self._file_text(8, 259), self._file_text(5, 10), self._file_text(6, 8),
                            self._file_text(7, 80))

    @property
    def read_only(self) -> bool:
        """Whether the main database cannot be written."""
        lib = self._lib()
        return lib.ant_DatabaseReadOnly() != 0

    # ---- editing ----

    @contextlib.contextmanager
    def editing(self) -> Iterator["Catalogue"]:
        """Makes the edits of a with block one operation (ant_BeginEdit, ant_EndEdit)::

            with catalogue.editing():
                catalogue.create_group("Rovers")
                catalogue.antenna("LEIGS15").add_to("Rovers")

        The database is locked for the whole block and saved once at its end, all
        or nothing: an exception in the block, or an edit that fails to write,
        keeps none of its edits (the exception goes on; a failed edit raises
        WriteError at the end). Until the end other programs see the database as
        it was, and this process sees the edits. Blocks do not nest (InUseError).
        """
        lib = self._lib()
        status = lib.ant_BeginEdit()
        if status == ANT_E_IN_USE:
            raise error_for(status, "an editing operation is open already")
        check(status, "cannot start an editing operation (another program may hold the database's lock)")
        try:
            yield self
        except BaseException:
            lib.ant_EndEdit(0)
            raise
        check(lib.ant_EndEdit(1), "the edits could not be saved; none of them is kept")

    def create_group(self, name: str) -> Group:
        """Adds a group (nothing changes when it exists already) and returns it."""
        check_name(name, "group")
        exists = any(g.name.lower() == name.lower() for g in self.groups())
        lib = self._lib()
        raw = encode(name, "the group name")
        if not exists:
            # The library lists any section as a group, an antenna's too, which
            # deleting the group later would take with it.
            role = self._section_role(name)
            number = ctypes.c_int16(0)
            read_as_antenna = (ATTRIBUTES["Type"], _described(_ATTR_ORIGIN))
            if not role and any(lib.ant_GetAntennaAttribute(raw, attribute.number, ctypes.byref(number)) == ANT_OK
                                for attribute in read_as_antenna):
                role = "an antenna"
            if role:
                raise InUseError("%s is already %s" % (quoted(name), role), ANT_E_IN_USE)
        lib.ant_GetGroupAttribute(raw, 0, buffer(40))
        check(lib.ant_CreateAntennaGroup(raw), "cannot create group %s" % quoted(name))
        return self.group(name)

    def delete_group(self, name: str) -> None:
        """Deletes a group (its antennas stay); refused for a read-only group."""
        raw = self._group_must_exist(name)
        status = self._lib().ant_DeleteAntennaGroup(raw)
        if status == ANT_E_READ_ONLY:
            raise error_for(status, "group %s is read-only" % quoted(name))
        check(status, "cannot delete group %s" % quoted(name))

    def create_antenna(self, name: str, group: Optional[str] = None) -> Antenna:
        """Adds an antenna with a new type code, listed in group when one is given."""
        check_name(name, "antenna")
        lib = self._lib()
        if group is not None:
            self._group_must_exist(group)
            # Refused before the antenna is made, so that a refusal changes nothing.
            if self.group(group).read_only:
                raise error_for(ANT_E_READ_ONLY, "group %s is read-only" % quoted(group))
        raw = encode(name, "the antenna name")
        if lib.ant_GetAntennaAttribute(raw, ATTRIBUTES["Name"].number, buffer(ATTRIBUTES["Name"].width)) == ANT_OK:
            role = self._section_role(name)
            raise InUseError("antenna %s exists already" % quoted(name) if not role
                             else "%s is already %s" % (quoted(name), role), ANT_E_IN_USE)
        type_code = lib.ant_CreateAntenna(raw)
        if type_code == ANT_E_IN_USE:
            raise error_for(type_code, "antenna %s exists already" % quoted(name))
        check(type_code, "cannot create antenna %s" % quoted(name))
        antenna = self.antenna(name)
        if group is not None:
            antenna.add_to(group)
        return antenna

    def delete_antenna(self, name: str) -> None:
        """Deletes an antenna; refused while a read-only group lists it."""
        antenna = self.antenna(name)
        status = self._lib().ant_DeleteAntenna(encode(antenna.name, "the antenna name"))
        if status == ANT_E_READ_ONLY:
            raise error_for(status, "antenna %s is listed by a read-only group" % quoted(antenna.name))
        check(status, "cannot delete antenna %s" % quoted(antenna.name))
