"""Finding and loading the shared library, and the prototypes of its functions.

The records and prototypes here follow include/gnssant.h field by field; the
tests compare them with the header and with the record layout a C compiler
gives.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
from typing import List, Optional

from .errors import LibraryNotFoundError

__all__ = ["AntNextEntry", "AntMethod", "AntPhaseTable", "AntPhaseSetInfo", "AntAttributeInfo", "AntFrequencyTable",
           "AntRinexMatch", "AntSatelliteInfo", "library",
           "library_path", "candidates"]


class AntNextEntry(ctypes.Structure):
    """One group entry: the antenna, its type code, default method and method slots."""
    _fields_ = [
        ("name", ctypes.c_char * 41),
        ("displayName", ctypes.c_char * 41),
        ("type", ctypes.c_int32),
        ("defaultMethod", ctypes.c_int32),
        ("methods", ctypes.c_int32 * 10),
    ]


class AntMethod(ctypes.Structure):
    """One measurement method, lengths in metres."""
    _fields_ = [
        ("radius", ctypes.c_double),
        ("verticalOffset", ctypes.c_double),
        ("slantOffset", ctypes.c_double),
        ("description", ctypes.c_char * 81),
    ]


class AntPhaseTable(ctypes.Structure):
    """One antenna's calibration; the grids belong to the library's cache."""
    _fields_ = [
        ("hasL2", ctypes.c_int32),
        ("l1NominalOffset", ctypes.c_float * 3),
        ("l2NominalOffset", ctypes.c_float * 3),
        ("l1Grid", ctypes.POINTER(ctypes.c_float)),
        ("l2Grid", ctypes.POINTER(ctypes.c_float)),
        ("elevationMin", ctypes.c_int16),
        ("elevationMax", ctypes.c_int16),
        ("elevationStep", ctypes.c_int16),
        ("azimuthStep", ctypes.c_int16),
    ]


class AntPhaseSetInfo(ctypes.Structure):
    """One phase-correction set of the database."""
    _fields_ = [
        ("active", ctypes.c_uint16),
        ("model", ctypes.c_char * 41),
        ("name", ctypes.c_char * 41),
        ("description", ctypes.c_char * 81),
    ]


class AntFrequencyTable(ctypes.Structure):
    """One frequency of an antenna's calibration; the grid belongs to the library's cache."""
    _fields_ = [
        ("code", ctypes.c_char * 4),
        ("offset", ctypes.c_float * 3),
        ("grid", ctypes.POINTER(ctypes.c_float)),
        ("elevationMin", ctypes.c_int16),
        ("elevationMax", ctypes.c_int16),
        ("elevationStep", ctypes.c_int16),
        ("azimuthStep", ctypes.c_int16),
    ]


class AntSatelliteInfo(ctypes.Structure):
    """The satellite antenna entry valid at an epoch (ant_GetSatelliteAntenna)."""
    _fields_ = [
        ("validFrom", ctypes.c_double),
        ("validUntil", ctypes.c_double),
        ("nadirMin", ctypes.c_double),
        ("nadirMax", ctypes.c_double),
        ("nadirStep", ctypes.c_double),
        ("azimuthStep", ctypes.c_double),
        ("frequencyCount", ctypes.c_int32),
        ("entry", ctypes.c_int32),
        ("type", ctypes.c_char * 21),
        ("code", ctypes.c_char * 4),
        ("svn", ctypes.c_char * 11),
        ("cospar", ctypes.c_char * 11),
        ("frequencies", ctypes.c_char * 104),
        ("validFromText", ctypes.c_char * 28),
        ("validUntilText", ctypes.c_char * 28),
        ("reserved", ctypes.c_char * 9),
    ]


class AntAttributeInfo(ctypes.Structure):
    """How the library reads and writes one antenna attribute."""
    _fields_ = [
        ("key", ctypes.c_char * 21),
        ("kind", ctypes.c_int32),
        ("width", ctypes.c_int32),
        ("writeStatus", ctypes.c_int32),
        ("defaultsToName", ctypes.c_int32),
    ]


# How ant_FindAntennaByRinexText found an antenna (the header's ANT_MATCH_).
ANT_MATCH_SERIAL, ANT_MATCH_NAME, ANT_MATCH_RADOME_NONE = 1, 2, 3


class AntRinexMatch(ctypes.Structure):
    """The antenna a RINEX text leads to, and how it was found."""
    _fields_ = [
        ("antenna", ctypes.c_char * 41),
        ("rinexName", ctypes.c_char * 21),
        ("serialNumber", ctypes.c_char * 21),
        ("lookup", ctypes.c_char * 41),
        ("match", ctypes.c_int32),
    ]


_int = ctypes.c_int
_str = ctypes.c_char_p
_ptr = ctypes.c_void_p
_u16p = ctypes.POINTER(ctypes.c_uint16)
_i16 = ctypes.c_int16
_i16p = ctypes.POINTER(ctypes.c_int16)
_i8 = ctypes.c_int8
_i32 = ctypes.c_int32
_i32p = ctypes.POINTER(ctypes.c_int32)
_u32 = ctypes.c_uint32
_dbl = ctypes.c_double
_dblp = ctypes.POINTER(ctypes.c_double)
_entryp = ctypes.POINTER(AntNextEntry)
_methodp = ctypes.POINTER(AntMethod)
_tablep = ctypes.POINTER(AntPhaseTable)

# name: (return type, argument types), in the order of the header.
PROTOTYPES = {
    "ant_Initialize": (_int, [_str]),
    "ant_Uninitialize": (None, []),
    "ant_IsInitialized": (_int, []),
    "ant_EnableCustomINI": (None, [_int]),
    "ant_IsCustomINIEnabled": (_int, []),
    "ant_GetNextAntennaGroup": (_int, [_u16p, ctypes.c_char_p]),
    "ant_GetNextAntennaEntry": (_int, [_str, _u16p, _entryp]),
    "ant_GetAntennaAttribute": (_int, [_str, _u32, _ptr]),
    "ant_GetGroupAttribute": (_int, [_str, _u32, _ptr]),
    "ant_SetAntennaAttribute": (_int, [_str, _u32, _ptr]),
    "ant_GetNameByType": (_int, [_i16, ctypes.c_char_p]),
    "ant_GetTypeByCode": (_int, [_str]),
    "ant_MapTypeAlias": (_int, [_i16p, _i16p, _i16]),
    "ant_GetDescriptor": (_int, [_str, _i32, _entryp]),
    "ant_GetAntennaByRinexName": (_int, [_str, ctypes.c_char_p]),
    "ant_GetCodeByRinexName": (_int, [_str, ctypes.c_char_p]),
    "ant_CreateAntennaGroup": (_int, [_str]),
    "ant_DeleteAntennaGroup": (_int, [_str]),
    "ant_CreateAntenna": (_int, [_str]),
    "ant_DeleteAntenna": (_int, [_str]),
    "ant_UpdateGroupEntry": (_int, [_str, _entryp]),
    "ant_RemoveAntennaFromGroup": (_int, [_str, _str]),
    "ant_CreateMethod": (_int, [_str, _methodp]),
    "ant_SetAntennaMethod": (_int, [_str, _i16, _methodp]),
    "ant_DeleteMethod": (_int, [_str, _i16]),
    "ant_CheckMethod": (_int, [_str, _i16]),
    "ant_GetFileAttribute": (_int, [_u32, _ptr]),
    "ant_DatabaseReadOnly": (_int, []),
    "ant_GetAntennaMethod": (_int, [_str, _i16, _methodp]),
    "ant_CorrectAntHeightByName": (_int, [_dbl, _dblp, _str, _i16]),
    "ant_CorrectAntHeightByType": (_int, [_dbl, _dblp, _i16, _i16]),
    "ant_CorrectAntHeightByCode": (_int, [_dbl, _dblp, _str, _i16]),
    "ant_Correct": (_int, [_dbl, _dblp, _methodp]),
    "ant_Uncorrect": (_int, [_dbl, _dblp, _methodp]),
    "ant_ReadPhaseTable": (_int, [_str, _tablep]),
    "ant_CheckAntennaPhaseTable": (_int, [_str]),
    "ant_CheckAntennaPhaseTableByType": (_int, [_i16]),
    "ant_SetAntennaModel": (_int, [_str]),
    "ant_GetAntennaModel": (_int, [ctypes.c_char_p]),
    "ant_VerifyAntennaPhaseModelByName": (_int, [_str]),
    "ant_VerifyAntennaPhaseModelByType": (_int, [_i16]),
    "ant_VerifyAntennaPhaseModelByCode": (_int, [_str]),
    "ant_VerifyAntennaPhaseModelByRINEXName": (_int, [_str]),
    "ant_GetPhaseNominalNEUOffsetByName": (_int, [_dblp, _str, _i8]),
    "ant_GetPhaseNominalNEUOffsetByType": (_int, [_dblp, _i16, _i8]),
    "ant_GetPhaseNominalNEUOffsetByCode": (_int, [_dblp, _str, _i8]),
    "ant_GetPhaseCorrectionByName": (_int, [_dblp, _dbl, _dbl, _str, _i8]),
    "ant_GetPhaseCorrectionByType": (_int, [_dblp, _dbl, _dbl, _i16, _i8]),
    "ant_GetPhaseCorrectionByCode": (_int, [_dblp, _dbl, _dbl, _str, _i8]),
    # Extensions.
    "ant_GetVersion": (ctypes.c_char_p, []),
    "ant_StatusText": (ctypes.c_char_p, [_int]),
    "ant_GetAttributeInfo": (_int, [_u32, ctypes.POINTER(AntAttributeInfo)]),
    "ant_GetCalibratedFrequencies": (_int, [_str, ctypes.c_char_p, _i32p]),
    "ant_ReadFrequencyTable": (_int, [_str, _str, ctypes.POINTER(AntFrequencyTable)]),
    "ant_GetCarrierFrequency": (_int, [_str, _dblp]),
    "ant_GetFrequencyOffsetByName": (_int, [_dblp, _str, _str]),
    "ant_GetFrequencyOffsetByType": (_int, [_dblp, _i16, _str]),
    "ant_GetFrequencyOffsetByCode": (_int, [_dblp, _str, _str]),
    "ant_GetFrequencyVariationByName": (_int, [_dblp, _dbl, _dbl, _str, _str]),
    "ant_GetFrequencyVariationByType": (_int, [_dblp, _dbl, _dbl, _i16, _str]),
    "ant_GetFrequencyVariationByCode": (_int, [_dblp, _dbl, _dbl, _str, _str]),
    "ant_GetLineOfSightCorrectionByName": (_int, [_dblp, _dbl, _dbl, _str, _str]),
    "ant_GetLineOfSightCorrectionByType": (_int, [_dblp, _dbl, _dbl, _i16, _str]),
    "ant_GetLineOfSightCorrectionByCode": (_int, [_dblp, _dbl, _dbl, _str, _str]),
    "ant_GetFrequencyVariationsByName": (_int, [_dblp, _dblp, _dblp, _i32, _str, _str]),
    "ant_GetFrequencyVariationsByType": (_int, [_dblp, _dblp, _dblp, _i32, _i16, _str]),
    "ant_GetFrequencyVariationsByCode": (_int, [_dblp, _dblp, _dblp, _i32, _str, _str]),
    "ant_GetLineOfSightCorrectionsByName": (_int, [_dblp, _dblp, _dblp, _i32, _str, _str]),
    "ant_GetLineOfSightCorrectionsByType": (_int, [_dblp, _dblp, _dblp, _i32, _i16, _str]),
    "ant_GetLineOfSightCorrectionsByCode": (_int, [_dblp, _dblp, _dblp, _i32, _str, _str]),
    "ant_BeginEdit": (_int, []),
    "ant_EndEdit": (_int, [_int]),
    "ant_FindAntennaByRinexText": (_int, [_str, ctypes.POINTER(AntRinexMatch)]),
    "ant_GetSatelliteAntenna": (_int, [_str, _str, _dbl, ctypes.POINTER(AntSatelliteInfo)]),
    "ant_GetSatelliteEntry": (_int, [_str, _str, _i32, ctypes.POINTER(AntSatelliteInfo)]),
    "ant_GetSatelliteOffset": (_int, [_dblp, _str, _str, _dbl, _str]),
    "ant_GetSatelliteVariation": (_int, [_dblp, _str, _str, _dbl, _str, _dbl, _dbl]),
    "ant_GetSatelliteVariations": (_int, [_dblp, _dblp, _dblp, _i32, _str, _str, _dbl, _str]),
    "ant_GetSatelliteFile": (_int, [ctypes.c_char_p]),
    "ant_SetSatelliteFile": (_int, [_str]),
}

#: The room ant_GetCalibratedFrequencies takes: text 103 and its terminator.
ANT_FREQUENCY_LIST_SIZE = 104

_PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))


def _file_names() -> List[str]:
    """The file names the library has on this system, the versioned one first."""
    if os.name == "nt":
        return ["gnssant.dll", "libgnssant.dll"]
    if sys.platform == "darwin":
        return ["libgnssant.1.dylib", "libgnssant.dylib"]
    return ["libgnssant.so.1", "libgnssant.so"]


def candidates() -> List[str]:
    """The places searched for the library, in order (GNSSANT_LIBRARY aside).

    The package's own folder, the library folder of the installation the package
    belongs to, the build tree of the source checkout it was run from, and last the
    names the system's loader searches for.
    """
    places = [os.path.join(_PACKAGE_FOLDER, name) for name in _file_names()]
    try:
        from . import _installed   # written by cmake --install
        places.append(os.path.normpath(os.path.join(_PACKAGE_FOLDER, _installed.LIBRARY_FOLDER,
                                                    _installed.LIBRARY_NAME)))
    except ImportError:
        pass
    checkout = os.path.dirname(os.path.dirname(_PACKAGE_FOLDER))
    if os.path.isfile(os.path.join(checkout, "include", "gnssant.h")):
        build = os.path.join(checkout, "build", "default")
        places += [os.path.join(build, name) for name in _file_names()]
        places += [os.path.join(build, "Release", name) for name in _file_names() if os.name == "nt"]
    found = ctypes.util.find_library("gnssant")
    places += [found] if found else []
    places += _file_names()   # bare names: the loader's own search
    return places


def _load(path: str) -> ctypes.CDLL:
    if os.name != "nt":
        return ctypes.CDLL(path)
    # The DLLs it depends on are found beside it.
    folder = os.path.dirname(os.path.abspath(path)) if os.sep in path or "/" in path else ""
    if folder and hasattr(os, "add_dll_directory"):
        os.add_dll_directory(folder)
    # The Windows DLL uses __stdcall on 32-bit systems, the convention WinDLL calls.
    return ctypes.WinDLL(path)


def _declare(lib: ctypes.CDLL) -> ctypes.CDLL:
    for name, (restype, argtypes) in PROTOTYPES.items():
        function = getattr(lib, name)
        function.restype = restype
        function.argtypes = argtypes
    return lib


_lib: Optional[ctypes.CDLL] = None
_lib_path: Optional[str] = None


def library() -> ctypes.CDLL:
    """The loaded library, loaded on first use.

    GNSSANT_LIBRARY names the file to load; without it the places of candidates()
    are tried in order. Raises LibraryNotFoundError naming every place tried.
    """
    global _lib, _lib_path
    if _lib is not None:
        return _lib
    named = os.environ.get("GNSSANT_LIBRARY")
    if named:
        try:
            lib = _load(named)
        except OSError as error:
            raise LibraryNotFoundError("cannot load the gnssant library named by GNSSANT_LIBRARY, %s: %s"
                                       % (named, error), [named]) from None
        _lib, _lib_path = _declare(lib), named
        return _lib
    tried = []
    for place in candidates():
        is_path = os.sep in place or (os.altsep is not None and os.altsep in place)
        if is_path and not os.path.isfile(place):
            tried.append(place)
            continue
        try:
            lib = _load(place)
        except OSError as error:
            tried.append("%s (%s)" % (place, error) if is_path else place)
            continue
        _lib, _lib_path = _declare(lib), place
        return _lib
    raise LibraryNotFoundError(
        "cannot find the gnssant library; set GNSSANT_LIBRARY to its file. Tried: " + "; ".join(tried), tried)


def library_path() -> str:
    """The file or name the library was loaded from (loading it if need be)."""
    library()
    return _lib_path or ""
