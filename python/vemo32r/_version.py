"""The release of this package; the build checks that it is the project's version."""

__version__ = "2.32.0"
