#!/usr/bin/env python3
"""Prints the cells of an XLSX workbook's sheet, one per line, tab-separated:
reference, kind (n number, s text), value, a number's format, b when bold.
Usage: xlsx_cells.py FILE [SHEET] [--cols | --levels | --sheets]. SHEET names the sheet (default:
the first); --cols prints the column widths instead ("A<tab>12.5"), --levels the outline level of
each row that has one ("12<tab>1"), --sheets the sheets' names in the workbook's order. Texts are decoded as readers decode them (_xHHHH_)."""
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
BUILTIN = {0: "General", 14: "mm-dd-yy"}


def decoded(text):
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text or "")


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
    return ["".join(decoded(t.text) for t in si.iterfind(".//m:t", NS)) for si in root.iterfind("m:si", NS)]


def sheet_path(book, name):
    if name is None:
        return "xl/worksheets/sheet1.xml"
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    for sheet in workbook.iterfind("m:sheets/m:sheet", NS):
        if sheet.get("name") == name:
            return "xl/" + targets[sheet.get(REL)].lstrip("/").removeprefix("xl/")
    sys.exit("no sheet " + name)


def main(path, name, mode):
    if mode == "--sheets":
        with zipfile.ZipFile(path) as book:
            workbook = ET.fromstring(book.read("xl/workbook.xml"))
        for sheet in workbook.iterfind("m:sheets/m:sheet", NS):
            print(sheet.get("name"))
        return
    with zipfile.ZipFile(path) as book:
        xfs, strings = styles(book), shared(book)
        sheet = ET.fromstring(book.read(sheet_path(book, name)))
    if mode == "--cols":
        for col in sheet.iterfind(".//m:cols/m:col", NS):
            for index in range(int(col.get("min")), int(col.get("max")) + 1):
                letter = ""
                while index:
                    index, rest = divmod(index - 1, 26)
                    letter = chr(65 + rest) + letter
                print(letter + "\t" + col.get("width"))
        return
    if mode == "--levels":
        for row in sheet.iterfind(".//m:sheetData/m:row", NS):
            if row.get("outlineLevel"):
                print(row.get("r") + "\t" + row.get("outlineLevel"))
        return
    for cell in sheet.iterfind(".//m:sheetData/m:row/m:c", NS):
        kind = cell.get("t", "n")
        fmt, bold = xfs[int(cell.get("s", "0"))]
        if kind == "s":
            value = strings[int(cell.find("m:v", NS).text)]
        elif kind == "inlineStr":
            value = "".join(decoded(t.text) for t in cell.iterfind(".//m:t", NS))
        elif kind == "str":
            value = decoded(cell.find("m:v", NS).text)
        else:
            value = cell.find("m:v", NS).text
        is_text = kind in ("s", "inlineStr", "str")
        fields = [cell.get("r"), "s" if is_text else "n", value]
        fields += [] if is_text else [fmt]
        fields += ["b"] if bold else []
        print("\t".join(fields))


if __name__ == "__main__":
    args = [a for a in sys.argv[2:] if not a.startswith("--")]
    modes = [a for a in sys.argv[2:] if a.startswith("--")]
    main(sys.argv[1], args[0] if args else None, modes[0] if modes else None)
