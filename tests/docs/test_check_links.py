#!/usr/bin/env python3
"""The link check finds every kind of broken link, and only those, in a small tree of documents."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_links  # noqa: E402

README = """# Relatório — módulo

[guia](docs/guia.md#seção-b) ![figura](docs/figura.png) [web](https://example.com/x.md)
[aqui](#relatório--módulo) [pasta](docs/) [falta](docs/nada.md) ![sem figura](docs/falta.png)
`[código](nada.md)` <img src="docs/figura.png"> <a href="docs/outro.md">outro</a>

```
[cercado](nada.md)
```

[ref]: docs/guia.md#nenhuma
"""

GUIDE = """# Seção B

## Repetido `código`
## Repetido `código`

[primeiro](#repetido-código) [segundo](#repetido-código-1) [terceiro](#repetido-código-2)
[acima](../README.md#install) [fora](../../fora.md) [figura](figura.png#x)

Sublinhado
----------

[sublinhado](#sublinhado) [tabela](#a)

| a |
|---|
"""


class CheckLinksTest(unittest.TestCase):
    def test_reports_every_broken_link_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "docs").mkdir()
            (root / "README.md").write_text(README, encoding="utf-8")
            (root / "docs" / "guia.md").write_text(GUIDE, encoding="utf-8")
            (root / "docs" / "figura.png").write_bytes(b"")
            found = {(document, line, target)
                     for document, line, target, _ in check_links.broken_links(root)}
        self.assertEqual(found, {
            ("README.md", 4, "docs/nada.md"),
            ("README.md", 4, "docs/falta.png"),
            ("README.md", 5, "docs/outro.md"),
            ("README.md", 11, "docs/guia.md#nenhuma"),
            ("docs/guia.md", 6, "#repetido-código-2"),
            ("docs/guia.md", 7, "../README.md#install"),
            ("docs/guia.md", 7, "../../fora.md"),
            ("docs/guia.md", 7, "figura.png#x"),
            ("docs/guia.md", 12, "#a"),
        })


if __name__ == "__main__":
    unittest.main()
