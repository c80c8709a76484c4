#!/usr/bin/env python3
"""Prints the first sheet of an .xlsx workbook as JSON, for tests that read exports back.

{"sheet": name, "cells": {"A1": {"value", "isNumber", "bold", "numFmt"}}, "columnWidths": {"1": w}}
A cell is listed when the sheet names it, a formatted blank with the value "". numFmt is the format code ("0.00", "@"), empty for General.
Exit status 2 and a message on stderr when the file is not a readable workbook.
"""
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG_REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"

# The format codes a workbook may name by number alone.
BUILTIN_FORMATS = {
    0: "", 1: "0", 2: "0.00", 3: "#,##0", 4: "#,##0.00", 9: "0%", 10: "0.00%",
    11: "0.00E+00", 12: "# ?/?", 13: "# ??/??", 14: "mm-dd-yy", 15: "d-mmm-yy",
    16: "d-mmm", 17: "mmm-yy", 18: "h:mm AM/PM", 19: "h:mm:ss AM/PM", 20: "h:mm",
    21: "h:mm:ss", 22: "m/d/yy h:mm", 49: "@",
}


def text_of(element):
    """All text of a string item (<si> or <is>), rich runs joined."""
    return "".join(t.text or "" for t in element.iter(MAIN + "t"))


def first_sheet(book):
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    sheet = workbook.find(f"{MAIN}sheets/{MAIN}sheet")
    rel_id = sheet.get(REL + "id")
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    for rel in rels.iter(PKG_REL + "Relationship"):
        if rel.get("Id") == rel_id:
            target = rel.get("Target")
            path = target.lstrip("/") if target.startswith("/") else posixpath.join("xl", target)
            return sheet.get("name"), posixpath.normpath(path)
    raise ValueError("first sheet not found")


def styles(book):
    """Per cell style index: (format code, bold)."""
    if "xl/styles.xml" not in book.namelist():
        return []
    root = ET.fromstring(book.read("xl/styles.xml"))
    codes = dict(BUILTIN_FORMATS)
    for fmt in root.iter(MAIN + "numFmt"):
        codes[int(fmt.get("numFmtId"))] = fmt.get("formatCode")
    fonts = []
    for font in root.find(MAIN + "fonts"):
        b = font.find(MAIN + "b")
        fonts.append(b is not None and b.get("val", "1") not in ("0", "false"))
    out = []
    xfs = root.find(MAIN + "cellXfs")
    for xf in (xfs if xfs is not None else []):
        code = codes.get(int(xf.get("numFmtId", "0")), "?")
        out.append((code, fonts[int(xf.get("fontId", "0"))]))
    return out


def main(path):
    with zipfile.ZipFile(path) as book:
        name, sheet_path = first_sheet(book)
        shared = []
        if "xl/sharedStrings.xml" in book.namelist():
            shared = [text_of(si) for si in ET.fromstring(book.read("xl/sharedStrings.xml")).iter(MAIN + "si")]
        xfs = styles(book)
        sheet = ET.fromstring(book.read(sheet_path))

    cells = {}
    for c in sheet.iter(MAIN + "c"):
        kind = c.get("t", "n")
        v = c.find(MAIN + "v")
        if kind == "inlineStr":
            value = text_of(c.find(MAIN + "is"))
        elif v is None:
            value = ""  # a blank cell that carries a format
        elif kind == "s":
            value = shared[int(v.text)]
        else:
            value = v.text or ""
        code, bold = xfs[int(c.get("s", "0"))] if xfs else ("", False)
        cells[c.get("r")] = {"value": value, "isNumber": kind == "n" and v is not None, "bold": bold, "numFmt": code}

    widths = {}
    for col in sheet.iter(MAIN + "col"):
        if col.get("width") is not None:
            for n in range(int(col.get("min")), int(col.get("max")) + 1):
                widths[str(n)] = float(col.get("width"))

    json.dump({"sheet": name, "cells": cells, "columnWidths": widths}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except Exception as e:  # anything unreadable is reported, not a stack trace to parse
        print(f"{sys.argv[1] if len(sys.argv) > 1 else '?'}: {type(e).__name__}: {e}", file=sys.stderr)
        sys.exit(2)
