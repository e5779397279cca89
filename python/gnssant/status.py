"""The statuses of the library, by the names include/gnssant.h gives them.

Every function of the library returns one of them (or, for a few, a number
that is not negative), and every gnssant.Error carries it in its status::

    except gnssant.NotFoundError as error:
        if error.status == gnssant.ANT_E_NO_GROUP:
            ...

What a status means, in words, comes from the library (gnssant.status_words).
"""

from __future__ import annotations

from typing import Dict

ANT_OK = 0                #: success
ANT_END = 1               #: an enumeration ended
ANT_E_STATE = -1          #: not initialised, database missing, or a catalogue open already
ANT_E_ARGUMENT = -2       #: an argument out of range: attribute, frequency, number, name
ANT_E_ABSENT = -3         #: the value is not present ("none", blank, missing)
ANT_E_NO_GROUP = -4       #: the group has no section
ANT_E_NO_ANTENNA = -5     #: antenna section, type, code or RINEX name unknown
ANT_E_METHOD = -6         #: the measurement method is undefined or malformed
ANT_E_HEIGHT = -7         #: the measured height cannot be reduced
ANT_E_CALIBRATION = -8    #: the calibration cannot be opened, read or cached
ANT_E_WRITE = -9          #: the database file could not be written
ANT_E_READ_ONLY = -10     #: refused: a read-only group, entry or attribute
ANT_E_IN_USE = -11        #: the code or RINEX name is in use, or the antenna exists
ANT_E_NOT_VALID = -12     #: no entry of the satellite is valid at the epoch

#: The name of each status above, by its number.
STATUS_NAMES: Dict[int, str] = {value: name for name, value in list(globals().items()) if name.startswith("ANT_")}

__all__ = list(STATUS_NAMES.values()) + ["STATUS_NAMES"]
