# SPDX-License-Identifier: MIT
# Writes the service worker (app/web/service_worker.js) with the build's files and a cache name
# made from their sizes and times, so each build is cached anew. Run by the roadhaul_web target.
set(files "\"./\"")
set(stamp "")
foreach(f index.html shell.js roadhaul.js roadhaul.wasm roadhaul.data manifest.webmanifest icon.png)
  string(APPEND files ", \"${f}\"")
  file(TIMESTAMP ${DIR}/${f} t "%Y%m%d%H%M%S" UTC)
  file(SIZE ${DIR}/${f} s)
  string(APPEND stamp "${f}${t}${s}")
endforeach()
string(SHA1 hash "${stamp}")
string(SUBSTRING "${hash}" 0 12 hash)
file(READ ${IN} text)
string(REPLACE "@RH_FILES@" "${files}" text "${text}")
string(REPLACE "@RH_BUILD@" "${hash}" text "${text}")
file(WRITE ${OUT} "${text}")
