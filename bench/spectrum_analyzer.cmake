# The spectrum analyser's update (2^20 and 10^6 samples, power or amplitude and phase, Hann
# window), a Welch average (60 s of 48 kHz noise as 4096-sample frames, 50 % overlap, linear
# average of power) and the ten largest peaks refined to 1e-8 line. spectrum_analyzer_vs_scipy.py
# times them in turns with scipy on one pinned core and prints the ratios.
add_executable(spectrum_analyzer_bench ${CMAKE_CURRENT_LIST_DIR}/spectrum_analyzer_bench.cpp)
target_link_libraries(spectrum_analyzer_bench PRIVATE orvel::signal benchmark::benchmark)
