# Signal files: reading WAV files (16-bit PCM and IMA ADPCM), .dbn records and many short
# records, .sfs and .asc text, and writing WAV. signal_files_vs_peers.py times them in turns with
# their peers (libsndfile in the program, sox and numpy in the script) on one pinned core.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE_BENCH REQUIRED IMPORTED_TARGET sndfile)
add_executable(signal_files_bench ${CMAKE_CURRENT_LIST_DIR}/signal_files_bench.cpp)
target_link_libraries(signal_files_bench PRIVATE orvel::signal PkgConfig::SNDFILE_BENCH benchmark::benchmark)
