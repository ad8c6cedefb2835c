#!/bin/sh
# The UI audit in German and Spanish finds nothing that it does not find in English: a longer word
# that overflows its box, covers a button or a text, or leaves the catalogue is a finding of its own
# language. Findings are compared by screen, kind and object (the quoted texts differ by language).
# usage: ui_audit_languages.sh ROADHAUL
game=$1
findings() {
  "$game" --headless --ui-audit --lang "$1" | grep -v '^ui audit: ' |
    sed -E 's/^([^:]*: [a-z ]*[a-z]:? *"[^"]*").*/\1/' | sort -u
}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
findings en > "$tmp/en" || exit 1
status=0
for lang in de es; do
  findings "$lang" > "$tmp/$lang" || exit 1
  extra=$(comm -13 "$tmp/en" "$tmp/$lang")
  if [ -n "$extra" ]; then
    echo "the audit in $lang finds what it does not find in en:"
    echo "$extra"
    status=1
  fi
done
[ $status -eq 0 ] && echo "de and es: nothing beyond en ($(wc -l < "$tmp/en") findings there)"
exit $status
