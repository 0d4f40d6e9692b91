#!/bin/sh
# check-exports.sh DLL NAME...: every NAME is exported undecorated, and no
# export carries a stdcall decoration (@N).
dll="$1"; shift
table=$(i686-w64-mingw32-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
status=0
for name in "$@"; do
    printf '%s\n' "$table" | grep -Eq "\] $name\$" || { echo "missing export: $name"; status=1; }
done
if printf '%s\n' "$table" | grep -Eq '@[0-9]+$'; then
    echo "decorated exports in $dll:"; printf '%s\n' "$table" | grep -E '@[0-9]+$'; status=1
fi
[ $status = 0 ] && echo "1 passed, 0 failed"
exit $status
