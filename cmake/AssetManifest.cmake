# Writes the checksum manifest of the game's content: one "<sha256>  <relative path>" line per JSON,
# PNG and WAV file under ASSETS_DIR (what the game reads and what an install carries), sorted. Run at build time: cmake -DASSETS_DIR=... -DOUTPUT=... -P AssetManifest.cmake
file(GLOB_RECURSE files RELATIVE "${ASSETS_DIR}" "${ASSETS_DIR}/*.json" "${ASSETS_DIR}/*.png" "${ASSETS_DIR}/*.wav")
list(SORT files)
set(text "")
foreach(f ${files})
  file(SHA256 "${ASSETS_DIR}/${f}" hash)
  string(APPEND text "${hash}  ${f}\n")
endforeach()
file(WRITE "${OUTPUT}.part" "${text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
