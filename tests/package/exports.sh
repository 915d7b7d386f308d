#!/usr/bin/env bash
# The libraries link one way, and the plug-in exports its interfaces whole and nothing else of its own.
set -euo pipefail
source=$1 lib=$2/lib
export LC_ALL=C

needs() {
    echo "$1:" $(readelf --dynamic "$lib/$1.so" | grep NEEDED | grep -oE 'lib(vekx?|morvane|database|vmkmgmt|sqlite3)\b' | sort)
}
diff <(for library in libvek libvekx libmorvane libkestplugin; do needs $library; done) - <<'END'
libvek:
libvekx: libvek
libmorvane: libvek libvekx
libkestplugin: libdatabase libmorvane libsqlite3 libvek libvekx libvmkmgmt
END

exported() { nm --dynamic --defined-only --demangle "$lib/libkestplugin.so" | cut -d' ' -f3-; }

# A declaration starts in the first column, and the function's name stands before its first bracket.
declared() {
    find "$source/src" -name '*.h' -exec sed -n '/^SC_BEGIN_INTERFACE/,/^SC_END_INTERFACE/p' {} + |
        sed -nE 's/^(\[\[.*\]\] )?[A-Za-z_][^(]*[ *]([A-Za-z_0-9]+)\(.*/\2/p; s/^([A-Za-z_0-9]+)\(.*/\1/p'
    printf '%s\n' createIf releaseIf {hpsa,pqi}Mgmt{ApiSig,CallbackInfo}
}
diff <(declared | sort -u) <(exported | grep -xE '[A-Za-z_0-9]+' | sort)

# Instances of other libraries' templates are not ours to hide.
diff <(exported | grep -oE '^(ESXI_Vaduderez|syscore|wire)::\w+' | sort -u) - <<'END'
ESXI_Vaduderez::DatabaseHooks
ESXI_Vaduderez::DatabaseRecords
ESXI_Vaduderez::EventHandler
ESXI_Vaduderez::EventHandlerSerial
END
