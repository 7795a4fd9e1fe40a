#!/usr/bin/env python3
"""Prints the cells of an XLSX workbook's first sheet, one per line, tab-separated:
reference, kind (n number, s text), value, a number's format, b when bold."""
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
BUILTIN = {0: "General", 14: "mm-dd-yy"}


def styles(book):
    root = ET.fromstring(book.read("xl/styles.xml"))
    codes = {int(f.get("numFmtId")): f.get("formatCode") for f in root.iterfind(".//m:numFmt", NS)}
    fonts = [f.find("m:b", NS) is not None for f in root.iterfind("m:fonts/m:font", NS)]
    result = []
    for xf in root.iterfind("m:cellXfs/m:xf", NS):
        fmt = int(xf.get("numFmtId", "0"))
        result.append((codes.get(fmt, BUILTIN.get(fmt, str(fmt))), fonts[int(xf.get("fontId", "0"))]))
    return result


def shared(book):
    if "xl/sharedStrings.xml" not in book.namelist():
        return []
    root = ET.fromstring(book.read("xl/sharedStrings.xml"))
    return ["".join(t.text or "" for t in si.iterfind(".//m:t", NS)) for si in root.iterfind("m:si", NS)]


def main(path):
    with zipfile.ZipFile(path) as book:
        xfs, strings = styles(book), shared(book)
        sheet = ET.fromstring(book.read("xl/worksheets/sheet1.xml"))
    for cell in sheet.iterfind(".//m:sheetData/m:row/m:c", NS):
        kind = cell.get("t", "n")
        fmt, bold = xfs[int(cell.get("s", "0"))]
        if kind == "s":
            value = strings[int(cell.find("m:v", NS).text)]
        elif kind == "inlineStr":
            value = "".join(t.text or "" for t in cell.iterfind(".//m:t", NS))
        elif kind == "str":
            value = cell.find("m:v", NS).text or ""
        else:
            value = cell.find("m:v", NS).text
        is_text = kind in ("s", "inlineStr", "str")
        fields = [cell.get("r"), "s" if is_text else "n", value]
        fields += [] if is_text else [fmt]
        fields += ["b"] if bold else []
        print("\t".join(fields))


if __name__ == "__main__":
    main(sys.argv[1])
