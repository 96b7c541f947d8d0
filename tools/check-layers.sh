#!/usr/bin/env bash
# Fails when an include crosses a layer the wrong way:
#   - a feature folder includes the main window or another feature;
#   - the seam (gamecore) includes the main window or a feature;
#   - the outcome engine includes anything of Qt or of the platform layer beyond its
#     plain types (checked.h, gamestate.h, playerslot.h, random.h).
set -euo pipefail
cd "$(dirname "$0")/.."

features=(windisplay jackpot gamble sidewindows)
bad=0
report() {
    echo "layer crossed: $1"
    bad=1
}

for f in "${features[@]}"; do
    while IFS= read -r hit; do
        report "$hit"
    done < <(grep -rnE '#include +"(gamewindow|windisplay|jackpot|gamble|sidewindows)/' "$f" \
        | grep -vE "#include +\"$f/" || true)
done
while IFS= read -r hit; do
    report "$hit"
done < <(grep -rnE '#include +"(gamewindow|windisplay|jackpot|gamble|sidewindows)/' gamecore || true)
while IFS= read -r hit; do
    report "$hit"
done < <(grep -rnE '#include +<Q|#include +"(shared|assets|gamecore|gamewindow)/' spinoutcome \
    | grep -vE '"shared/(checked|gamestate|playerslot|random)\.h"' || true)

if ((bad)); then
    echo "Include arrows must point down: see the Layout section of README.md."
    exit 1
fi
echo "layers: ok"
