#!/usr/bin/env bash
# Fails when a public name of the headers in include/ (functions, types,
# constants, fields, enumerators) has no documentation comment: runs Doxygen
# over them with docs/Doxyfile.in, writing only XML into a temporary folder,
# and fails on any "is not documented" warning (and on any enumerator the XML
# gives no text, which Doxygen does not warn about). Every warning is printed.
#
#   tools/check_api_docs.sh [SOURCE_DIR] [DOXYGEN]
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/..}" && pwd)
doxygen=${2:-doxygen}
command -v "$doxygen" >/dev/null || { echo "check_api_docs: $doxygen not found" >&2; exit 1; }

# Doxygen documents a header's functions only when the header itself is
# documented: one without a file comment would pass unseen.
for header in "$src"/include/*.h "$src"/include/*.hpp; do
  [ -e "$header" ] || continue
  grep -qE '[@\\]file\b' "$header" ||
    { echo "check_api_docs: $header has no @file comment, so Doxygen leaves its names out" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  sed -e "s|@VELTO_SOURCE_DIR@|$src|g" -e "s|@VELTO_DOCS_OUTPUT@|$work/out|g" -e "s|@PROJECT_VERSION@||g" \
    "$src/docs/Doxyfile.in"
  # The headers only, nothing written but the warnings.
  echo "INPUT = $src/include"
  echo "USE_MDFILE_AS_MAINPAGE ="
  echo "GENERATE_HTML = NO"
  echo "GENERATE_XML = YES"
  echo "WARN_IF_UNDOCUMENTED = YES"
  echo "WARN_LOGFILE = $work/warnings.log"
} >"$work/Doxyfile"

(cd "$src" && "$doxygen" "$work/Doxyfile")

# Doxygen does not warn about enumerators: its XML output tells which have no text.
python3 - "$work/out/xml" >>"$work/warnings.log" <<'PY'
import glob, sys, xml.etree.ElementTree as ET
for f in sorted(glob.glob(sys.argv[1] + "/*.xml")):
    for enum in ET.parse(f).iter("memberdef"):
        if enum.get("kind") != "enum":
            continue
        where = enum.find("location")
        for value in enum.iter("enumvalue"):
            text = "".join(value.find("briefdescription").itertext()) + \
                "".join(value.find("detaileddescription").itertext())
            if not text.strip():
                print("%s:%s: warning: Member %s (enumvalue) of enum %s is not documented." %
                      (where.get("file"), where.get("line"), value.findtext("name"), enum.findtext("name")))
PY

# A member of a group is reported twice (for the group and for the file).
sort -u -o "$work/warnings.log" "$work/warnings.log"
if [ -s "$work/warnings.log" ]; then
  cat "$work/warnings.log"
fi
undocumented=$(grep -c "is not documented" "$work/warnings.log" || true)
if [ "$undocumented" -gt 0 ]; then
  echo "check_api_docs: $undocumented public names in include/ have no documentation comment" >&2
  exit 1
fi
echo "check_api_docs: every public name in include/ is documented"
