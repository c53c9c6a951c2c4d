#!/usr/bin/env python3
"""The Song face compiled into the Linux program: Noto Serif CJK SC cut down to the
characters the program shows, renamed "Tarnovel Song" as its licence (SIL Open Font
License 1.1) asks of a modified copy, with the vertical metrics of its ideographic em box
(880 up, 120 down, no gap): a 16 px line at 12 pt, as the layout was made for. Its Latin
letters and digits take their half-width forms (the face's own 'hwid' feature, made the
default), half an em each as in SimSun, so that the captions fit their labels.
    make_face.py SOURCE.ttc FONT_NUMBER CHARS.txt OUT.ttf
"""
import sys

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

FAMILY = "Tarnovel Song"


def half_width_latin(font):
    """Printable ASCII mapped to the glyphs the 'hwid' feature substitutes."""
    gsub = font["GSUB"].table
    substitutes = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "hwid":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for table in lookup.SubTable:
                if lookup.LookupType == 7:
                    table = table.ExtSubTable
                substitutes.update(getattr(table, "mapping", {}))
    for cmap in font["cmap"].tables:
        if cmap.isUnicode():
            for code, glyph in list(cmap.cmap.items()):
                if 0x20 <= code < 0x7F and glyph in substitutes:
                    cmap.cmap[code] = substitutes[glyph]


def to_truetype(font):
    """The cubic outlines as quadratic ones (glyf): cheaper for FreeType to load and draw."""
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyphs)
        glyphs[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    maxp.numGlyphs = len(order)
    for field in ("maxZones",):
        setattr(maxp, field, 1)
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements",
                  "maxComponentDepth", "maxPoints", "maxContours", "maxCompositePoints",
                  "maxCompositeContours"):
        setattr(maxp, field, 0)
    font["maxp"] = maxp
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\000\001\000\000"


def main():
    source, number, chars_path, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    with open(chars_path, encoding="utf-8") as f:
        chars = f.read()
    font = TTFont(source, fontNumber=number, lazy=False)
    half_width_latin(font)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=chars)
    subsetter.subset(font)

    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 18, 21, 22):
            names.removeNames(nameID=record.nameID)
    for platform, encoding, language in ((3, 1, 0x409), (1, 0, 0)):
        names.setName(FAMILY, 1, platform, encoding, language)
        names.setName("Regular", 2, platform, encoding, language)
        names.setName(FAMILY + " Regular; subset of Noto Serif CJK SC", 3, platform, encoding, language)
        names.setName(FAMILY, 4, platform, encoding, language)
        names.setName("TarnovelSong-Regular", 6, platform, encoding, language)

    to_truetype(font)
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = 880, -120, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = 880, -120, 0
    os2.usWinAscent, os2.usWinDescent = 880, 120
    os2.version = max(os2.version, 4)  # where USE_TYPO_METRICS is defined
    os2.fsSelection |= 1 << 7  # USE_TYPO_METRICS
    font.save(out)


main()
