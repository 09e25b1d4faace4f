# Writes the compiled catalogs (the .mo files msgfmt made from locale/*.po) into a C++ source that
# defines orv::texts::builtInCatalogs(), so the game carries its languages in itself, on the
# desktop and in the browser alike. Run at build time:
#   cmake -DCATALOGS=en,de,... -DMO_DIR=... -DOUTPUT=... -P EmbedCatalogs.cmake
set(text "// Written by cmake/EmbedCatalogs.cmake from locale/*.po; not to be edited.\n")
string(APPEND text "#include \"platform/built_in_catalogs.h\"\n\nnamespace orv::texts {\nnamespace {\n")
set(list "")
string(REPLACE "," ";" codes "${CATALOGS}")
foreach(code ${codes})
  file(READ "${MO_DIR}/${code}.mo" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND text "const unsigned char catalog_${code}[] = {\n${bytes}};\n")
  string(APPEND list "        {\"${code}\", {reinterpret_cast<const char*>(catalog_${code}), ${size}}},\n")
endforeach()
string(APPEND text "}  // namespace\n\nconst std::vector<BuiltInCatalog>& builtInCatalogs() {\n")
string(APPEND text "    static const std::vector<BuiltInCatalog> all{\n${list}    };\n    return all;\n}\n\n}  // namespace orv::texts\n")
file(WRITE "${OUTPUT}.part" "${text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
