"""Widths of text in a font, shaped by HarfBuzz (the engine the application's
text is set with), reached through ctypes so that the build needs no binding.

Widths are in font units; divided by units_per_em they are ems, the same at
every size."""

import ctypes
import ctypes.util


class _Position(ctypes.Structure):
    _fields_ = [("x_advance", ctypes.c_int32), ("y_advance", ctypes.c_int32),
                ("x_offset", ctypes.c_int32), ("y_offset", ctypes.c_int32), ("var", ctypes.c_uint32)]


def _library():
    name = ctypes.util.find_library("harfbuzz") or "libharfbuzz.so.0"
    hb = ctypes.CDLL(name)
    hb.hb_blob_create_from_file.restype = ctypes.c_void_p
    hb.hb_blob_create_from_file.argtypes = [ctypes.c_char_p]
    hb.hb_blob_get_length.restype = ctypes.c_uint
    hb.hb_blob_get_length.argtypes = [ctypes.c_void_p]
    hb.hb_face_create.restype = ctypes.c_void_p
    hb.hb_face_create.argtypes = [ctypes.c_void_p, ctypes.c_uint]
    hb.hb_face_get_upem.restype = ctypes.c_uint
    hb.hb_face_get_upem.argtypes = [ctypes.c_void_p]
    hb.hb_font_create.restype = ctypes.c_void_p
    hb.hb_font_create.argtypes = [ctypes.c_void_p]
    hb.hb_buffer_create.restype = ctypes.c_void_p
    hb.hb_buffer_clear_contents.argtypes = [ctypes.c_void_p]
    hb.hb_buffer_add_utf8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_uint, ctypes.c_int]
    hb.hb_buffer_guess_segment_properties.argtypes = [ctypes.c_void_p]
    hb.hb_shape.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint]
    hb.hb_buffer_get_glyph_positions.restype = ctypes.POINTER(_Position)
    hb.hb_buffer_get_glyph_positions.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint)]
    return hb


class Face:
    def __init__(self, path):
        self._hb = _library()
        blob = self._hb.hb_blob_create_from_file(path.encode())
        if not blob or self._hb.hb_blob_get_length(blob) == 0:
            raise SystemExit(f"cannot read the font {path}")
        face = self._hb.hb_face_create(blob, 0)
        self.units_per_em = self._hb.hb_face_get_upem(face)
        self._font = self._hb.hb_font_create(face)
        self._buffer = self._hb.hb_buffer_create()
        self._cache = {}

    def width(self, text):
        """Advance of text set as one run, in font units."""
        cached = self._cache.get(text)
        if cached is not None:
            return cached
        data = text.encode("utf-8")
        self._hb.hb_buffer_clear_contents(self._buffer)
        self._hb.hb_buffer_add_utf8(self._buffer, data, len(data), 0, len(data))
        self._hb.hb_buffer_guess_segment_properties(self._buffer)
        self._hb.hb_shape(self._font, self._buffer, None, 0)
        count = ctypes.c_uint()
        positions = self._hb.hb_buffer_get_glyph_positions(self._buffer, ctypes.byref(count))
        result = sum(positions[i].x_advance for i in range(count.value))
        self._cache[text] = result
        return result
