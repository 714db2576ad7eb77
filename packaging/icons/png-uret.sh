#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG sizes of the icon from rudodedi.svg (needs librsvg2-bin).
# The PNGs are kept in the tree, so that a build needs no renderer.
set -eu
cd "$(dirname "$0")"
for s in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$s" -h "$s" rudodedi.svg -o "rudodedi-$s.png"
done
