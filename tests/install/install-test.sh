#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds two small C hosts against the installed
# files only (pkg-config and CMake's package), then runs them on a test server.
#   install-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
here="$2/tests/install"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log"

export PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name korva-consumo.pc)")"
moduledir="$(pkg-config --variable=moduledir korva-consumo)"
module="$(pkg-config --variable=module korva-consumo)"
[ "$(pkg-config --modversion korva-consumo)" = "$(sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' "$2/CMakeLists.txt")" ]
case "$moduledir" in "$prefix"/lib*/korva) ;; *) echo "moduledir fora do prefixo: $moduledir"; exit 1;; esac
[ -f "$module" ] || { echo "módulo ausente: $module"; exit 1; }

# The production module carries none of the test server.
# grep reads the whole listing: with -q, nm's broken pipe would fail the pipeline (pipefail).
if nm -C "$module" | grep 'server::' >/dev/null; then
  echo "o módulo instalado contém código do servidor de teste:"; nm -C "$module" | grep 'server::' | head
  exit 1
fi

doc=share/doc/korva-consumo
for file in include/korva/consumo.h include/korva/servidor_teste.h share/korva-consumo/korva-modulo.ini \
            share/korva-consumo/traducaodevexpress.ini $doc/README.md $doc/CHANGELOG.md \
            $doc/docs/host-guide.md $doc/docs/test-server.md bin/korva-demo-host bin/korva-sql \
            share/korva-consumo/postgresql/korva-esquema.sql \
            share/korva-consumo/postgresql/korva-rotinas.sql \
            share/korva-consumo/postgresql/korva-papeis.sql \
            share/korva-consumo/postgresql/korva-carga-demo; do
  [ -e "$prefix/$file" ] || { echo "não instalado: $file"; exit 1; }
done
# The installed documents' links and pictures lead to installed files.
python3 "$2/tests/docs/check_links.py" "$prefix/$doc"
"$prefix/bin/korva-sql" --version | grep -q "$(pkg-config --modversion korva-consumo)"

export KORVA_DRIVER=servidor-teste
cc -Wall -Werror -o "$prefix/host-pc" "$here/host.c" \
  -DKORVA_MODULE="\"$module\"" -DKORVA_MODULE_DIR="\"$moduledir\"" \
  $(pkg-config --cflags --libs korva-consumo)
timeout 120 "$prefix/host-pc"

cmake -S "$here/cmake-host" -B "$prefix/cmake-host" -DCMAKE_PREFIX_PATH="$prefix" > /dev/null
cmake --build "$prefix/cmake-host" > /dev/null
timeout 120 "$prefix/cmake-host/korva-host"
