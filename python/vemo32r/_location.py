"""Where an installation put the library, relative to this package's directory.

None in the source tree and in wheels: there the library is found through ``VEMO32R_LIBRARY``
or the system's library search. ``cmake --install`` installs this file with the path from
the package to the library it installed, so the installed package finds that library by itself.
"""

from typing import Optional

INSTALLED_LIBRARY: Optional[str] = None
