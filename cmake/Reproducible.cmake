# The same sources give the same binaries whatever folders they are built in: the paths the compiler
# writes (__FILE__, the debug information's file names and compilation folder) are made relative to
# the sources' folder, and the build's own folder (often inside it) is mapped after it, so that it
# wins for the files it holds.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
