#!/usr/bin/env bash
# Serves the web build (build/web/site, written by tools/build-web.sh) on 127.0.0.1 for trying
# it in a browser; prints the address. Usage: tools/serve-web.sh [port]   (Ctrl+C ends it)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
[ -f "$site/index.html" ] || { echo "no $site: run bash tools/build-web.sh first" >&2 && exit 1; }
exec /usr/bin/python3 packaging/web/serve_site.py "$site" --port "${1:-8000}"
