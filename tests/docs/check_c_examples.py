#!/usr/bin/env python3
"""Compiles every C example of a document as a host would: each ```c block, with the module's
header, warnings as errors. Usage: check_c_examples.py DOCUMENT INCLUDE_DIR [CC]."""
import pathlib
import re
import subprocess
import sys
import tempfile


def main():
    document, include = pathlib.Path(sys.argv[1]), sys.argv[2]
    compiler = sys.argv[3] if len(sys.argv) > 3 else "cc"
    blocks = re.findall(r"^```c\n(.*?)^```", document.read_text(encoding="utf-8"),
                        re.MULTILINE | re.DOTALL)
    if not blocks:
        print(f"{document}: no C example")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for number, block in enumerate(blocks, 1):
            source = pathlib.Path(folder) / f"exemplo{number}.c"
            source.write_text(block, encoding="utf-8")
            result = subprocess.run(
                [compiler, "-std=c11", "-Wall", "-Wextra", "-Werror", "-fsyntax-only",
                 f"-I{include}", '-DKORVA_MODULE="libRConsumoObjetoCusto.so"', str(source)],
                capture_output=True, text=True)
            if result.returncode != 0:
                failed += 1
                print(f"{document}: C example {number} does not compile:\n{result.stderr}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
