#!/usr/bin/env bash
# Runs the show on the demo bundle.
set -euo pipefail
build=${1:-build}
echo "The show is not built yet: $build holds the libraries and tests only."
