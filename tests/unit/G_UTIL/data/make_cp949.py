#!/usr/bin/env python3
"""Regenerates the code page 949 fixtures with Python's own cp949 codec (independent of glibc iconv).

cp949_text.txt  UTF-8 text: Hangul syllables (including ones outside EUC-KR such as 똠 and 꽃),
                Hanja, ASCII, and double-byte characters whose trail byte is an ASCII letter.
cp949_text.bin  the same text encoded with cp949.
"""
import pathlib

here = pathlib.Path(__file__).resolve().parent
text = "블랙잭 딜러 hit/stand \"똠방각하\" 꽃길 쀍 韓國 12,345 칩\n끝 END"
(here / "cp949_text.txt").write_bytes(text.encode("utf-8"))
(here / "cp949_text.bin").write_bytes(text.encode("cp949"))
